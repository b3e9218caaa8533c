// The rock uniaxial page.
#include "app/labtests/rock/frmRockUniaxial.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>

#include <algorithm>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

const DataPageRegistration<frmRockUniaxial> registration(QStringLiteral("frmRockUniaxial"));

const RockPageParameters kPage{
    "frmRockUniaxial", "암석일축압축시험", /*pageNumber*/ 6, "GEO_ROCK_UNIAXIAL", "RUNI_CODE", "N", "ROCK_UNIAXIAL",
    "RockUniaxial", "Uniaxial", "cmdPic_Delete", /*pictures*/ 2, /*rows*/ 12, /*labelWidth*/ 17,
    /*focusOnlyAtOne*/ false, /*editAlways*/ true, /*fitRows*/ true, /*plainNoColumnBox*/ false,
    /*attachNeedsColumn*/ true, /*loadsItself*/ false};

const QString kNone = QStringLiteral("0");
constexpr long kVpRow = 6;
constexpr long kVsRow = 7;

long Entry(long column, int k) { return 2 * (column - 1) + k; }

QString Describe(const std::exception_ptr& error) { return vb::ErrorDescription(error); }

}  // namespace

frmRockUniaxial::frmRockUniaxial() : RockTestForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("Stress-Strain그래프를 입력하세요."));
    Label_Img(1).SetCaption(QStringLiteral("파괴형태 그림을 입력하세요."));
}

const std::vector<RockTestForm::RowField>& frmRockUniaxial::Fields() const
{
    // Rows 6 and 7 (Vp and Vs) are kept together in RUNI_WAVEV.
    static const std::vector<RowField> fields{
        {1, "RUNI_DEPTH_FROM"}, {2, "RUNI_DEPTH_TO"}, {3, "RUNI_LENGTH"},       {4, "RUNI_DIA"},
        {5, "RUNI_GS"},         {8, "RUNI_POROSITY"}, {9, "RUNI_ABS"},          {10, "RUNI_UNI_STRENGTH"},
        {11, "RUNI_YOUNG"},     {12, "RUNI_POISSON"},
    };
    return fields;
}

const std::vector<RockTestForm::RowLabel>& frmRockUniaxial::Labels() const
{
    static const std::vector<RowLabel> labels{
        {0, "시험번호", 1, "시험번호"},
        {1, "심도", 2, "심도 From(m)"},
        {2, nullptr, 0, "심도 To(m)"},
        {3, "시료", 2, "길이(H, cm)"},
        {4, nullptr, 0, "직경(D, cm)"},
        {5, "시험결과", 8, "비중(Gs)"},
        {6, nullptr, 0, "P파속도(Vp, m/sec)"},
        {7, nullptr, 0, "S파속도(Vs, m/sec)"},
        {8, nullptr, 0, "공극율(%)"},
        {9, nullptr, 0, "흡수율(%)"},
        {10, nullptr, 0, "일축압축강도(Kgf/\u33A0)"},
        {11, nullptr, 0, "Young's Modulus(E, Kgf/\u33A0)"},
        {12, nullptr, 0, "Poisson's Ratio(\u03BD)"},
    };
    return labels;
}

void frmRockUniaxial::InitArray()
{
    PictureNames = QStringList{QString()};
    PictureSources = QStringList{QString()};
}

void frmRockUniaxial::ClearPictures()
{
    // The pictures of the code left behind are neither shown nor saved under the new one.
    InitArray();
    ColumnsChanged(fpSpread.MaxCols());
}

void frmRockUniaxial::ColumnsChanged(long n)
{
    // The columns a lower count cut off keep their pictures: they come back with a higher count.
    const int size = static_cast<int>(2 * std::max(cutTests_.LastLine(std::max(n, 0L)), 0L) + 1);
    for (QStringList* list : {&PictureNames, &PictureSources}) {
        if (list->isEmpty())
            *list << QString();
        while (list->size() < size)
            *list << kNone;
        *list = list->mid(0, size);
    }
}

void frmRockUniaxial::FocusFirstCell()
{
    if (BoxNumber(txtTestNum) >= 1)
        RockTestForm::FocusFirstCell();
}

long frmRockUniaxial::StoredTests() const
{
    if (cmbSampleNum.Text().isEmpty())
        return 0;
    return CountRows(ProjectConnection(), QStringLiteral("GEO_ROCK_UNIAXIAL where RUNI_CODE = ?"), {ComboCode()});
}

// --- load and save ----------------------------------------------------------------------------------

void frmRockUniaxial::LoadColumn(long c, const db::Recordset& rs)
{
    RockTestForm::LoadColumn(c, rs);
    // A null value is a blank cell. What cannot be read whole is shown as far as it goes and logged; the
    // later rows still load.
    QStringList unread;
    const QString text = TextOf(rs, "RUNI_WAVEV");
    const QStringList parts = text.split(u',');
    for (int i = 0; i < 2; ++i) {
        const QString part = vb::Trim(parts.value(i));
        const std::optional<double> n = CellNumber(part);
        SetCellText(fpSpread, c, i == 0 ? kVpRow : kVsRow, n ? vb::CStr(*n) : part);
    }
    // (null, or two parts each a number or blank)
    bool waveWhole = text.isEmpty() || parts.size() == 2;
    for (const QString& part : parts)
        waveWhole = waveWhole && (vb::Trim(part).isEmpty() || CellNumber(part).has_value());
    if (!waveWhole)
        unread << QStringLiteral("RUNI_WAVEV '%1'").arg(text);
    if (!unread.isEmpty() && gLogFormErrors)
        WriteErrLog(LogTag(QStringLiteral("SettingUniaxial")) +
                        QStringLiteral("시험 %1: 읽을 수 없는 값 %2").arg(GetCellText(fpSpread, c, 0), unread.join(QStringLiteral(", "))),
                    kFormLogFile);
}

void frmRockUniaxial::LoadPictures(long k, const db::Recordset& rs)
{
    ColumnsChanged(std::max<long>(k, (PictureNames.size() - 1) / 2));
    for (int p = 1; p <= 2; ++p) {
        const db::Value& image = rs.Fields(QStringLiteral("GRAPH_IMAGE%1").arg(p));
        const db::Value& local = rs.Fields(QStringLiteral("GRAPH_LOCAL%1").arg(p));
        const int e = static_cast<int>(Entry(k, p));
        PictureNames[e] = image.IsNull() ? kNone : image.ToString();
        PictureSources[e] = local.IsNull() ? kNone : local.ToString();
    }
}

void frmRockUniaxial::ShowLoadedPictures()
{
    for (int i = 0; i < 2; ++i) {
        const QString name = PictureNames.value(i + 1, kNone);
        if (name != kNone)
            ShowPicture(i, name, PictureSources.value(i + 1));
    }
}

void frmRockUniaxial::ShowColumnPictures(long c)
{
    for (int i = 0; i < 2; ++i) {
        const int e = static_cast<int>(Entry(c, i + 1));
        ShowPicture(i, PictureNames.value(e, kNone), PictureSources.value(e));
    }
}

void frmRockUniaxial::ClearPictureBoxes()
{
    for (int i = 0; i < 2; ++i)
        ShowPicture(i, QString(), QString());
}

RockTestForm::Values frmRockUniaxial::ColumnValues(long c)
{
    Values values = RockTestForm::ColumnValues(c);
    // Both velocities in one text, "Vp , Vs"; a blank velocity is left out of it (no "0" for it), and
    // two blank ones leave the text null.
    const QString vp = vb::Trim(GetCellText(fpSpread, c, kVpRow));
    const QString vs = vb::Trim(GetCellText(fpSpread, c, kVsRow));
    values.emplace_back(QStringLiteral("RUNI_WAVEV"),
                        vp.isEmpty() && vs.isEmpty() ? db::Value() : db::Value(vp + QStringLiteral(" , ") + vs));
    return values;
}

RockTestForm::Values frmRockUniaxial::PairValues(const QStringList& names, const QStringList& sources, long pos)
{
    Values values;
    for (int k = 1; k <= 2; ++k) {
        const int e = static_cast<int>(Entry(pos, k));
        const QString name = names.value(e, kNone);
        if (name.isEmpty() || name == kNone)
            continue;
        const QString source = sources.value(e, kNone);
        values.emplace_back(QStringLiteral("GRAPH_IMAGE%1").arg(k), name);
        values.emplace_back(QStringLiteral("GRAPH_LOCAL%1").arg(k), source == kNone ? QString() : source);
    }
    return values;
}

RockTestForm::Values frmRockUniaxial::PictureValues(long c)
{
    Values values = PairValues(PictureNames, PictureSources, c);
    // A column that shows another test than the one stored under its number (a test inserted before it,
    // or a new one) leaves none of that test's pictures in the row it is written to.
    if (StoredOrder(c) == HeaderOrder(c))
        return values;
    for (int k = 1; k <= 2; ++k) {
        const QString image = QStringLiteral("GRAPH_IMAGE%1").arg(k);
        if (std::none_of(values.begin(), values.end(), [&](const ColumnValue& v) { return v.first == image; })) {
            values.emplace_back(image, db::Value());
            values.emplace_back(QStringLiteral("GRAPH_LOCAL%1").arg(k), db::Value());
        }
    }
    return values;
}

// --- pictures ---------------------------------------------------------------------------------------

void frmRockUniaxial::cmdPicture_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread.MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        if (cmbSampleNum.Text().isEmpty())
            return Inform(QStringLiteral("시료번호를 선택하세요!"));
        const QString name = MakeImageName(3, ComboCode(), vb::Trim(GetCellText(fpSpread, SelectedCol, 0)),
                                           QString::number(Index + 1), QStringLiteral(".jpg"));
        const QString picked = PickPicture(*this, CommonDialog, PictureFolder, name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        ColumnsChanged(fpSpread.MaxCols());
        const int e = static_cast<int>(Entry(SelectedCol, Index + 1));
        PictureNames[e] = name;
        PictureSources[e] = picked;
        ShowPicture(Index, name, picked);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmRockUniaxial::PicDelete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPic_Delete_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread.MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        ColumnsChanged(fpSpread.MaxCols());
        const int e = static_cast<int>(Entry(SelectedCol, Index + 1));
        const QString remembered = PictureNames[e];
        const std::optional<double> order = CellNumber(GetCellText(fpSpread, SelectedCol, 0));
        if (order && !cmbSampleNum.Text().isEmpty()) {
            // The one picture of the one test, where the stored name is the one removed.
            db::Connection& conn = ProjectConnection();
            db::Transaction work(conn);
            const QString image = QStringLiteral("GRAPH_IMAGE%1").arg(Index + 1);
            conn.Execute(QStringLiteral("update GEO_ROCK_UNIAXIAL set %1 = null, GRAPH_LOCAL%2 = null where RUNI_CODE = ? "
                                        "and TEST_ORDER = ? and %1 = ?")
                             .arg(image)
                             .arg(Index + 1),
                         {ComboCode(), *order, remembered});
            work.Commit();
        }
        PictureNames[e] = kNone;
        PictureSources[e] = kNone;
        ForgetPicture(Index, remembered);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}

// --- insert and delete ------------------------------------------------------------------------------

void frmRockUniaxial::MovedLists(const std::vector<long>& order, QStringList& names, QStringList& sources,
                                 std::vector<PictureMove>& moves) const
{
    names = QStringList{QString()};
    sources = QStringList{QString()};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const long to = static_cast<long>(i) + 1, from = order[i];
        for (int k = 1; k <= 2; ++k) {
            QString name = kNone, source = kNone;
            if (from > 0) {
                name = PictureNames.value(static_cast<int>(Entry(from, k)), kNone);
                source = PictureSources.value(static_cast<int>(Entry(from, k)), kNone);
                if (name.isEmpty())
                    name = kNone;
                if (name != kNone && from != to) {
                    const QString moved = MakeImageName(3, ComboCode(), QString::number(to), QString::number(k),
                                                        QStringLiteral(".jpg"));
                    moves.push_back({name, moved});
                    name = moved;
                }
            }
            names << name;
            sources << source;
        }
    }
}

void frmRockUniaxial::cmInsert_Click()
{
    // Nothing is written (see the class comment): the pictures of the tests behind the new one take the
    // names of their new numbers on the page, as picks the save puts into the folder.
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmInsert_Click")), [&] {
        const long lines = Lines();
        ColumnsChanged(fpSpread.MaxCols());
        const bool moving = !cutTests_.BringsBack(fpSpread, SelectedCol) && !(TestBoxClicked && BoxNumber(txtTestNum) == 0);
        QStringList names = PictureNames, sources = PictureSources;
        if (moving) {
            const long pos = std::max(SelectedCol, 0L);
            std::vector<long> order;
            for (long j = 1; j <= std::max(lines, pos) + 1; ++j)
                order.push_back(j <= pos ? j : j == pos + 1 ? 0 : j - 1);
            std::vector<PictureMove> moves;
            MovedLists(order, names, sources, moves);
            std::vector<std::pair<QString, QString>> renamed;
            for (const PictureMove& m : moves)
                renamed.emplace_back(m.from, m.to);
            PendPictureMoves(*this, PictureFolder, renamed);  // before anything changed: a failure leaves all
        }
        InsertTestColumn();
        PictureNames = names;
        PictureSources = sources;
        ColumnsChanged(fpSpread.MaxCols());
        ClearPictureBoxes();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시험을 삽입할 수 없습니다."), failure);
}

long frmRockUniaxial::Lines() const
{
    return std::max(cutTests_.LastLine(fpSpread.MaxCols()), static_cast<long>((PictureNames.size() - 1) / 2));
}

void frmRockUniaxial::cmDelete_Click()
{
    QString failure;
    std::vector<PictureMove> moves;
    QStringList removed;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmDelete_Click")), [&] {
        if (BoxNumber(txtTestNum) < 1 || SelectedCol < 1)
            return;
        SelectedCol = fpSpread.ActiveCol();
        const long gone = SelectedCol, columns = fpSpread.MaxCols();
        if (gone < 1 || gone > columns)
            return;
        ColumnsChanged(columns);
        const long lines = Lines();
        std::vector<long> order;  // the columns cut off move with the ones shown
        for (long j = 1; j < lines; ++j)
            order.push_back(j < gone ? j : j + 1);
        QStringList names, sources;
        MovedLists(order, names, sources, moves);
        for (int k = 1; k <= 2; ++k) {
            const QString name = PictureNames.value(static_cast<int>(Entry(gone, k)), kNone);
            if (!name.isEmpty() && name != kNone)
                removed << name;
        }
        if (const long goneOrder = StoredOrder(gone); goneOrder > 0 && StoredTests() > 0) {
            // Only the stored test of the column goes: the stored tests behind it (those of columns cut off
            // too) move up one place, the names of their pictures with them. The other columns keep what the
            // user typed, saved or let go with the page.
            db::Connection& conn = ProjectConnection();
            db::Transaction work(conn);
            conn.Execute(QStringLiteral("delete from GEO_ROCK_UNIAXIAL where RUNI_CODE = ? and TEST_ORDER = ?"), ComboCode(),
                         static_cast<long long>(goneOrder));
            for (long j = gone + 1; j <= lines; ++j) {
                const long stored = StoredOrder(j);
                for (int k = 1; k <= 2 && stored > 0; ++k) {
                    const QString old = PictureNames.value(static_cast<int>(Entry(j, k)), kNone);
                    const QString moved = names.value(static_cast<int>(Entry(j - 1, k)), kNone);
                    if (old == kNone || old.isEmpty() || old == moved)
                        continue;
                    conn.Execute(QStringLiteral("update GEO_ROCK_UNIAXIAL set GRAPH_IMAGE%1 = ? where RUNI_CODE = ? and "
                                                "TEST_ORDER = ? and GRAPH_IMAGE%1 = ?")
                                     .arg(k),
                                 {moved, ComboCode(), static_cast<long long>(stored), old});
                }
            }
            conn.Execute(QStringLiteral("update GEO_ROCK_UNIAXIAL set TEST_ORDER = TEST_ORDER - 1 where RUNI_CODE = ? and "
                                        "TEST_ORDER > ?"),
                         ComboCode(), static_cast<long long>(goneOrder));
            work.Commit();
            for (long& order : storedOrders_)
                if (order > goneOrder)
                    --order;
        } else {
            forms::SetInputTyped(*this, true);  // nothing stored: the page alone changed
        }
        if (gone <= static_cast<long>(storedOrders_.size()))
            storedOrders_.erase(storedOrders_.begin() + (gone - 1));
        cutTests_.Delete(fpSpread, SelectedCol);
        TestCount = static_cast<std::int16_t>(std::max(BoxNumber(txtTestNum) - 1, 0L));
        txtTestNum.SetText(QString::number(TestCount));
        NumberTestColumns();
        PictureNames = names;
        PictureSources = sources;
        ClearPictureBoxes();
    }, KeepDescription(&failure));
    if (!done) {
        TellFailure(QStringLiteral("시험을 삭제할 수 없습니다."), failure);
        return;
    }
    PlacePictures(moves, removed, QStringLiteral("cmDelete_Click"));
}

void frmRockUniaxial::PlacePictures(const std::vector<PictureMove>& moves, const QStringList& removed,
                                    const QString& procedure)
{
    if (moves.empty() && removed.isEmpty())
        return;
    QString failure;
    auto keep = [&failure] {
        if (failure.isEmpty())
            failure = Describe(std::current_exception());
    };
    // Step one: every moving picture is set aside, so that no rename overwrites one still to move.
    std::vector<std::pair<QString, QString>> aside;
    for (const PictureMove& m : moves) {
        // A picture picked and not saved yet moves as a stored one does (its pick takes the new name).
        const bool picked = !PickedPictureSource(PictureFolder, m.from).isEmpty();
        if (m.from == m.to || !IsPlainPictureName(m.from) ||
            (!picked && !QFileInfo(PictureFolder + QLatin1Char('/') + m.from).isFile()))
            continue;
        const QString temporary = m.to + QStringLiteral(".moving");
        try {
            MoveImageFile(temporary, m.from, PictureFolder);
            aside.emplace_back(temporary, m.to);
        } catch (...) {
            keep();
        }
    }
    for (const QString& name : removed) {
        ForgetPickedPicture(PictureFolder, name);
        const QString path = PictureFolder + QLatin1Char('/') + name;
        try {
            if (IsPlainPictureName(name) && gFSO.FileExists(path))
                gFSO.DeleteFile(path);
        } catch (...) {
            keep();
        }
    }
    for (const auto& [temporary, target] : aside) {
        try {
            MoveImageFile(target, temporary, PictureFolder);
        } catch (...) {
            keep();
        }
    }
    if (failure.isEmpty())
        return;
    if (gLogFormErrors)
        WriteErrLog(LogTag(procedure) + failure, kFormLogFile);
    TellFailure(QStringLiteral("그림 파일의 이름을 바꿀 수 없습니다."), failure);
}
