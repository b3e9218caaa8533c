// The field test page: the tabs whose tests carry codes (water pressure, permeability, pressuremeter)
// and the steps and readings of their tests.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <stdexcept>

using namespace labinfo;

namespace {

// A stored value as its cell shows it.
QString CellValue(const db::Recordset& rs, const ListColumn& column)
{
    const db::Value& value = rs.Fields(QString::fromLatin1(column.field));
    return value.IsNull() ? QString::fromUtf8(column.nullText) : value.ToString();
}

QString Field(const db::Recordset& rs, const char* field, const QString& ifNull)
{
    const db::Value& value = rs.Fields(QString::fromLatin1(field));
    return value.IsNull() ? ifNull : value.ToString();
}

// The rows as the user sees their values: the steps' code column (it follows the test's number) left out.
std::vector<QStringList> Values(int sub, std::vector<QStringList> texts)
{
    if (sub == kStepsGrid)
        for (QStringList& cells : texts)
            if (!cells.isEmpty())
                cells.removeFirst();
    return texts;
}

}  // namespace

QStringList frmLabInfo::PictureList(int index, bool local) const
{
    // Entry 0 unused, then one entry for every line of the list, cut off or not; "0" for none.
    QStringList names{QString()};
    const PageEdits::Lines* lines = Edits().FindLines(index);
    for (long r = 1; lines && !lines->Key(r).isEmpty(); ++r) {
        const PageEdits::Picture* picture = lines->PictureOf(r, kGraphSlot);
        const bool named = picture && !picture->name.isEmpty();
        const QString entry = !named ? QString() : local ? picture->local : picture->name;
        names << (entry.isEmpty() ? QStringLiteral("0") : entry);
    }
    return names;
}

QString frmLabInfo::CodeOf(int index, long row) const { return kProjectCode + GetCellText(fpSpread(index), 1, row); }

bool frmLabInfo::IsTestCode(const QString& code, QChar letter) const
{
    return code.size() == 13 && !PageHole().isEmpty() && code.startsWith(PageHole()) && code[10] == letter
           && IsCountText(code.right(2));
}

const PageEdits::Lines& frmLabInfo::Lines(int index) const
{
    static const PageEdits::Lines none;
    const PageEdits::Lines* lines = Edits().FindLines(index);
    return lines ? *lines : none;
}

// --- loaders -------------------------------------------------------------------------------------------

void frmLabInfo::LoadCodedTab(int tab)
{
    const CodedTab& t = *CodedTabOf(tab);
    const QString codeField = QString::fromLatin1(t.codeField);
    // By test number, the last two characters of the code.
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from %1 where HOLE_CODE = ? order by substr(%2, -2), rowid")
            .arg(QString::fromLatin1(t.table), codeField),
        PageHole());
    grid::SpreadGrid& grid = fpSpread(tab);
    const long columns = static_cast<long>(t.columns.size()) + 1;
    SetSpreadSize(grid, columns, CountValue(tab));
    const long found = std::min(rs.RecordCount(), kMaxTestCount);
    if (found == 0) {
        txtNum(tab).SetText(QStringLiteral("0"));
        Lines(tab).Load({});
        return;
    }
    if (CountValue(tab) != found)
        txtNum(tab).SetText(QString::number(found));
    CentreSheet(grid);

    // Each test's graph is the picture of its line, read here; none is shown yet (the page shows the
    // graph of the test it marks).
    QStringList codes, images, locals;
    db::Recordset rows = rs;
    for (long k = 1; k <= found && !rows.EOF_(); ++k, rows.MoveNext()) {
        const QString code = Field(rows, t.codeField, QString());
        codes << code;
        SetCellText(grid, 1, k, vb::Mid(code, 6));
        if (tab == kPermeabilityGrid)
            SetCellText(grid, 0, k, code);
        for (long c = 2; c <= columns; ++c)
            SetCellText(grid, c, k, CellValue(rows, t.columns[static_cast<std::size_t>(c - 2)]));
        images << Field(rows, "GRAPH_IMAGE", QStringLiteral("0"));
        locals << Field(rows, "GRAPH_LOCAL", QStringLiteral("0"));
    }
    Lines(tab).Load(codes);
    LoadTestPictures(tab, images, locals);
    if (t.subGrid >= 0) {
        ShowSubRowsOf(tab, 1);
        CurSubCode_ = CodeOf(tab, 1);
    }
}

void frmLabInfo::LoadTestPictures(int tab, const QStringList& images, const QStringList& locals)
{
    const QString folder = PictureFolder(QString::fromLatin1(CodedTabOf(tab)->folder));
    PageEdits::Lines& lines = Lines(tab);
    for (long k = 1; k <= lines.Shown() && k <= images.size(); ++k)
        lines.LoadPicture(k, kGraphSlot, folder, images[k - 1], locals.value(k - 1));
}

void frmLabInfo::ShowSubRowsOf(int index, long row)
{
    const MovingCell moving(*this);
    const int sub = CodedTabOf(index)->subGrid;
    const QString key = Lines(index).Key(row);
    // The rows of that test are on show already, as typed.
    if (!key.isEmpty() && key == SubShown(sub).key)
        return;
    // What the grid showed stays the page's until its save: the rows of another test take its place.
    HoldShownSubRows(sub);
    SubGridShown shown{key, {}, false};
    std::vector<QStringList> texts;
    auto& held = Edits().HeldRows(sub);
    if (const auto it = held.find(key); !key.isEmpty() && it != held.end()) {
        texts = it->second;
        held.erase(it);
        shown.held = true;  // the rows shown are not the stored ones
    } else if (const QString stored = Lines(index).Origin(row); !stored.isEmpty()) {
        const SubRows& rows = SubRowsOf(sub);
        const QString order = QString::fromLatin1(rows.orderField);
        for (db::Recordset rs = ProjectConnection().Execute(QStringLiteral("select * from %1 where %2 = ? order by %3, rowid")
                                                                .arg(QString::fromLatin1(rows.table),
                                                                     QString::fromLatin1(rows.codeField), order),
                                                            stored);
             !rs.EOF_(); rs.MoveNext()) {
            QStringList cells;
            if (sub == kStepsGrid)
                cells << QString();
            for (const ListColumn& column : rows.columns)
                cells << CellValue(rs, column);
            texts.push_back(cells);
        }
    }
    grid::SpreadGrid& grid = SubRowsGrid(sub);
    ClearSpreadText(grid);
    SetGrid(static_cast<short>(sub), static_cast<long>(texts.size()));
    Lines(sub).Load(QStringList(static_cast<qsizetype>(texts.size()), QString()));
    for (std::size_t r = 0; r < texts.size(); ++r)
        for (qsizetype c = 0; c < texts[r].size(); ++c)
            SetCellText(grid, static_cast<long>(c) + 1, static_cast<long>(r) + 1, texts[r][c]);
    // The steps show the code of their test as it stands on the page.
    for (long r = 1; sub == kStepsGrid && r <= grid.MaxRows(); ++r)
        SetCellText(grid, 1, r, GetCellText(fpSpread(index), 1, row));
    if (!shown.held)
        shown.read = Values(sub, SubRowTexts(sub));
    SubShown(sub) = shown;
}

void frmLabInfo::EmptySubGrid(int sub)
{
    const MovingCell moving(*this);
    HoldShownSubRows(sub);
    SubShown(sub) = SubGridShown{};
    ClearSpreadText(SubRowsGrid(sub));
    Lines(sub).Load({});
    SetGrid(static_cast<short>(sub), 0);
}

std::vector<QStringList> frmLabInfo::SubRowTexts(int sub) const
{
    grid::SpreadGrid& grid = SubRowsGrid(sub);
    std::vector<QStringList> texts;
    for (long r = 1; r <= grid.MaxRows(); ++r) {
        QStringList cells;
        for (long c = 1; c <= grid.MaxCols(); ++c)
            cells << GetCellText(grid, c, r);
        texts.push_back(cells);
    }
    return texts;
}

bool frmLabInfo::SubRowsChanged(int sub) const
{
    const SubGridShown& shown = SubShown(sub);
    return shown.held || Values(sub, SubRowTexts(sub)) != shown.read;
}

void frmLabInfo::HoldShownSubRows(int sub)
{
    const QString& key = SubShown(sub).key;
    if (!key.isEmpty() && SubRowsChanged(sub))
        Edits().HeldRows(sub)[key] = SubRowTexts(sub);
}

void frmLabInfo::StoreSubRowsOf(int sub, bool shown)
{
    const CodedTab& t = TestTabOf(sub);
    const SubRows& rows = SubRowsOf(sub);
    const PageEdits::Lines& lines = Lines(t.tab);
    // Under the code the save gave the test of each line shown; the rows of lines cut off go with them.
    for (const auto& [key, texts] : Edits().HeldRows(sub))
        if (const long line = lines.LineOf(key); line >= 1)
            SaveSubRowTexts(rows, CodeOf(t.tab, line), true, texts);
    if (const long line = lines.LineOf(SubShown(sub).key); line >= 1 && (shown || SubRowsChanged(sub)))
        SaveSubRowTexts(rows, CodeOf(t.tab, line), true, SubRowTexts(sub));
}

// --- checks --------------------------------------------------------------------------------------------

bool frmLabInfo::CheckCodedTab(int tab, short rows)
{
    if (!CheckListTab(CodedTabOf(tab)->check, rows))
        return false;
    return tab != kWaterPressureGrid || CheckWPTest();
}

bool frmLabInfo::CheckWPTest()
{
    return CheckListTab(PressureSteps().check, static_cast<short>(StepsGrid().MaxRows()));
}

bool frmLabInfo::CheckFieldPerSub()
{
    return CheckListTab(PermeabilityReadings().check, static_cast<short>(ReadingsGrid().MaxRows()));
}

// --- savers --------------------------------------------------------------------------------------------

QStringList frmLabInfo::TestsRemovedBySave(const CodedTab& t) const
{
    const PageEdits::Lines& lines = Lines(t.tab);
    const long rows = CountValue(t.tab);
    QStringList shown;
    for (long i = 1; i <= rows; ++i)
        shown << lines.Origin(i) << CodeOf(t.tab, i);
    // Every stored test the page showed and shows no more goes (another may take its code).
    QStringList removed = lines.Gone();
    // Tests the page never showed (beyond the rows a count box takes) numbered above the count.
    const QString codeField = QString::fromLatin1(t.codeField);
    for (db::Recordset rs = ProjectConnection().Execute(
             QStringLiteral("select %1 from %2 where HOLE_CODE = ?").arg(codeField, QString::fromLatin1(t.table)), PageHole());
         !rs.EOF_(); rs.MoveNext()) {
        const QString code = Field(rs, t.codeField, QString());
        if (IsTestCode(code, t.letter) && code.right(2).toLong() > rows && !shown.contains(code) && !removed.contains(code))
            removed << code;
    }
    return removed;
}

QStringList frmLabInfo::TestsCutOff() const
{
    QStringList cut;
    for (const int tab : {kWaterPressureGrid, kPermeabilityGrid, kPressuremeterGrid}) {
        const CodedTab& t = *CodedTabOf(tab);
        for (const QString& code : TestsRemovedBySave(t))
            if (!Lines(tab).Deleted().contains(code))
                cut << vb::Mid(code, 6);
    }
    return cut;
}

std::vector<std::pair<QString, QString>> frmLabInfo::PicturesOfTestsRemovedBySave() const
{
    // A picture goes with its test only when its name is the test's own. The tests of lines deleted or
    // cut off hold theirs on their lines too; those the page never showed (numbered above the count) only
    // here.
    std::vector<std::pair<QString, QString>> pictures;
    db::Connection& conn = ProjectConnection();
    for (const CodedTab* t : {CodedTabOf(kWaterPressureGrid), CodedTabOf(kPermeabilityGrid), CodedTabOf(kPressuremeterGrid)})
        for (const QString& code : TestsRemovedBySave(*t)) {
            const db::Recordset rs = conn.Execute(
                QStringLiteral("select GRAPH_IMAGE from %1 where %2 = ?").arg(QString::fromLatin1(t->table), QString::fromLatin1(t->codeField)),
                code);
            if (!rs.EOF_())
                if (const QString name = Field(rs, "GRAPH_IMAGE", QString()); IsPlainPictureName(name) && name.startsWith(code))
                    pictures.emplace_back(PictureFolder(QString::fromLatin1(t->folder)), name);
        }
    return pictures;
}

void frmLabInfo::RemoveTests(const CodedTab& t, const QStringList& codes)
{
    db::Connection& conn = ProjectConnection();
    const QString table = QString::fromLatin1(t.table);
    const QString codeField = QString::fromLatin1(t.codeField);
    for (const QString& code : codes) {
        conn.Execute(QStringLiteral("delete from %1 where %2 = ?").arg(table, codeField), code);
        if (t.subGrid >= 0) {
            const SubRows& sub = SubRowsOf(t.subGrid);
            conn.Execute(QStringLiteral("delete from %1 where %2 = ?").arg(QString::fromLatin1(sub.table), QString::fromLatin1(sub.codeField)),
                         code);
        }
    }
}

void frmLabInfo::RenumberStoredTests(const CodedTab& t, short rows)
{
    db::Connection& conn = ProjectConnection();
    const PageEdits::Lines& lines = Lines(t.tab);
    std::vector<std::pair<QString, QString>> moves;  // stored code -> code of its row
    for (long i = 1; i <= rows; ++i)
        if (const QString stored = lines.Origin(i); !stored.isEmpty() && stored != CodeOf(t.tab, i))
            moves.emplace_back(stored, CodeOf(t.tab, i));
    if (moves.empty())
        return;
    QStringList tables{QString::fromLatin1(t.table)};
    if (t.subGrid >= 0)
        tables << QString::fromLatin1(SubRowsOf(t.subGrid).table);
    const QString codeField = QString::fromLatin1(t.codeField);
    // Every moving test first takes a code no test holds, then the code of its row: no two meet.
    const auto interim = [](const QString& code) { return code + QStringLiteral("#"); };
    for (const auto& [from, to] : moves)
        for (const QString& table : tables)
            conn.Execute(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(table, codeField), interim(from), from);
    for (const auto& [from, to] : moves) {
        for (const QString& table : tables) {
            if (table == tables.front() && CountRows(conn, table + QStringLiteral(" where ") + codeField + QStringLiteral(" = ?"), {to}) > 0)
                throw std::invalid_argument(
                    QStringLiteral("%1 표에 이미 %2의 시험이 있어, %3을(를) %2(으)로 바꿀 수 없습니다.").arg(table, to, from).toStdString());
            conn.Execute(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(table, codeField), to, interim(from));
        }
    }
}

void frmLabInfo::SaveCodedTab(int tab, const QString& holeKey, short rows)
{
    const CodedTab& t = *CodedTabOf(tab);
    db::Connection& conn = ProjectConnection();
    const QString table = QString::fromLatin1(t.table);
    const QString codeField = QString::fromLatin1(t.codeField);
    QStringList fields;
    for (const ListColumn& column : t.columns)
        fields << QString::fromLatin1(column.field);
    QStringList written;
    for (long i = 1; i <= rows; ++i) {
        const QString code = CodeOf(tab, i);
        if (!IsTestCode(code, t.letter))
            throw std::invalid_argument(
                QStringLiteral("%1번째 시험코드가 이 시추공의 코드가 아닙니다: '%2'").arg(i).arg(code).toStdString());
        // Two rows under one code would write one test over the other.
        if (written.contains(code))
            throw std::invalid_argument(
                QStringLiteral("%1번째 시험코드가 중복되었습니다: '%2'").arg(i).arg(code).toStdString());
        written << code;
    }
    // The tests deleted or cut off go first, then the others take the codes of their rows.
    RemoveTests(t, TestsRemovedBySave(t));
    RenumberStoredTests(t, rows);
    for (long i = 1; i <= rows; ++i) {
        const QString code = CodeOf(tab, i);
        std::vector<db::Value> values;
        for (std::size_t c = 0; c < t.columns.size(); ++c)
            values.push_back(StoredCell(t.columns[c], GetCellText(fpSpread(tab), static_cast<long>(c) + 2, i)));
        const QString image = PictureList(tab, false).value(i, QStringLiteral("0"));
        const QString local = PictureList(tab, true).value(i, QStringLiteral("0"));
        QString picture;
        if (image != QStringLiteral("0")) {
            // A water-pressure picture name that does not begin with the hole code gets the project code,
            // once: a name that has it already keeps it, so that it never grows with every save.
            const QString project = vb::Left(holeKey, 5);
            picture = tab == kWaterPressureGrid && !image.startsWith(holeKey) && !image.startsWith(project) ? project + image : image;
            if (!IsPlainPictureName(picture))
                throw std::invalid_argument(QStringLiteral("그림 파일 이름이 잘못되었습니다: '%1'").arg(picture).toStdString());
        }
        if (CountRows(conn, table + QStringLiteral(" where ") + codeField + QStringLiteral(" = ?"), {code}) > 0) {
            QStringList sets;
            for (const QString& field : fields)
                sets << field + QStringLiteral(" = ?");
            if (!picture.isEmpty()) {
                sets << QStringLiteral("GRAPH_IMAGE = ?");
                values.emplace_back(picture);
            } else if (Lines(tab).PictureRemoved(i, kGraphSlot) && !Lines(tab).Origin(i).isEmpty()) {
                sets << QStringLiteral("GRAPH_IMAGE = null");
            }
            if (local != QStringLiteral("0")) {
                sets << QStringLiteral("GRAPH_LOCAL = ?");
                values.emplace_back(local);
            }
            values.emplace_back(code);
            conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                             + QStringLiteral(" where ") + codeField + QStringLiteral(" = ?"),
                         values);
        } else {
            QStringList columns{QStringLiteral("HOLE_CODE"), codeField};
            columns << fields;
            values.insert(values.begin(), {db::Value(holeKey), db::Value(code)});
            if (!picture.isEmpty()) {
                columns << QStringLiteral("GRAPH_IMAGE") << QStringLiteral("GRAPH_LOCAL");
                values.emplace_back(picture);
                values.emplace_back(local);
            }
            conn.Execute(QStringLiteral("insert into ") + table + u'(' + columns.join(QStringLiteral(", "))
                             + QStringLiteral(") values(") + QStringList(columns.size(), QStringLiteral("?")).join(u',')
                             + u')',
                         values);
        }
    }
}

void frmLabInfo::SaveSubRowTexts(const SubRows& rows, const QString& code, bool replace, const std::vector<QStringList>& texts)

{
    db::Connection& conn = ProjectConnection();
    const QString table = QString::fromLatin1(rows.table);
    const QString codeField = QString::fromLatin1(rows.codeField);
    const QString where = QStringLiteral(" where ") + codeField + QStringLiteral(" = ?");
    if (replace && CountRows(conn, table + where, {code}) > 0)
        conn.Execute(QStringLiteral("delete from ") + table + where, code);
    QStringList fields;
    for (const ListColumn& column : rows.columns)
        fields << QString::fromLatin1(column.field);
    // The cells from column 1 on: the steps' fields begin in column 2, the readings' in column 1.
    const qsizetype first = rows.firstField;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const long i = static_cast<long>(k) + 1;
        std::vector<db::Value> values;
        for (std::size_t c = 0; c < rows.columns.size(); ++c)
            values.push_back(StoredCell(rows.columns[c], texts[k].value(first + static_cast<qsizetype>(c))));
        if (rows.grid == kReadingsGrid) {
            // One reading per time: a later row of the same time takes the place of the earlier one.
            const db::Value time = values.front();
            if (CountRows(conn, table + where + QStringLiteral(" and FIELDPER_SUB_TIME = ?"), {code, time}) > 0) {
                QStringList sets;
                for (const QString& field : fields)
                    sets << field + QStringLiteral(" = ?");
                values.emplace_back(code);
                values.push_back(time);
                conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                                 + where + QStringLiteral(" and FIELDPER_SUB_TIME = ?"),
                             values);
                continue;
            }
        } else {
            values.insert(values.begin(), db::Value(i));
        }
        QStringList columns{QStringLiteral("HOLE_CODE"), codeField};
        if (rows.grid == kStepsGrid)
            columns << QStringLiteral("WPTEST_ORDER");
        columns << fields;
        values.insert(values.begin(), {db::Value(vb::Left(code, 10)), db::Value(code)});
        conn.Execute(QStringLiteral("insert into ") + table + u'(' + columns.join(QStringLiteral(", ")) + QStringLiteral(") values(")
                         + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')',
                     values);
    }
}

bool frmLabInfo::ShownSubRowsPass(int sub) { return sub == kStepsGrid ? CheckWPTest() : CheckFieldPerSub(); }

namespace {

// Whether rows of a sub grid, as texts (a row's cells from column 1), pass the grid's check.
bool SubTextsPass(const ListTab& check, const std::vector<QStringList>& rows)
{
    for (const QStringList& row : rows)
        for (const CellTest& test : check.tests) {
            const QString text = row.value(static_cast<qsizetype>(test.column) - 1);
            const QString trimmed = vb::Trim(text);
            switch (test.fault) {
            case Fault::Empty:
                if (trimmed.isEmpty())
                    return false;
                break;
            case Fault::TooLong:
                if (vb::Len(trimmed) > test.limit)
                    return false;
                break;
            case Fault::NotNumeric:
                if (!text.isEmpty() && !vb::IsNumeric(text))
                    return false;
                break;
            }
        }
    return true;
}

}  // namespace

bool frmLabInfo::SubRowsPass(int subRowsTab)
{
    // Those of the tab saved, and any the save writes (changed on the page).
    const std::vector<int> saved = SubGridsSaved(subRowsTab);
    for (const int sub : {kStepsGrid, kReadingsGrid}) {
        if ((std::find(saved.begin(), saved.end(), sub) != saved.end() || SubRowsChanged(sub)) && !ShownSubRowsPass(sub))
            return false;
        if (!HeldSubRowsPass(sub))
            return false;
    }
    return true;
}

bool frmLabInfo::HeldSubRowsPass(int sub)
{
    // The rows held for tests not on show are written by the save as well: they pass the same check. The
    // test of rows that fail it comes on show, so that the check tells and marks what to mend there.
    const CodedTab& t = TestTabOf(sub);
    const ListTab& check = SubRowsOf(sub).check;
    QStringList failing;
    for (const auto& [key, texts] : Edits().HeldRows(sub))
        if (Lines(t.tab).LineOf(key) >= 1 && !SubTextsPass(check, texts))
            failing << key;
    if (failing.isEmpty())
        return true;
    const long line = Lines(t.tab).LineOf(failing.front());
    MarkTestShown(t.tab, line);
    CurSubCode_ = CodeOf(t.tab, line);
    return ShownSubRowsPass(sub);
}

std::vector<int> frmLabInfo::SubGridsSaved(int subRowsTab) const
{
    if (subRowsTab < 0)
        return {};
    std::vector<int> subs;
    for (const int grid : {subRowsTab, static_cast<int>(CurGrid_)}) {
        const int sub = SubRowsGridOf(grid);
        if (sub >= 0 && std::find(subs.begin(), subs.end(), sub) == subs.end())
            subs.push_back(sub);
    }
    return subs;
}

// --- entering a tab ----------------------------------------------------------------------------------------

void frmLabInfo::ShowFirstTest(int tab)
{
    const CodedTab& t = *CodedTabOf(tab);
    ImageSubDir_ = QString::fromLatin1(t.folder);
    if (t.subGrid >= 0)
        CurSubCode_ = CodeOf(tab, 1);
    ShowRowPicture(tab, 1);
    if (t.subGrid >= 0) {
        ShowSubRowsOf(tab, 1);
        ShowCell(SubRowsGrid(t.subGrid), 1, 1);
    }
}

// --- the procedures by name ------------------------------------------------------------------------------

void frmLabInfo::SettingPRESSURE() { LoadCodedTab(kWaterPressureGrid); }
bool frmLabInfo::CheckWaterPressure(short rows) { return CheckCodedTab(kWaterPressureGrid, rows); }
void frmLabInfo::SavePRESSURE(const QString& holeKey, short rows) { SaveCodedTab(kWaterPressureGrid, holeKey, rows); }
void frmLabInfo::SettingLEAK() { LoadCodedTab(kPermeabilityGrid); }
bool frmLabInfo::CheckFieldPermeability(short rows) { return CheckCodedTab(kPermeabilityGrid, rows); }
void frmLabInfo::SaveLEAK(const QString& holeKey, short rows) { SaveCodedTab(kPermeabilityGrid, holeKey, rows); }
void frmLabInfo::SettingJEAHA() { LoadCodedTab(kPressuremeterGrid); }
bool frmLabInfo::CheckPressureMeter(short rows) { return CheckCodedTab(kPressuremeterGrid, rows); }
void frmLabInfo::SaveJEAHA(const QString& holeKey, short rows) { SaveCodedTab(kPressuremeterGrid, holeKey, rows); }
QString frmLabInfo::SubRowsCode(int sub) const
{
    const int tab = TestTabOf(sub).tab;
    const PageEdits::Lines* lines = Edits().FindLines(tab);
    const long line = lines ? lines->LineOf(SubShown(sub).key) : 0;
    if (line < 1)
        return QString();
    const QString shown = TabGrid(tab).GetText(1, line);
    return shown.isEmpty() ? QString() : QStringLiteral("P0142") + shown;
}

void frmLabInfo::SettingPRESSURE_SUB(const QString& code)
{
    ShowSubRowsOf(kWaterPressureGrid, Lines(kWaterPressureGrid).LineOf(code));
}
void frmLabInfo::SavePRESSURE_SUB(const QString& code, bool replace)
{
    SaveSubRowTexts(PressureSteps(), code, replace, SubRowTexts(kStepsGrid));
}
void frmLabInfo::SettingLEAK_SUB(const QString& code)
{
    ShowSubRowsOf(kPermeabilityGrid, Lines(kPermeabilityGrid).LineOf(code));
}
void frmLabInfo::SaveLEAK_SUB(const QString& code, bool replace)
{
    SaveSubRowTexts(PermeabilityReadings(), code, replace, SubRowTexts(kReadingsGrid));
}

// --- after the save ----------------------------------------------------------------------------------------

void frmLabInfo::KeepForeignCutOffPictures(int tab)
{
    // The lines a count cut off go with the save, their tests removed, and with them the stored pictures
    // of those tests; a stored name that is not the test's own names another test's file, which stays.
    PageEdits::Lines& lines = Lines(tab);
    for (long r = TabGrid(tab).MaxRows() + 1; r <= LastKeptRow(tab); ++r)
        if (const PageEdits::Picture* picture = lines.PictureOf(r, kGraphSlot);
            picture && !picture->stored.startsWith(lines.OriginOfAny(r)))
            lines.DisownStoredPicture(r, kGraphSlot);
}

void frmLabInfo::SettleSavedPage()
{
    const MovingCell moving(*this);
    // The line of each test list whose steps or readings are on show, before the lines take their codes.
    std::array<long, 2> shownLine{};
    for (const int sub : {kStepsGrid, kReadingsGrid})
        shownLine[SubRowsOf(sub).slot] = Lines(TestTabOf(sub).tab).LineOf(SubShown(sub).key);
    // Every line shows its stored row now, with its picture; nothing is cut off or held. The pictures of
    // the lines gone wait for the picture files of the save (PageEdits::StoreFiles).
    for (int t = 0; t <= kLastTabGrid; ++t) {
        const long rows = TabGrid(t).MaxRows();
        if (CodedTabOf(t))
            KeepForeignCutOffPictures(t);
        QStringList stored;
        for (long r = 1; r <= rows; ++r)
            stored << (CodedTabOf(t) ? CodeOf(t, r) : QString::number(r));
        Lines(t).Saved(stored);
    }
    for (const int sub : {kStepsGrid, kReadingsGrid}) {
        const CodedTab& t = TestTabOf(sub);
        Edits().HeldRows(sub).clear();
        Lines(sub).Saved(QStringList(static_cast<qsizetype>(SubRowsGrid(sub).MaxRows()), QString()));
        const long line = shownLine[SubRowsOf(sub).slot];
        if (line >= 1) {
            SubShown(sub) = SubGridShown{Lines(t.tab).Key(line), Values(sub, SubRowTexts(sub)), false};
            if (CurSubCode_.size() == 13 && CurSubCode_[10] == t.letter)
                CurSubCode_ = CodeOf(t.tab, line);
        } else if (!SubShown(sub).key.isEmpty()) {
            // The rows of a test the save removed belong to no test any more.
            SubShown(sub) = SubGridShown{};
            ClearSpreadText(SubRowsGrid(sub));
            Lines(sub).Load({});
            SetGrid(static_cast<short>(sub), 0);
            if (CurSubCode_.size() == 13 && CurSubCode_[10] == t.letter)
                CurSubCode_.clear();
        }
    }
}
