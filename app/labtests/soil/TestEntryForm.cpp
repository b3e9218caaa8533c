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
#include "app/pagekit/PageOrder.h"
#include "platform/forms/TypedInput.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <optional>

namespace {

// Loads, edits and saves a grid with one column per sample. A load takes the current hole, has
// SetGrid make the columns and write their headers, then finds each column's stored row by the key
// built from its header. Clicks choose the column that the picture buttons work on; a pick or a
// delete changes the page's picture lines, not the table. Save reads grid and lines into memory,
// writes the rows in one transaction and lets the picture files follow. Grid column c and picture
// line c must stay the same sample throughout.
constexpr long kDepthBackColor = 0xFFE4B5;

LabPageFrame FrameOf(const SoilPageParameters& page)
{
    return {page.name, page.caption, page.logTag, page.pageNumber, page.previousNumber, page.pictures, page.firstRow,
            /*headerExtra*/ 0, /*trimsStoredText*/ true, page.pictureNameEmptying,
            /*numberedColumns*/ false};
}

}  // namespace

// The form keeps a reference to the parameters, not a copy, so they must outlive it. The base is
// built first from the frame values taken out of the same parameters.
TestEntryForm::TestEntryForm(const SoilPageParameters& page) : LabTestForm(FrameOf(page)), page_(page)
{
    Label1.SetCaption(QStringLiteral("프로젝트 명 :"));
    Label1.Move(240, 345, 1320, 255);
    Label9.SetCaption(QString::fromUtf8(page.holeLabel));
    Label9.Move(240, kHoleRowTop + 45, 1500, 255);
    LoadPictureBoxes(Label2, cmdPic_Delete, /*pickIcon*/ false);
    cmdPic_Delete.On(&forms::CommandButton::Click, [this](int Index) { cmdPic_Delete_Click(Index); });
    // Called from a constructor, this runs the template's own InitArray even where a page built on
    // it overrides the method.
    InitArray();
}

QString TestEntryForm::ImageColumn(int k) const
{
    return page_.pictures == 1 ? QStringLiteral("GRAPH_IMAGE") : QStringLiteral("GRAPH_IMAGE%1").arg(k);
}

QString TestEntryForm::LocalColumn(int k) const
{
    return page_.pictures == 1 ? QStringLiteral("GRAPH_LOCAL") : QStringLiteral("GRAPH_LOCAL%1").arg(k);
}

QString TestEntryForm::SampleKey(long c) { return kProjectCode + GetCellText(fpSpread, c, 0); }

void TestEntryForm::InitArray() { PictureLines().Load({}); }

// The order matters: the old pictures and the last click are dropped first, then the page takes
// its hole, then SetGrid lays out that hole's samples, and only then are rows read, because their
// keys come from the headers SetGrid wrote.
void TestEntryForm::Setting()
{
    const QString suffix = QString::fromLatin1(page_.suffix);
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Setting") + suffix), [this] {
        InitArray();
        // With no column chosen, a picture pick or delete is refused until the user clicks a
        // sample column of the newly loaded grid.
        SelectedCol = 0;
        SelectedRow = 0;
        // Column 0 stands for no column, so each picture box is emptied.
        for (int i = 0; i < page_.pictures; ++i)
            ShowColumnPicture(i, 0);
        EnableHole(LoadPageHole());
        PictureSubFolder = QString::fromLatin1(page_.folder);
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        ClearSpreadText(fpSpread);
        SetGrid();
        db::Connection& conn = ProjectConnection();
        const QString select = QStringLiteral("select * from ") + QString::fromLatin1(page_.table) +
                               QStringLiteral(" where sample_code = ? and substr(sample_code, 11, 2) <> 'CR'");
        // Each sample column is a line of the pictures, from its stored row where it has one.
        struct StoredPicture {
            long column;
            int k;
            QString name, local;  // "0" for null
        };
        // The pictures are held back until every key is known, because loading the keys replaces
        // the lines that the pictures are put on.
        QStringList keys;
        std::vector<StoredPicture> pictures;
        for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
            const db::Recordset rs = conn.Execute(select, kProjectCode + vb::Trim(GetCellText(fpSpread, c, 0)));
            if (rs.RecordCount() < 1) {
                // The empty key keeps the positions in step and marks a sample without a stored
                // row. With three samples of which only the second is stored, the list is "", key,
                // "", and Origin(2) alone is not empty. PictureList and the picture delete rely on
                // that difference.
                keys << QString();
                continue;
            }
            keys << SampleKey(c);
            LoadColumn(c, rs);
            for (int k = 1; k <= page_.pictures; ++k)
                pictures.push_back({c, k,
                                    rs.Fields(ImageColumn(k)).IsNull() ? QStringLiteral("0") : StoredText(rs, ImageColumn(k)),
                                    rs.Fields(LocalColumn(k)).IsNull() ? QStringLiteral("0") : StoredText(rs, LocalColumn(k))});
        }
        PageEdits::Lines& lines = PictureLines();
        lines.Load(keys);
        for (const StoredPicture& p : pictures)
            lines.LoadPicture(p.column, p.k, PictureFolder(), p.name, p.local);
        // The smaller of the column count and 1 gives column 1 when there are samples and 0, an
        // empty box, when there are none. SelectedCol stays 0 either way: showing column 1's
        // pictures does not choose it.
        for (int i = 0; i < page_.pictures; ++i)
            ShowColumnPicture(i, std::min(fpSpread.MaxCols(), 1L));
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

QStringList TestEntryForm::PictureList(bool names) const
{
    // The leading empty element makes the list count from 1. With two pictures per sample, picture
    // 1 of column 3 is element (3 - 1) * 2 + 1 = 5, after the four elements of columns 1 and 2.
    // Each slot must therefore add exactly one element, whatever it holds.
    QStringList list{QString()};
    const PageEdits::Lines* lines = Edits().FindLines(kPictureLines);
    for (long c = 1; lines && c <= lines->Shown(); ++c) {
        for (int k = 1; k <= page_.pictures; ++k) {
            const PageEdits::Picture* picture = lines->PictureOf(c, k);
            if (picture && !picture->name.isEmpty())
                list << (names ? picture->name : picture->local);
            else if ((picture && picture->Removed()) || !lines->Origin(c).isEmpty())
                list << QStringLiteral("0");
            else
                list << QString();
        }
    }
    return list;
}

void TestEntryForm::SetGrid()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SetGrid")), [this] {
        db::Connection& conn = ProjectConnection();
        // Stays without a value when the hole is not selected for this test; the column count is
        // then 0 and the fill loop does not run, so the grid keeps its row labels and no samples.
        std::optional<db::Recordset> samples;
        if (CountRows(conn,
                      QStringLiteral("GEO_SELECTCLASS_INFO where HOLE_CODE = ? and ") + QString::fromLatin1(page_.flag) +
                          QStringLiteral(" = 1"),
                      {PageHole()}) > 0)
            samples = conn.Execute(QStringLiteral("select sample_code, sample_depth_TO from GEO_SAMPLE_INFO where HOLE_CODE = ? "
                                                  "and substr(sample_code, 11, 2) <> 'CR' order by substr(sample_code, 13)"),
                                   PageHole());
        const long n = samples ? std::max(samples->RecordCount(), 0L) : 0;
        LayOutGrid(n, page_.rows, LabelColumnWidth(), 13);
        if (page_.depthRow > 0) {
            // Column -1 addresses the whole row, so the static type and the colour apply to the
            // depth cell of every column and nothing can be typed there.
            fpSpread.SetCol(-1);
            fpSpread.SetRow(page_.depthRow);
            fpSpread.SetCellType(grid::CellTypeStaticText);
            fpSpread.SetBackColor(kDepthBackColor);
        }
        SetCellText(fpSpread, kGroupLabelColumn, 0, QStringLiteral("시료번호"));
        SetCellText(fpSpread, kRowLabelColumn, 0, QStringLiteral("시료번호"));
        WriteRowLabels();
        for (long c = 1; samples && !samples->EOF_() && c <= n; samples->MoveNext(), ++c) {
            // The header is the sample code from its sixth character on, leaving out the five
            // characters of the project code. SampleKey puts that code back in front, so a change
            // to either must be matched in the other, or loads and saves miss their rows.
            SetCellText(fpSpread, c, 0, vb::Mid(StoredText(*samples, QStringLiteral("sample_code")), 6));
            if (page_.depthRow > 0)
                SetCellText(fpSpread, c, page_.depthRow, StoredText(*samples, QStringLiteral("sample_depth_TO")));
        }
        FinishLayout();
        SetActiveCell(fpSpread, 1, page_.firstRow);
        fpSpread.SetEditMode(true);
    });
}

void TestEntryForm::FinishLayout() { AutoFitRowHeights(fpSpread, 1.0); }

void TestEntryForm::NoColumnForDelete() { Inform(QStringLiteral("샘플 컬럼을 선택하세요!")); }

// The result starts as false, so an error during the check, which is logged, counts as a failed
// check and not as a pass.
bool TestEntryForm::Check()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Check") + QString::fromLatin1(page_.suffix)),
                  [this, &result] { result = CheckNumbers(); });
    return result;
}

TestEntryForm::Values TestEntryForm::InsertOnlyValues(long) { return {}; }

// Works in three stages: all columns are copied into memory, their rows are written in one
// transaction, and the files are handled after the commit. The name and source of a picture come
// from the page's lines, not from the boxes, which show one column at a time.
bool TestEntryForm::Save()
{
    QString failure;
    const bool saved = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Save") + QString::fromLatin1(page_.suffix)), [this] {
        struct Column {
            QString key;
            Values values;
            Values insertOnly;
            std::vector<ColumnPicture> pictures;
        };
        // Everything is read and checked before anything is written.
        std::vector<Column> columns;
        PageEdits::Lines& lines = PictureLines();
        for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
            // The key and values are read together from the same column. A value that cannot be
            // read as a number stops the save here, before the transaction is opened.
            Column column{SampleKey(c), ColumnValues(c), InsertOnlyValues(c), {}};
            for (int k = 1; k <= page_.pictures; ++k) {
                const PageEdits::Picture* picture = lines.PictureOf(c, k);
                column.pictures.push_back(picture ? ColumnPicture{vb::Trim(picture->name), vb::Trim(picture->local),
                                                                  picture->stored, picture->Removed()}
                                                  : ColumnPicture{});
            }
            columns.push_back(std::move(column));
        }
        const QString table = QString::fromLatin1(page_.table);
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        // The pictures deleted on the page first, as the delete left the rows, then the columns.
        for (const Column& column : columns)
            NullDeletedPictures(conn, column.key, column.pictures);
        QStringList imageColumns;
        for (int k = 1; k <= page_.pictures; ++k)
            imageColumns << ImageColumn(k);
        for (const Column& column : columns) {
            QStringList names;
            std::vector<db::Value> params;
            const bool stored = CountRows(conn, table + QStringLiteral(" where SAMPLE_CODE = ?"), {column.key}) > 0;
            // A sample given nothing (no value, no picture) has no row: none is made for it, and the row of
            // one whose values were all emptied goes (it stays, its values null, while it holds a picture).
            const bool pictured = std::any_of(column.pictures.begin(), column.pictures.end(),
                                              [](const ColumnPicture& picture) { return !picture.name.isEmpty(); });
            // The order of the tests decides the outcome. A column with nothing in it and no row
            // is skipped at once; with a row, the removal is tried and the column skipped if it
            // succeeds. If the row still holds a picture, the code goes on and updates its values
            // to null.
            if (!pictured && NothingGiven(column.values) &&
                (!stored || RemoveRowWithoutPicture(conn, table, QStringLiteral("SAMPLE_CODE = ?"), {column.key}, imageColumns)))
                continue;
            // The key is named only for an INSERT; an UPDATE finds its row by the key in its
            // condition and leaves the key column alone.
            if (!stored) {
                names << QStringLiteral("SAMPLE_CODE");
                params.push_back(column.key);
            }
            for (const auto& [name, value] : column.values) {
                // Names and parameters are parallel lists, paired by position further down, so
                // every name added needs exactly one parameter added in the same order.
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
                const ColumnPicture& picture = column.pictures[static_cast<std::size_t>(k - 1)];
                if (!picture.name.isEmpty()) {
                    names << ImageColumn(k) << LocalColumn(k);
                    params.push_back(picture.name);
                    // The load turns a null source path into "0"; it is turned back into an empty
                    // text here so that the marker does not end up in the table as a path.
                    params.push_back(picture.local == QStringLiteral("0") ? QString() : picture.local);
                } else if (stored) {
                    // A stored sample without the picture keeps its columns (or has its name emptied).
                    if (UpdateBlanksDeletedPicture()) {
                        names << ImageColumn(k);
                        params.push_back(QString());
                    }
                } else if (!picture.removed) {
                    // A new sample's row names no picture: empty texts.
                    names << ImageColumn(k) << LocalColumn(k);
                    params.push_back(QString());
                    params.push_back(QString());
                }
            }
            Values values;
            for (int i = 0; i < names.size(); ++i)
                values.emplace_back(names[i], params[static_cast<std::size_t>(i)]);
            if (stored)
                UpdateRows(conn, table, values, QStringLiteral("SAMPLE_CODE = ?"), {column.key});
            else
                InsertRow(conn, table, values);
        }
        // From here on the rows stand. If handling the files fails afterwards, Save returns false
        // although the data has been written.
        work.Commit();
    }, KeepDescription(&failure));
    if (!saved) {
        TellFailure(QString::fromUtf8(page_.caption) + QStringLiteral(" 데이터를 저장할 수 없습니다."), failure);
        return false;
    }
    // The folder follows the committed rows: deleted pictures are removed, the pictures picked copied.
    return Edits().StoreFiles(*this);
}

void TestEntryForm::fpSpread_Click(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")), [&] {
        // Row 0, the column header, is accepted, so clicking a sample's number chooses it too. A
        // click on the row labels or the corner leaves the earlier choice in place.
        if (Col < 1 || Row < 0)
            return;
        SelectedCol = Col;
        SelectedRow = Row;
        for (int i = 0; i < page_.pictures; ++i)
            ShowColumnPicture(i, Col);
    });
}

void TestEntryForm::ShowColumnPicture(int Index, long column)
{
    // Boxes count from 0 and picture slots from 1, so box 0 shows picture 1. A null picture stands
    // for nothing to show.
    ShowLinePictureIn(Index, column >= 1 ? PictureLines().PictureOf(column, Index + 1) : nullptr);
}

void TestEntryForm::cmdPicture_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        // The upper bound matters as well as the lower one, since the click handler does not
        // compare the column with the grid's size. Leaving with the message is a normal end, so
        // the failure text below is not shown on top of it.
        if (SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread.MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        // The name is made from the sample's key and the slot number, so box 1 of a sample passes
        // "2" and its two pictures are named apart.
        const QString name = MakeImageName(page_.imageKind, SampleKey(SelectedCol), QStringLiteral("0"),
                                           QString::number(Index + 1), QStringLiteral(".jpg"));
        const QString picked = PickLinePicture(*this, PictureLines(), SelectedCol, Index + 1, CommonDialog, PictureFolder(),
                                               name, StoredCopyPicked::ChangesNothing);
        if (picked.isEmpty())
            return;  // cancelled, or the stored copy itself
        ShowColumnPicture(Index, SelectedCol);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void TestEntryForm::cmdPic_Delete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPic_Delete_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread.MaxCols())
            return NoColumnForDelete();
        // The box is emptied before the slot is looked at, so it ends up empty whether or not the
        // sample had a picture.
        ShowColumnPicture(Index, 0);
        const PageEdits::Picture* picture = PictureLines().PictureOf(SelectedCol, Index + 1);
        if (!picture || picture->name.isEmpty()) {
            // A sample without a stored row keeps the delete: its first save gives it no picture columns.
            if (PictureLines().Origin(SelectedCol).isEmpty())
                PictureLines().RemovePicture(SelectedCol, Index + 1);
            // Nothing was there to delete, so the page is not noted as edited.
            return;
        }
        // The page only: its save nulls the stored columns and then removes the file; 저장 안 함 leaves
        // both as they were, and a pick not saved is let go.
        Edits().NoteTyped();
        PictureLines().RemovePicture(SelectedCol, Index + 1);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}

// Runs inside the transaction Save has opened. On pages that compare names, the columns go null
// only while the row still holds the name read at the load; a different name found there is left
// alone. On the other pages, a removed picture is nulled whenever the sample has a row.
void TestEntryForm::NullDeletedPictures(db::Connection& conn, const QString& key, const std::vector<ColumnPicture>& pictures)
{
    const QString table = QString::fromLatin1(page_.table);
    for (int k = 1; k <= static_cast<int>(pictures.size()); ++k) {
        // Slot k of the table columns is element k - 1 of the list, the order in which Save filled
        // it.
        const ColumnPicture& picture = pictures[static_cast<std::size_t>(k - 1)];
        // (A picture picked and deleted on a sample without a stored one leaves the row as it is.)
        if (!picture.removed || (DeleteComparesName() && picture.stored.isEmpty()))
            continue;
        const long rows = DeleteComparesName()
                              ? CountRows(conn, table + QStringLiteral(" where sample_code = ? and ") + ImageColumn(k) +
                                                    QStringLiteral(" = ?"),
                                          {key, picture.stored})
                              : CountRows(conn, table + QStringLiteral(" where sample_code = ?"), {key});
        if (rows > 0)
            conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + ImageColumn(k) +
                             QStringLiteral(" = null, ") + LocalColumn(k) + QStringLiteral(" = null where SAMPLE_CODE = ?"),
                         key);
    }
}
