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

}  // namespace

QStringList& frmLabInfo::ImageList(int index)
{
    return index == 4 ? PressureImage_ : index == 5 ? LeakImage_ : JeahaImage_;
}

QStringList& frmLabInfo::LocalList(int index)
{
    return index == 4 ? PressureLocal_ : index == 5 ? LeakLocal_ : JeahaLocal_;
}

QString frmLabInfo::CodeOf(int index, long row) const { return kProjectCode + GetCellText(fpSpread(index), 1, row); }

bool frmLabInfo::IsTestCode(const QString& code, QChar letter) const
{
    return code.size() == 13 && !PageHole().isEmpty() && code.startsWith(PageHole()) && code[10] == letter
           && IsCountText(code.right(2));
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
        return;
    }
    if (CountValue(tab) != found)
        txtNum(tab).SetText(QString::number(found));
    CentreSheet(grid);

    QStringList& images = ImageList(tab);
    QStringList& locals = LocalList(tab);
    images = QStringList{QString()};
    locals = QStringList{QString()};
    db::Recordset rows = rs;
    for (long k = 1; k <= found && !rows.EOF_(); ++k, rows.MoveNext()) {
        const QString code = Field(rows, t.codeField, QString());
        SetCellText(grid, 1, k, vb::Mid(code, 6));
        if (tab == 5)
            SetCellText(grid, 0, k, code);
        for (long c = 2; c <= columns; ++c)
            SetCellText(grid, c, k, CellValue(rows, t.columns[static_cast<std::size_t>(c - 2)]));
        const QString image = Field(rows, "GRAPH_IMAGE", QStringLiteral("0"));
        const QString local = Field(rows, "GRAPH_LOCAL", QStringLiteral("0"));
        images << image;
        locals << local;
        if (gUseGraphImages)
            ShowPicture(QString::fromLatin1(t.folder), image == QStringLiteral("0") ? QString() : image);
        txtImageName.SetText(local == QStringLiteral("0") ? QString() : local);
    }
    if (t.subGrid >= 0) {
        const QString first = CodeOf(tab, 1);
        LoadSubRows(t.subGrid == 9 ? PressureSteps() : PermeabilityReadings(), first);
        CurSubCode_ = first;
    }
}

void frmLabInfo::LoadSubRows(const SubRows& rows, const QString& code)
{
    grid::SpreadGrid& grid = fpSpread(rows.grid);
    if (!loading_) {
        // The rows of that test are on show already, as typed.
        if (code == SubGridCode(rows.grid) && IsTestCode(code, rows.grid == 9 ? u'W' : u'E'))
            return;
        // What the grid showed stays the page's until its save: the rows of another test take its place.
        HoldShownSubRows(rows.grid);
    }
    SubGridCode(rows.grid) = code;
    ClearSpreadText(grid);
    ForgetCutRows(rows.grid);
    auto& held = HeldSubRows(rows.grid);
    if (const auto it = held.find(code); it != held.end()) {
        const std::vector<QStringList> texts = it->second;
        held.erase(it);
        SubRowsAdded(rows.grid) = true;  // the rows shown are not the stored ones
        SetGrid(static_cast<short>(rows.grid), static_cast<long>(texts.size()));
        for (std::size_t r = 0; r < texts.size(); ++r)
            for (qsizetype c = 0; c < texts[r].size(); ++c)
                SetCellText(grid, static_cast<long>(c) + 1, static_cast<long>(r) + 1, texts[r][c]);
        return;
    }
    SubRowsAdded(rows.grid) = false;
    const QString order = rows.grid == 9 ? QStringLiteral("WPTEST_ORDER") : QStringLiteral("FIELDPER_SUB_TIME");
    const db::Recordset rs = ProjectConnection().Execute(QStringLiteral("select * from %1 where %2 = ? order by %3, rowid")
                                                             .arg(QString::fromLatin1(rows.table),
                                                                  QString::fromLatin1(rows.codeField), order),
                                                         code);
    const long found = rs.RecordCount();
    SetGrid(static_cast<short>(rows.grid), found);
    const long first = rows.grid == 9 ? 2 : 1;
    db::Recordset records = rs;
    for (long k = 1; k <= found && !records.EOF_(); ++k, records.MoveNext()) {
        if (rows.grid == 9)
            SetCellText(grid, 1, k, vb::Mid(code, 6));
        for (std::size_t c = 0; c < rows.columns.size(); ++c)
            SetCellText(grid, first + static_cast<long>(c), k, CellValue(records, rows.columns[c]));
    }
}

std::vector<QStringList> frmLabInfo::SubRowTexts(int sub) const
{
    grid::SpreadGrid& grid = fpSpread(sub);
    std::vector<QStringList> texts;
    for (long r = 1; r <= grid.MaxRows(); ++r) {
        QStringList cells;
        for (long c = 1; c <= grid.MaxCols(); ++c)
            cells << GetCellText(grid, c, r);
        texts.push_back(cells);
    }
    return texts;
}

void frmLabInfo::HoldShownSubRows(int sub)
{
    const QString& code = SubGridCode(sub);
    if (IsTestCode(code, sub == 9 ? u'W' : u'E'))
        HeldSubRows(sub)[code] = SubRowTexts(sub);
}

bool frmLabInfo::TestStored(int sub, const QString& code) const
{
    const CodedTab& tab = sub == 9 ? WaterPressureTab() : PermeabilityTab();
    return CountRows(ProjectConnection(),
                     QString::fromLatin1(tab.table) + QStringLiteral(" where ") + QString::fromLatin1(tab.codeField)
                         + QStringLiteral(" = ?"),
                     {code})
           > 0;
}

QStringList frmLabInfo::StoreSubRowsOf(int sub, bool shown)
{
    const SubRows& rows = sub == 9 ? PressureSteps() : PermeabilityReadings();
    QStringList written;
    // Only under a stored test: rows of a test that is not stored (not saved with this save, or
    // removed by it) are never written.
    for (const auto& [code, texts] : HeldSubRows(sub)) {
        if (texts.empty() || !TestStored(sub, code))
            continue;
        SaveSubRowTexts(rows, code, true, texts);
        written << code;
    }
    const QString& code = SubGridCode(sub);
    if (shown && StoresSubRows(sub, code) && TestStored(sub, code)) {
        SaveSubRows(rows, code, true);
        written << code;
    }
    return written;
}

// --- checks --------------------------------------------------------------------------------------------

bool frmLabInfo::CheckCodedTab(int tab, short rows)
{
    if (!CheckListTab(CodedTabOf(tab)->check, rows))
        return false;
    return tab != 4 || CheckWPTest();
}

bool frmLabInfo::CheckWPTest()
{
    return CheckListTab(PressureSteps().check, static_cast<short>(fpSpread(9).MaxRows()));
}

bool frmLabInfo::CheckFieldPerSub()
{
    return CheckListTab(PermeabilityReadings().check, static_cast<short>(fpSpread(10).MaxRows()));
}

// --- savers --------------------------------------------------------------------------------------------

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
        std::vector<db::Value> values;
        for (std::size_t c = 0; c < t.columns.size(); ++c)
            values.push_back(StoredCell(t.columns[c], GetCellText(fpSpread(tab), static_cast<long>(c) + 2, i)));
        const QString image = PictureEntry(ImageList(tab), i);
        const QString local = PictureEntry(LocalList(tab), i);
        QString picture;
        if (image != QStringLiteral("0")) {
            // A water-pressure picture name that does not begin with the hole code gets the project code.
            picture = tab == 4 && !image.startsWith(holeKey) ? vb::Left(holeKey, 5) + image : image;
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
    RemoveTestsAbove(t, holeKey, rows);
}

void frmLabInfo::RemoveTestsAbove(const CodedTab& t, const QString& holeKey, short rows)
{
    db::Connection& conn = ProjectConnection();
    const QString table = QString::fromLatin1(t.table);
    const QString codeField = QString::fromLatin1(t.codeField);
    const QString folder = PictureFolder(QString::fromLatin1(t.folder));
    // A test the grid still shows (its code kept from a gap in the numbers) is never removed.
    QStringList shown;
    for (long i = 1; i <= rows; ++i)
        shown << CodeOf(t.tab, i);
    auto doomed = [&](const QString& code) {
        return IsTestCode(code, t.letter) && code.startsWith(holeKey) && code.right(2).toLong() > rows
               && !shown.contains(code);
    };
    // A picture goes with its test only when its name is the test's own.
    auto deleteLater = [&](const QString& code, const QString& name) {
        if (IsPlainPictureName(name) && name.startsWith(code))
            pendingDeletes_ << folder + u'/' + name;
    };
    for (db::Recordset rs = conn.Execute(QStringLiteral("select %1, GRAPH_IMAGE from %2 where HOLE_CODE = ?").arg(codeField, table),
                                         holeKey);
         !rs.EOF_(); rs.MoveNext()) {
        const QString code = Field(rs, t.codeField, QString());
        if (!doomed(code))
            continue;
        conn.Execute(QStringLiteral("delete from %1 where %2 = ?").arg(table, codeField), code);
        removedTests_ << code;
        if (t.subGrid >= 0) {
            const SubRows& sub = t.subGrid == 9 ? PressureSteps() : PermeabilityReadings();
            conn.Execute(QStringLiteral("delete from %1 where %2 = ?")
                             .arg(QString::fromLatin1(sub.table), QString::fromLatin1(sub.codeField)),
                         code);
        }
        deleteLater(code, Field(rs, "GRAPH_IMAGE", QString()));
    }
    // Pictures picked for rows that were cut off and never stored.
    const QStringList& images = ImageList(t.tab);
    for (long k = rows + 1; k < images.size(); ++k) {
        const QString code = holeKey + t.letter + vb::Format(static_cast<double>(k), QStringLiteral("00"));
        if (doomed(code))
            deleteLater(code, PictureEntry(images, k));
    }
}

void frmLabInfo::SaveSubRows(const SubRows& rows, const QString& code, bool replace)
{
    SaveSubRowTexts(rows, code, replace, SubRowTexts(rows.grid));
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
    const qsizetype first = rows.grid == 9 ? 1 : 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const long i = static_cast<long>(k) + 1;
        std::vector<db::Value> values;
        for (std::size_t c = 0; c < rows.columns.size(); ++c)
            values.push_back(StoredCell(rows.columns[c], texts[k].value(first + static_cast<qsizetype>(c))));
        if (rows.grid == 10) {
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
        if (rows.grid == 9)
            columns << QStringLiteral("WPTEST_ORDER");
        columns << fields;
        values.insert(values.begin(), {db::Value(vb::Left(code, 10)), db::Value(code)});
        conn.Execute(QStringLiteral("insert into ") + table + u'(' + columns.join(QStringLiteral(", ")) + QStringLiteral(") values(")
                         + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')',
                     values);
    }
}

bool frmLabInfo::ShownSubRowsPass(int sub) { return sub == 9 ? CheckWPTest() : CheckFieldPerSub(); }

bool frmLabInfo::StoresSubRows(int sub, const QString& code) const
{
    return fpSpread(sub).MaxRows() > 0 && IsTestCode(code, sub == 9 ? u'W' : u'E');
}

bool frmLabInfo::SubRowsPass(int subRowsTab)
{
    for (const int sub : SubGridsSaved(subRowsTab))
        if (!ShownSubRowsPass(sub))
            return false;
    return true;
}

std::vector<int> frmLabInfo::SubGridsSaved(int subRowsTab) const
{
    if (subRowsTab < 0)
        return {};
    std::vector<int> subs;
    for (const int grid : {subRowsTab, static_cast<int>(CurGrid_)}) {
        const int sub = grid == 4 || grid == 9 ? 9 : grid == 5 || grid == 10 ? 10 : -1;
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
    if (ImageList(tab).size() > 1 && LocalList(tab).size() > 1) {
        txtImageName.SetText(QString());
        Picture_Load(QString());
        txtImageName.SetText(PictureEntry(LocalList(tab), 1));
        Picture_Load(PictureEntry(ImageList(tab), 1));
    }
    if (t.subGrid >= 0) {
        LoadSubRows(t.subGrid == 9 ? PressureSteps() : PermeabilityReadings(), CurSubCode_);
        SetActiveCell(fpSpread(t.subGrid), 1, 1);
    }
}

// --- the procedures by name ------------------------------------------------------------------------------

void frmLabInfo::SettingPRESSURE() { LoadCodedTab(4); }
bool frmLabInfo::CheckWaterPressure(short rows) { return CheckCodedTab(4, rows); }
void frmLabInfo::SavePRESSURE(const QString& holeKey, short rows) { SaveCodedTab(4, holeKey, rows); }
void frmLabInfo::SettingLEAK() { LoadCodedTab(5); }
bool frmLabInfo::CheckFieldPermeability(short rows) { return CheckCodedTab(5, rows); }
void frmLabInfo::SaveLEAK(const QString& holeKey, short rows) { SaveCodedTab(5, holeKey, rows); }
void frmLabInfo::SettingJEAHA() { LoadCodedTab(6); }
bool frmLabInfo::CheckPressureMeter(short rows) { return CheckCodedTab(6, rows); }
void frmLabInfo::SaveJEAHA(const QString& holeKey, short rows) { SaveCodedTab(6, holeKey, rows); }
void frmLabInfo::SettingPRESSURE_SUB(const QString& code) { LoadSubRows(PressureSteps(), code); }
void frmLabInfo::SavePRESSURE_SUB(const QString& code, bool replace) { SaveSubRows(PressureSteps(), code, replace); }
void frmLabInfo::SettingLEAK_SUB(const QString& code) { LoadSubRows(PermeabilityReadings(), code); }
void frmLabInfo::SaveLEAK_SUB(const QString& code, bool replace) { SaveSubRows(PermeabilityReadings(), code, replace); }
