// The soil test page template.
#include "app/labtests/soil/TestEntryForm.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/LabPageSteps.h"
#include "app/shell/LabTestNodes.h"
#include "app/shell/PageOrder.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr long kDepthBackColor = 0xFFE4B5;
// The row-header columns: 0 the hidden one, then the group labels and the quantity labels.
constexpr long kGroupColumn = grid::SpreadHeader + 1;
constexpr long kQuantityColumn = grid::SpreadHeader + 2;

QString FieldText(const db::Recordset& rs, const QString& column) { return vb::Trim(TextOf(rs, column)); }

}  // namespace

TestEntryForm::TestEntryForm(const SoilPageParameters& page)
    : Form(QString::fromLatin1(page.name)), fpSpread(Client()), page_(page)
{
    SetCaption(QString::fromUtf8(page.caption));
    const int pictureHeight = page.pictures == 1 ? 5640 : 2700;
    resize(forms::ToPixels(12600), forms::ToPixels(8160));
    Frame1.Move(120, 60, 12360, 780);
    Label1.SetCaption(QStringLiteral("프로젝트 명 :"));
    Label1.Move(240, 345, 1320, 255);
    txtPName.Move(1620, 300, 4200, 315);
    Label9.SetCaption(QString::fromUtf8(page.holeLabel));
    Label9.Move(6120, 345, 1500, 255);
    txtHoleNum.Move(7680, 300, 4200, 315);
    for (forms::TextBox* box : {&txtPName, &txtHoleNum})
        box->SetLocked(true);
    fpSpread.setObjectName(QStringLiteral("fpSpread"));
    fpSpread.setGeometry(forms::ToPixels(120), forms::ToPixels(960), forms::ToPixels(6960), forms::ToPixels(6480));
    Frame2.SetCaption(QStringLiteral("그래프"));
    Frame2.Move(7200, 900, 5280, 6540);
    for (int i = 0; i < page.pictures; ++i) {
        const int top = 1200 + i * (pictureHeight + 480);
        Label2.Load(i, *this).SetCaption(QStringLiteral("그래프 명 :"));
        Label2(i).Move(7320, top + 30, 1020, 255);
        txtImageName.Load(i, *this).Move(8340, top, 2880, 315);
        cmdPicture.Load(i, *this).SetCaption(QStringLiteral("..."));
        cmdPicture(i).Move(11280, top, 420, 315);
        cmdPic_Delete.Load(i, *this).SetCaption(QStringLiteral("삭제"));
        cmdPic_Delete(i).Move(11760, top, 600, 315);
        Image1.Load(i, *this).SetStretch(true);
        Image1(i).Move(7320, top + 420, 5040, pictureHeight - 120);
        Label_Img.Load(i, *this).Move(7560, top + 420 + pictureHeight / 2 - 240, 4560, 255);
    }
    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(9960, 7560, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(11280, 7560, 1200, 420);

    fpSpread.Click = [this](long Col, long Row) { fpSpread_Click(Col, Row); };
    fpSpread.KeyDown = [this](int& KeyCode, int Shift) { fpSpread_KeyDown(KeyCode, Shift); };
    cmdPicture.On(&forms::CommandButton::Click, [this](int Index) { cmdPicture_Click(Index); });
    cmdPic_Delete.On(&forms::CommandButton::Click, [this](int Index) { cmdPic_Delete_Click(Index); });
    txtImageName.On(&forms::TextBox::Change, [this](int Index) { txtImageName_Change(Index); });
    txtImageName.On(&forms::TextBox::GotFocus, [this](int Index) { txtImageName_GotFocus(Index); });
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
    InitArray();
}

QString TestEntryForm::LogTag(const QString& procedure) const { return LabLogTag(page_.logTag, procedure); }

QString TestEntryForm::ImageColumn(int k) const
{
    return page_.pictures == 1 ? QStringLiteral("GRAPH_IMAGE") : QStringLiteral("GRAPH_IMAGE%1").arg(k);
}

QString TestEntryForm::LocalColumn(int k) const
{
    return page_.pictures == 1 ? QStringLiteral("GRAPH_LOCAL") : QStringLiteral("GRAPH_LOCAL%1").arg(k);
}

QString TestEntryForm::SampleKey(long c) { return kProjectCode + GetCellText(fpSpread, c, 0); }

void TestEntryForm::Form_Load() { CenterForm(*this, 0, 0); }

void TestEntryForm::InitArray()
{
    mGraphImage = QStringList{QString()};
    mGraphLocal = QStringList{QString()};
}

void TestEntryForm::FocusFirstCell()
{
    fpSpread.SetFocus();
    SetActiveCell(fpSpread, 1, page_.firstRow);
}

void TestEntryForm::Setting()
{
    const QString suffix = QString::fromLatin1(page_.suffix);
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Setting") + suffix), [this] {
        InitArray();
        mSelCol = 0;
        mSelRow = 0;
        for (int i = 0; i < page_.pictures; ++i)
            ShowSlot(i, -1);
        EnableHole(LoadPageHole());
        mImageFolder = gImagePath + QString::fromLatin1(page_.folder);
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        ClearSpreadText(fpSpread);
        SetGrid();
        db::Connection& conn = ProjectConnection();
        const QString select = QStringLiteral("select * from ") + QString::fromLatin1(page_.table) +
                               QStringLiteral(" where sample_code = ? and substr(sample_code, 11, 2) <> 'CR'");
        for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
            const db::Recordset rs = conn.Execute(select, kProjectCode + vb::Trim(GetCellText(fpSpread, c, 0)));
            if (rs.RecordCount() < 1)
                continue;
            LoadColumn(c, rs);
            for (int k = 1; k <= page_.pictures; ++k) {
                const int slot = Slot(c, k - 1);
                const QString image = FieldText(rs, ImageColumn(k));
                const QString local = FieldText(rs, LocalColumn(k));
                mGraphImage[slot] = rs.Fields(ImageColumn(k)).IsNull() ? QStringLiteral("0") : image;
                mGraphLocal[slot] = rs.Fields(LocalColumn(k)).IsNull() ? QStringLiteral("0") : local;
            }
        }
        ShowFirstColumnPictures();
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

void TestEntryForm::LoadColumn(long c, const db::Recordset& rs)
{
    for (const RowField& f : Fields())
        SetCellText(fpSpread, c, f.row, FieldText(rs, QString::fromLatin1(f.column)));
}

void TestEntryForm::ShowFirstColumnPictures()
{
    if (fpSpread.MaxCols() < 1)
        return;
    for (int i = 0; i < page_.pictures; ++i) {
        const int slot = Slot(1, i);
        if (mGraphImage.value(slot) == QStringLiteral("0"))
            continue;
        txtImageName(i).SetText(mGraphLocal.value(slot));
        Picture_Load(i, mGraphImage.value(slot));
    }
}

void TestEntryForm::SetGrid()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SetGrid")), [this] {
        db::Connection& conn = ProjectConnection();
        std::optional<db::Recordset> samples;
        if (CountRows(conn,
                      QStringLiteral("GEO_SELECTCLASS_INFO where HOLE_CODE = ? and ") + QString::fromLatin1(page_.flag) +
                          QStringLiteral(" = 1"),
                      {PageHole()}) > 0)
            samples = conn.Execute(QStringLiteral("select sample_code, sample_depth_TO from GEO_SAMPLE_INFO where HOLE_CODE = ? "
                                                  "and substr(sample_code, 11, 2) <> 'CR' order by substr(sample_code, 13)"),
                                   PageHole());
        const long n = samples ? std::max(samples->RecordCount(), 0L) : 0;
        const int slotCount = static_cast<int>(n * page_.pictures) + 1;
        while (mGraphImage.size() < slotCount)
            mGraphImage << QString();
        while (mGraphLocal.size() < slotCount)
            mGraphLocal << QString();
        mGraphImage = mGraphImage.mid(0, slotCount);
        mGraphLocal = mGraphLocal.mid(0, slotCount);

        fpSpread.SetFontName(QStringLiteral("Arial"));
        SetSpreadSize(fpSpread, n, page_.rows);
        fpSpread.SetRowHeaderCols(3);
        ShowSpreadCol(fpSpread, 0, false);
        fpSpread.SetColWidth(kGroupColumn, 10);
        fpSpread.SetColWidth(kQuantityColumn, LabelColumnWidth());
        for (long c = 1; c <= n; ++c)
            fpSpread.SetColWidth(c, 13);
        if (page_.depthRow > 0) {
            fpSpread.SetCol(-1);
            fpSpread.SetRow(page_.depthRow);
            fpSpread.SetCellType(grid::CellTypeStaticText);
            fpSpread.SetBackColor(kDepthBackColor);
        }
        SetCellText(fpSpread, kGroupColumn, 0, QStringLiteral("시료번호"));
        SetCellText(fpSpread, kQuantityColumn, 0, QStringLiteral("시료번호"));
        for (const RowLabel& label : Labels()) {
            SetCellText(fpSpread, kQuantityColumn, label.row, QString::fromUtf8(label.quantity));
            if (!label.group)
                continue;
            SetCellText(fpSpread, kGroupColumn, label.row, QString::fromUtf8(label.group));
            if (label.span > 1)
                fpSpread.AddCellSpan(kGroupColumn, label.row, 1, label.span);
        }
        for (long c = 1; samples && !samples->EOF_() && c <= n; samples->MoveNext(), ++c) {
            SetCellText(fpSpread, c, 0, vb::Mid(FieldText(*samples, QStringLiteral("sample_code")), 6));
            if (page_.depthRow > 0)
                SetCellText(fpSpread, c, page_.depthRow, FieldText(*samples, QStringLiteral("sample_depth_TO")));
        }
        FinishLayout();
        SetActiveCell(fpSpread, 1, page_.firstRow);
        fpSpread.SetEditMode(true);
    });
}

void TestEntryForm::FinishLayout() { AutoFitRowHeights(fpSpread, 1.0); }

void TestEntryForm::NoColumnForDelete() { Inform(QStringLiteral("샘플 컬럼을 선택하세요!")); }

bool TestEntryForm::Check()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Check") + QString::fromLatin1(page_.suffix)), [this, &result] {
        const long columns = fpSpread.MaxCols();
        const long rows = fpSpread.MaxRows();
        for (long c = 1; c <= columns; ++c) {
            for (long r = 1; r <= rows; ++r) {
                if (FreeTextRow(r))
                    continue;
                const QString text = vb::Trim(GetCellText(fpSpread, c, r));
                if (text.isEmpty() || CellNumber(text))
                    continue;
                SetActiveCell(fpSpread, c, r);
                Inform(QStringLiteral("숫자를 입력하세요"));
                return;
            }
        }
        result = true;
    });
    return result;
}

std::vector<std::pair<QString, db::Value>> TestEntryForm::ColumnValues(long c)
{
    std::vector<std::pair<QString, db::Value>> values;
    for (const RowField& f : Fields()) {
        const QString text = vb::Trim(GetCellText(fpSpread, c, f.row));
        if (text.isEmpty()) {
            values.emplace_back(QString::fromLatin1(f.column), 0);
            continue;
        }
        const std::optional<double> number = CellNumber(text);
        if (!number)
            throw std::invalid_argument(QStringLiteral("%1 시료의 %2행 값이 숫자가 아닙니다: '%3'")
                                            .arg(GetCellText(fpSpread, c, 0))
                                            .arg(f.row)
                                            .arg(text)
                                            .toStdString());
        values.emplace_back(QString::fromLatin1(f.column), *number);
    }
    return values;
}

std::vector<std::pair<QString, db::Value>> TestEntryForm::InsertOnlyValues(long) { return {}; }

bool TestEntryForm::Save()
{
    QString failure;
    const bool saved = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Save") + QString::fromLatin1(page_.suffix)), [this] {
        struct Column {
            QString key;
            std::vector<std::pair<QString, db::Value>> values;
            std::vector<std::pair<QString, db::Value>> insertOnly;
            QStringList images, locals;
        };
        // Everything is read and checked before anything is written.
        std::vector<Column> columns;
        for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
            Column column{SampleKey(c), ColumnValues(c), InsertOnlyValues(c), {}, {}};
            for (int k = 1; k <= page_.pictures; ++k) {
                column.images << vb::Trim(mGraphImage.value(Slot(c, k - 1)));
                column.locals << vb::Trim(mGraphLocal.value(Slot(c, k - 1)));
            }
            columns.push_back(std::move(column));
        }
        const QString table = QString::fromLatin1(page_.table);
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        for (const Column& column : columns) {
            QStringList names;
            std::vector<db::Value> params;
            const bool stored = CountRows(conn, table + QStringLiteral(" where SAMPLE_CODE = ?"), {column.key}) > 0;
            if (!stored) {
                names << QStringLiteral("SAMPLE_CODE");
                params.push_back(column.key);
            }
            for (const auto& [name, value] : column.values) {
                names << name;
                params.push_back(value);
            }
            if (!stored) {
                for (const auto& [name, value] : column.insertOnly) {
                    names << name;
                    params.push_back(value);
                }
            }
            for (int k = 1; k <= page_.pictures; ++k) {
                const QString& image = column.images[k - 1];
                if (stored && image == QStringLiteral("0") && UpdateBlanksDeletedPicture()) {
                    names << ImageColumn(k);
                    params.push_back(QString());
                    continue;
                }
                if (image == QStringLiteral("0"))
                    continue;
                names << ImageColumn(k) << LocalColumn(k);
                params.push_back(image == QStringLiteral("0") ? QString() : image);
                params.push_back(column.locals[k - 1] == QStringLiteral("0") ? QString() : column.locals[k - 1]);
            }
            std::vector<ColumnValue> values;
            for (int i = 0; i < names.size(); ++i)
                values.emplace_back(names[i], params[static_cast<std::size_t>(i)]);
            if (stored)
                UpdateRows(conn, table, values, QStringLiteral("SAMPLE_CODE = ?"), {column.key});
            else
                InsertRow(conn, table, values);
        }
        work.Commit();
    }, KeepDescription(&failure));
    if (!saved)
        TellFailure(QString::fromUtf8(page_.caption) + QStringLiteral(" 데이터를 저장할 수 없습니다."), failure);
    return saved;
}

void TestEntryForm::fpSpread_Click(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")), [&] {
        if (Col < 1 || Row < 0)
            return;
        mSelCol = Col;
        mSelRow = Row;
        for (int i = 0; i < page_.pictures; ++i)
            ShowSlot(i, Slot(Col, i));
    });
}

// Picture `Index` of the store's slot; a slot outside the store or holding "0" shows the empty picture.
void TestEntryForm::ShowSlot(int Index, long slot)
{
    const QString image = slot >= 0 && slot < mGraphImage.size() ? mGraphImage[static_cast<int>(slot)] : QString();
    if (image.isEmpty() || image == QStringLiteral("0")) {
        txtImageName(Index).SetText(QString());
        Picture_Load(Index, QString());
        return;
    }
    txtImageName(Index).SetText(mGraphLocal.value(static_cast<int>(slot)));
    Picture_Load(Index, image);
}

void TestEntryForm::fpSpread_KeyDown(int& KeyCode, int) { ClearActiveCell(fpSpread, KeyCode); }

db::Value TestEntryForm::StoredNumber(grid::SpreadGrid& grid, long c, long r, const QString& where)
{
    const QString text = vb::Trim(GetCellText(grid, c, r));
    if (text.isEmpty())
        return 0;
    const std::optional<double> number = CellNumber(text);
    if (!number)
        throw std::invalid_argument(
            QStringLiteral("%1 %2열 %3행 값이 숫자가 아닙니다: '%4'").arg(where).arg(c).arg(r).arg(text).toStdString());
    return *number;
}

void TestEntryForm::InsertRow(db::Connection& conn, const QString& table, const std::vector<ColumnValue>& values)
{
    QStringList names;
    std::vector<db::Value> params;
    for (const auto& [name, value] : values) {
        names << name;
        params.push_back(value);
    }
    conn.Execute(QStringLiteral("insert into ") + table + QLatin1Char('(') + names.join(u',') + QStringLiteral(") values(") +
                     QStringList(static_cast<int>(names.size()), QStringLiteral("?")).join(u',') + QLatin1Char(')'),
                 params);
}

void TestEntryForm::UpdateRows(db::Connection& conn, const QString& table, const std::vector<ColumnValue>& values,
                               const QString& where, const std::vector<db::Value>& keys)
{
    QStringList names;
    std::vector<db::Value> params;
    for (const auto& [name, value] : values) {
        names << name;
        params.push_back(value);
    }
    params.insert(params.end(), keys.begin(), keys.end());
    conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + names.join(QStringLiteral(" = ?, ")) +
                     QStringLiteral(" = ? where ") + where,
                 params);
}

void TestEntryForm::ClearActiveCell(grid::SpreadGrid& grid, int& KeyCode)
{
    if (KeyCode != vb::keys::vbKeyDelete)
        return;
    grid.SetRow(grid.ActiveRow());
    grid.SetCol(grid.ActiveCol());
    grid.SetAction(grid::ActionClearText);
    KeyCode = 0;
}

void TestEntryForm::Picture_Load(int Index, const QString& name)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Picture_Load")), [&] {
        // Without a name the name box is the caller's; a name with no file empties it.
        if (ShowStoredLabPicture(Image1(Index), Label_Img(Index), mImageFolder, name) == StoredPicture::Missing)
            txtImageName(Index).SetText(QString());
    });
}

QString TestEntryForm::AskPictureFile()
{
    return AskLabPicture(CommonDialog);
}

bool TestEntryForm::StorePictureCopy(const QString& picked, const QString& name)
{
    return StoreLabPictureCopy(mImageFolder, picked, name);
}

void TestEntryForm::cmdPicture_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        if (mSelCol < 1 || mSelRow < 0 || mSelCol > fpSpread.MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        const QString picked = AskPictureFile();
        if (picked.isEmpty())
            return;  // cancelled
        const QString name = MakeImageName(page_.imageKind, SampleKey(mSelCol), QStringLiteral("0"),
                                           QString::number(Index + 1), QStringLiteral(".jpg"));
        if (!StorePictureCopy(picked, name))
            return;  // the stored copy itself
        const int slot = Slot(mSelCol, Index);
        while (mGraphImage.size() <= slot)
            mGraphImage << QString();
        while (mGraphLocal.size() <= slot)
            mGraphLocal << QString();
        mGraphImage[slot] = name;
        mGraphLocal[slot] = picked;
        txtImageName(Index).SetText(picked);
        Picture_Load(Index, name);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void TestEntryForm::cmdPic_Delete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPic_Delete_Click")), [&] {
        if (mSelCol < 1 || mSelRow < 0 || mSelCol > fpSpread.MaxCols())
            return NoColumnForDelete();
        const int slot = Slot(mSelCol, Index);
        const QString remembered = mGraphImage.value(slot);
        const QString key = SampleKey(mSelCol);
        const QString table = QString::fromLatin1(page_.table);
        db::Connection& conn = ProjectConnection();
        {
            db::Transaction work(conn);
            const long rows = DeleteComparesName()
                                  ? CountRows(conn, table + QStringLiteral(" where sample_code = ? and ") + ImageColumn(Index + 1) +
                                                        QStringLiteral(" = ?"),
                                              {key, remembered})
                                  : CountRows(conn, table + QStringLiteral(" where sample_code = ?"), {key});
            if (rows > 0)
                conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + ImageColumn(Index + 1) +
                                 QStringLiteral(" = null, ") + LocalColumn(Index + 1) +
                                 QStringLiteral(" = null where SAMPLE_CODE = ?"),
                             key);
            work.Commit();
        }
        if (slot < mGraphImage.size())
            mGraphImage[slot] = QStringLiteral("0");
        if (slot < mGraphLocal.size())
            mGraphLocal[slot] = QStringLiteral("0");
        txtImageName(Index).SetText(QString());
        Picture_Load(Index, QString());
        const QString path = mImageFolder + QLatin1Char('/') + remembered;
        if (IsPlainPictureName(remembered) && gFSO.FileExists(path))
            gFSO.DeleteFile(path);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}

void TestEntryForm::txtImageName_Change(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtImageName_Change")), [&] {
        if (txtImageName(Index).Text() == QStringLiteral("0"))
            txtImageName(Index).SetText(QString());
    });
}

void TestEntryForm::txtImageName_GotFocus(int Index)
{
    forms::TextBox& box = txtImageName(Index);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

void TestEntryForm::cmdNext_Click()
{
    GoToNextLabPage(*this, *this, page_.pageNumber, LogTag(QStringLiteral("cmdNext_Click")));
}

void TestEntryForm::cmdPrev_Click()
{
    GoToPreviousLabPage(*this, *this, page_.previousNumber, LogTag(QStringLiteral("cmdPrev_Click")));
}
