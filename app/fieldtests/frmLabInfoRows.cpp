// The field test page: the row buttons. On the list tabs a row is only a grid row until the page is
// saved; on the water-pressure, permeability and pressuremeter tabs a row is a stored test whose code
// carries the row number, so inserting or deleting a row renumbers the stored tests at once, with
// their steps or readings, the counts row and their pictures.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestDataDeletion.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

using namespace labinfo;

namespace {

const QString kNoPicture = QStringLiteral("0");

// The list padded with "0" entries to the indexes 0 to `highest` (never shortened).
QStringList Padded(QStringList names, long highest)
{
    if (names.isEmpty())
        names << QString();
    while (names.size() <= highest)
        names << kNoPicture;
    return names;
}

}  // namespace

// --- what the row buttons act on ---------------------------------------------------------------------------

long frmLabInfo::LastKeptRow(int index) const
{
    return cutRows_[static_cast<std::size_t>(index)].LastLine(fpSpread(index).MaxRows());
}

QString frmLabInfo::PositionCode(int index, long row) const
{
    return PageHole() + CodedTabOf(index)->letter + vb::Format(static_cast<double>(row), QStringLiteral("00"));
}

void frmLabInfo::cmInsert_Click()
{
    HandledErrLog(ErrLog::Form, LabInfoTag("cmInsert_Click"), [&] {
        const int target = applying_ >= 0 ? applying_ : CurGrid_;
        const int tab = SSTab.Tab();
        // The buttons act on a grid of the tab shown.
        const bool onTab = target == tab || (tab == 4 && target == 9) || (tab == 5 && target == 10);
        if (!onTab)
            return;
        // A count box takes two digits: no row 100.
        if (target <= 8 && !NumEditing_ && fpSpread(target).MaxRows() + 1 > kMaxTestCount) {
            Inform(QStringLiteral("주의: 최고 2 자리까지의 값을 입력하세요."));
            return;
        }
        if (target >= 4 && target <= 6) {
            InsertTestRow(target);
            return;
        }
        InsertRowKeeping(target, CurRow_);
        forms::SetInputTyped(*this, true);  // the row added is the user's input, not stored yet
        if (target >= 9)
            SubRowsAdded(target) = true;
        if (target == 9)
            SetGrid(9, fpSpread(9).MaxRows());  // the step numbers follow the rows
        if (target <= 8 && !NumEditing_)
            txtNum(target).SetText(QString::number(CountValue(target) + 1));
        if (target >= 9)
            fpSpread(target).SetFocus();
    });
}

void frmLabInfo::cmDelete_Click()
{
    HandledErrLog(ErrLog::Form, LabInfoTag("cmDelete_Click"), [&] {
        const int target = CurGrid_;
        const int tab = SSTab.Tab();
        const bool onTab = target == tab || (tab == 4 && target == 9) || (tab == 5 && target == 10);
        if (!onTab)
            return;
        // Nothing chosen, or a header: no row to delete.
        if (CurRow_ < 1) {
            Inform(QStringLiteral("컬럼을 선택하세요!"));
            return;
        }
        grid::SpreadGrid& grid = fpSpread(target);
        if (target >= 9) {
            if (grid.MaxRows() >= 1 && grid.ActiveRow() >= 1 && grid.ActiveRow() <= grid.MaxRows())
                DeleteSubRow(target);
            return;
        }
        if (CountValue(target) < 1 || CurRow_ > grid.MaxRows())
            return;
        if (target >= 4 && target <= 6) {
            DeleteTestRow(target);
            return;
        }
        DeleteRowKeeping(target, CurRow_);
        forms::SetInputTyped(*this, true);  // the row is gone from the page only: saving removes it
        txtNum(target).SetText(QString::number(CountValue(target) - 1));
    });
}

// --- the coded tabs ----------------------------------------------------------------------------------------

bool frmLabInfo::ReadyToRenumber(int index)
{
    // The steps or readings shown pass their check before their test may move (they move with it,
    // written by the page's save).
    const CodedTab& t = *CodedTabOf(index);
    if (t.subGrid >= 0 && !ShownSubRowsPass(t.subGrid))
        return false;
    return SettleTestCodes(index);
}

QStringList frmLabInfo::RowCodes(int index) const
{
    QStringList codes;
    for (long r = 1; r <= LastKeptRow(index); ++r)
        codes << vb::Mid(PositionCode(index, r), 6);
    return codes;
}

void frmLabInfo::InsertTestRow(int index)
{
    grid::SpreadGrid& grid = fpSpread(index);
    CurRow_ = std::max(CurRow_, 0L);
    if (CurRow_ < grid.MaxRows()) {
        if (!ReadyToRenumber(index))
            return;
        const long pos = CurRow_;
        const long last = LastKeptRow(index);
        const QStringList rowCodes = RowCodes(index);
        std::vector<TestMove> moves;
        for (long r = pos + 1; r <= last; ++r)
            moves.push_back({r, r + 1, PositionCode(index, r), PositionCode(index, r + 1)});
        const QString count = txtNum(index).Text();
        if (!RenumberTests(index, "cmInsert_Click", moves, ColumnInsert(index, pos),
                           [&](db::Connection&) { RenumberSiteTest(PageHole(), rowCodes, static_cast<short>(index), pos, count); }))
            return;
    }
    InsertRowKeeping(index, CurRow_);
    forms::SetInputTyped(*this, true);  // the new test's row is not stored yet
    WritePositionCodes(index);
    if (!NumEditing_)
        txtNum(index).SetText(QString::number(CountValue(index) + 1));
}

void frmLabInfo::WritePositionCodes(int index)
{
    grid::SpreadGrid& grid = fpSpread(index);
    for (long r = 1; r <= grid.MaxRows(); ++r) {
        const QString code = PositionCode(index, r);
        SetCellText(grid, 1, r, vb::Mid(code, 6));
        if (index == 5 && !GetCellText(grid, 0, r).isEmpty())
            SetCellText(grid, 0, r, code);
    }
    for (auto& [r, texts] : cutRows_[static_cast<std::size_t>(index)].Lines())
        if (!texts.isEmpty())
            texts.front() = vb::Mid(PositionCode(index, r), 6);
}

void frmLabInfo::DeleteTestRow(int index)
{
    if (!ReadyToRenumber(index))
        return;
    const long pos = CurRow_;
    const long last = LastKeptRow(index);
    const QStringList rowCodes = RowCodes(index);
    std::vector<TestMove> moves{{pos, 0, PositionCode(index, pos), QString()}};
    for (long r = pos + 1; r <= last; ++r)
        moves.push_back({r, r - 1, PositionCode(index, r), PositionCode(index, r - 1)});
    const QString count = txtNum(index).Text();
    const CodedTab& t = *CodedTabOf(index);
    const bool shownGoes = t.subGrid >= 0 && SubGridCode(t.subGrid) == PositionCode(index, pos);
    if (!RenumberTests(index, "cmDelete_Click", moves, ColumnDelete(index, pos),
                       [&](db::Connection&) { DeleteSiteTest(PageHole(), rowCodes, static_cast<short>(index), pos, count); }))
        return;
    DeleteRowKeeping(index, CurRow_);
    WritePositionCodes(index);
    if (shownGoes)
        ShowTestAfterDeleted(index, pos);
    txtNum(index).SetText(QString::number(CountValue(index) - 1));
}

void frmLabInfo::ShowTestAfterDeleted(int index, long pos)
{
    // The test that took the deleted one's row (the one above it when that was the last) is the one the
    // list marks now: its steps or readings are shown, those held for it or else the stored ones, and its
    // graph, so that none of them is hidden and what the page's save stores is what the page shows.
    grid::SpreadGrid& grid = fpSpread(index);
    if (grid.MaxRows() < 1)
        return;
    const CodedTab& t = *CodedTabOf(index);
    const long row = std::min(pos, grid.MaxRows());
    const QString code = CodeOf(index, row);
    LoadSubRows(t.subGrid == 9 ? PressureSteps() : PermeabilityReadings(), code);
    CurSubCode_ = code;
    ShowRowPicture(index, row);
    SetActiveCell(grid, 2, row);
}

std::pair<QStringList, QStringList> frmLabInfo::ColumnInsert(int index, long pos)
{
    const long last = LastKeptRow(index);
    const auto count = static_cast<short>(last + 1);
    QStringList images = Padded(ImageList(index), last).mid(0, last + 1);
    QStringList locals = Padded(LocalList(index), last).mid(0, last + 1);
    ImageNamesInsert(pos, count, images);
    ImageNamesInsert(pos, count, locals);
    return {images, locals};
}

std::pair<QStringList, QStringList> frmLabInfo::ColumnDelete(int index, long pos)
{
    const long last = LastKeptRow(index);
    if (last <= 1)
        return {QStringList{QString()}, QStringList{QString()}};
    const auto count = static_cast<short>(last - 1);
    QStringList images = Padded(ImageList(index), last).mid(0, last + 1);
    QStringList locals = Padded(LocalList(index), last).mid(0, last + 1);
    ImageNamesDelete(pos, count, images);
    ImageNamesDelete(pos, count, locals);
    return {images, locals};
}

bool frmLabInfo::SettleTestCodes(int index)
{
    const CodedTab& t = *CodedTabOf(index);
    if (PageHole().isEmpty())
        return true;
    const long last = LastKeptRow(index);
    const long rows = fpSpread(index).MaxRows();
    const auto& kept = cutRows_[static_cast<std::size_t>(index)].Lines();
    std::vector<TestMove> moves;
    for (long r = 1; r <= last; ++r) {
        QString shown;
        if (r <= rows) {
            shown = CodeOf(index, r);
        } else if (const auto it = kept.find(r); it != kept.end() && !it->second.isEmpty()) {
            shown = kProjectCode + it->second.front();
        }
        const QString code = PositionCode(index, r);
        if (IsTestCode(shown, t.letter) && shown != code)
            moves.push_back({r, r, shown, code});
    }
    if (moves.empty())
        return true;
    const QString table = QString::fromLatin1(t.table);
    const QString codeField = QString::fromLatin1(t.codeField);
    QStringList tables{table};
    if (t.subGrid >= 0) {
        const SubRows& sub = t.subGrid == 9 ? PressureSteps() : PermeabilityReadings();
        tables << QString::fromLatin1(sub.table);
    }
    const bool settled = RenumberTests(
        index, "SetGrid", moves, {ImageList(index), LocalList(index)}, [&](db::Connection& conn) {
            // Codes ascend with the rows and never lie below their row number, so taking them in
            // row order frees each new code before it is taken; a code held by a test no row shows is
            // refused.
            for (const TestMove& m : moves) {
                for (const QString& name : tables) {
                    if (CountRows(conn, name + QStringLiteral(" where ") + codeField + QStringLiteral(" = ?"), {m.moved}) > 0)
                        throw std::invalid_argument(
                            QStringLiteral("%1 표에 이미 %2의 시험이 있어, %3을(를) %2(으)로 바꿀 수 없습니다.").arg(name, m.moved, m.code).toStdString());
                    conn.Execute(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(name, codeField), m.moved, m.code);
                }
            }
        });
    if (!settled)
        return false;
    for (const TestMove& m : moves) {
        if (m.from <= rows) {
            SetCellText(fpSpread(index), 1, m.from, vb::Mid(m.moved, 6));
            if (index == 5 && !GetCellText(fpSpread(index), 0, m.from).isEmpty())
                SetCellText(fpSpread(index), 0, m.from, m.moved);
        } else {
            cutRows_[static_cast<std::size_t>(index)].Lines()[m.from].front() = vb::Mid(m.moved, 6);
        }
    }
    return true;
}

bool frmLabInfo::RenumberTests(int index, const char* procedure, const std::vector<TestMove>& moves,
                               const std::pair<QStringList, QStringList>& lists,
                               const std::function<void(db::Connection&)>& statements)
{
    // The tests are stored anew at once with their pictures: the pictures picked go into the folder first.
    if (!StorePickedPictures(*this))
        return false;
    const CodedTab& t = *CodedTabOf(index);
    const QString folder = PictureFolder(QString::fromLatin1(t.folder));
    QStringList images = lists.first;
    QStringList locals = lists.second;
    // A test's own picture (named after its code) follows it; a deleted test's picture goes.
    QStringList deletes;
    std::vector<std::pair<QString, QString>> renames;  // old name -> new test code
    QSet<long> renamedRows;
    for (const TestMove& m : moves) {
        const QString entry = PictureEntry(ImageList(index), m.from);
        if (entry == kNoPicture || entry.isEmpty() || !IsUsableStoredPictureName(entry, ErrLog::Form, LabInfoTag(procedure)))
            continue;
        if (m.moved.isEmpty()) {
            deletes << entry;
        } else if (entry == m.code + QStringLiteral(".jpg")) {
            renames.emplace_back(entry, m.moved);
            SetPictureEntry(images, m.to, m.moved + QStringLiteral(".jpg"));
            renamedRows << m.to;
        }
    }
    QString failure;
    const bool done = HandledErrLog(
        ErrLog::Form, LabInfoTag(procedure),
        [&] {
            // No move may take the name of a picture another row keeps.
            for (const auto& [from, code] : renames) {
                const QString name = code + QStringLiteral(".jpg");
                for (long r = 1; r < images.size(); ++r)
                    if (images[static_cast<int>(r)] == name && !renamedRows.contains(r))
                        throw std::invalid_argument(
                            QStringLiteral("the picture %1 of row %2 would be overwritten").arg(name).arg(r).toStdString());
            }
            db::Connection& conn = ProjectConnection();
            db::Transaction work(conn);
            statements(conn);
            const QString update = QStringLiteral("update %1 set GRAPH_IMAGE = ? where %2 = ?")
                                       .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.codeField));
            const QString updateBoth = QStringLiteral("update %1 set GRAPH_IMAGE = ?, GRAPH_LOCAL = ? where %2 = ?")
                                           .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.codeField));
            for (const TestMove& m : moves) {
                if (m.moved.isEmpty())
                    continue;
                const QString image = PictureEntry(images, m.to);
                const QString local = PictureEntry(locals, m.to);
                if (image == kNoPicture)
                    continue;
                if (local == kNoPicture)
                    conn.Execute(update, image, m.moved);
                else
                    conn.Execute(updateBoth, image, local, m.moved);
            }
            work.Commit();
        },
        KeepDescription(&failure));
    if (!done) {
        TellFailure(QStringLiteral("현장시험 자료를 저장할 수 없습니다."), failure);
        return false;
    }

    ImageList(index) = images;
    LocalList(index) = locals;
    // The steps or readings held for the tests follow them; a deleted test's go with it.
    if (t.subGrid >= 0) {
        auto& held = HeldSubRows(t.subGrid);
        std::map<QString, std::vector<QStringList>> moved;
        for (auto& [code, texts] : held) {
            const auto m = std::find_if(moves.begin(), moves.end(), [&c = code](const TestMove& move) { return move.code == c; });
            if (m == moves.end()) {
                moved[code] = texts;
            } else if (!m->moved.isEmpty()) {
                if (t.subGrid == 9)
                    for (QStringList& cells : texts)
                        if (!cells.isEmpty())
                            cells.front() = vb::Mid(m->moved, 6);
                moved[m->moved] = texts;
            }
        }
        held = moved;
    }
    // The sub grid follows its test.
    if (t.subGrid >= 0 && !SubGridCode(t.subGrid).isEmpty()) {
        QString& shownCode = SubGridCode(t.subGrid);
        for (const TestMove& m : moves) {
            if (m.code != shownCode)
                continue;
            if (CurSubCode_ == shownCode)
                CurSubCode_ = m.moved;
            shownCode = m.moved;
            grid::SpreadGrid& sub = fpSpread(t.subGrid);
            if (m.moved.isEmpty()) {
                ClearSpreadText(sub);
                ForgetCutRows(t.subGrid);
                txtNum(t.subGrid).SetText(QStringLiteral("0"));
                SetGrid(static_cast<short>(t.subGrid), 0);
            } else if (t.subGrid == 9) {
                for (long r = 1; r <= sub.MaxRows(); ++r)
                    SetCellText(sub, 1, r, vb::Mid(m.moved, 6));
            }
            break;
        }
    }

    // The files, once the rows are committed: a deleted test's picture goes (unless a row still names
    // it), then the moving pictures pass through temporary names so that none meets another.
    QString fileFailure;
    const bool filesMoved = HandledErrLog(
        ErrLog::Form, LabInfoTag(procedure),
        [&] {
            const fs::FileSystemObject& fso = gFSO;
            for (const QString& name : std::as_const(deletes)) {
                const QString path = folder + u'/' + name;
                if (!images.contains(name) && fso.FileExists(path))
                    fso.DeleteFile(path);
            }
            std::vector<std::pair<QString, QString>> staged;
            for (const auto& [from, code] : renames) {
                if (!fso.FileExists(folder + u'/' + from))
                    continue;
                const QString temporary = fso.FreeTempName(folder, from);
                MoveImageFile(temporary, from, folder);
                staged.emplace_back(temporary, code);
            }
            for (auto& [temporary, code] : staged) {
                QString name = temporary;
                RenameImageFile(1, code, name, folder, 1, QStringLiteral("1"));
                if (name == temporary)
                    throw fs::FileError(QStringLiteral("%1 could not take the name %2.jpg").arg(temporary, code));
            }
        },
        KeepDescription(&fileFailure));
    if (!filesMoved)
        TellFailure(QStringLiteral("그림 파일의 이름을 바꿀 수 없습니다."), fileFailure);
    return true;
}

// --- the steps and readings grids ----------------------------------------------------------------------------

void frmLabInfo::DeleteSubRow(int sub)
{
    const SubRows& rows = sub == 9 ? PressureSteps() : PermeabilityReadings();
    grid::SpreadGrid& grid = fpSpread(sub);
    // The row chosen is the one the grid shows chosen: a click, a click on its number or the arrow keys.
    long row = grid.ActiveRow();
    const QString code = SubGridCode(sub);
    // Rows of a test that is not stored yet are the page's only, as the test is.
    const bool stored = IsTestCode(code, sub == 9 ? u'W' : u'E') && TestStored(sub, code);
    const auto removeRow = [&] {
        DeleteRowKeeping(sub, row);
        if (sub == 9)
            SetGrid(9, grid.MaxRows());  // the step numbers follow the rows
    };
    if (!stored) {
        removeRow();  // rows of no test: nothing stored
        forms::SetInputTyped(*this, true);
        return;
    }
    const QString table = QString::fromLatin1(rows.table);
    const QString codeField = QString::fromLatin1(rows.codeField);
    const QString order = sub == 9 ? QStringLiteral("WPTEST_ORDER") : QStringLiteral("FIELDPER_SUB_TIME");
    QString failure;
    bool done = false;
    if (!SubRowsAdded(sub) && CountRows(ProjectConnection(), table + QStringLiteral(" where ") + codeField + QStringLiteral(" = ?"),
                                        {code}) == grid.MaxRows()) {
        // Row n shows the n-th stored row of the test, as loaded: that one goes, the later steps move up
        // a number; nothing typed into the other rows is written.
        done = HandledErrLog(
            ErrLog::Form, LabInfoTag("cmDelete_Click"),
            [&] {
                db::Connection& conn = ProjectConnection();
                db::Transaction work(conn);
                const db::Recordset named = conn.Execute(
                    QStringLiteral("select rowid as SUB_ROW, %1 as SUB_ORDER from %2 where %3 = ? order by %1, rowid limit 1 offset ?")
                        .arg(order, table, codeField),
                    code, static_cast<long long>(row - 1));
                if (named.EOF_())
                    throw std::invalid_argument(QStringLiteral("%1번째 행의 자료가 없습니다.").arg(row).toStdString());
                conn.Execute(QStringLiteral("delete from %1 where rowid = ?").arg(table), named.Fields(QStringLiteral("SUB_ROW")));
                if (sub == 9)
                    conn.Execute(QStringLiteral("update %1 set %2 = %2 - 1 where %3 = ? and %2 > ?").arg(table, order, codeField),
                                 code, named.Fields(QStringLiteral("SUB_ORDER")));
                work.Commit();
            },
            KeepDescription(&failure));
        if (done)
            removeRow();
    } else {
        // Rows added since: the rows left are stored as they stand, once they pass their check (told with
        // the numbers the rows show; nothing deleted then).
        if (!CheckListTab(rows.check, static_cast<short>(grid.MaxRows()), row))
            return;
        QStringList texts;
        for (long c = 0; c <= grid.MaxCols(); ++c)
            texts << grid.GetText(c, row);
        removeRow();
        done = HandledErrLog(
            ErrLog::Form, LabInfoTag("cmDelete_Click"),
            [&] {
                db::Transaction work(ProjectConnection());
                SaveSubRows(rows, code, true);
                work.Commit();
            },
            KeepDescription(&failure));
        if (done) {
            SubRowsAdded(sub) = false;
        } else {
            long before = row - 1;
            InsertRowKeeping(sub, before);
            for (long c = 0; c < texts.size(); ++c)
                grid.SetText(c, row, texts[static_cast<int>(c)]);
            if (sub == 9)
                SetGrid(9, grid.MaxRows());
        }
    }
    if (!done)
        TellFailure(QStringLiteral("현장시험 자료를 저장할 수 없습니다."), failure);
}
