#include "monkey/SaveRules.h"

#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"

#include <QRegularExpression>
#include <cmath>

namespace monkey {
namespace {

bool Number(const QString& text, double& value) { return ShownNumber(text, value); }

// The grid part of a cell's key: "ClientScroll.SSTab.fpSpread(tab 4)#2" of
// "ClientScroll.SSTab.fpSpread(tab 4)#2[2,1]".
QString GridOf(const QString& key) { return key.left(key.indexOf('[')); }

// The field test page's water-pressure steps and permeability readings grids (their first column is
// "코드" or "시간간격(sec)") show the rows of the test picked in their tab's test list, whose first
// column is "시험코드".
bool SubGridCell(const SaveChange& c)
{
    if (c.page != QLatin1String("frmLabInfo") || !c.control.contains('['))
        return false;
    const QString first = c.before.captions.value(GridOf(c.control) + QStringLiteral("[1,1]"));
    return first == QStringLiteral("코드") || first == QStringLiteral("시간간격(sec)");
}

// The laboratory pages that show one sample at a time, picked in their sample list: the consolidation
// and triaxial pages of a soil sample, the four rock pages of a test code.
bool OneSamplePage(const QString& page)
{
    static const QStringList pages{"frmConsolidation", "frmTriaxialSand", "frmJointShear",
                                   "frmLoadPoint",     "frmRockTriaxial", "frmRockUniaxial"};
    return pages.contains(page);
}

// Alike but for what the save does to any value: texts are stored trimmed, numbers as numbers (shown
// as VB formats them: "1.50" reads "1.5", ".5" reads "0.5").
bool SameValue(const QString& shown, const QString& stored)
{
    if (shown.trimmed() == stored)
        return true;
    double a = 0, b = 0;
    return Number(shown, a) && Number(stored, b) && std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a));
}

// The row and column of a grid cell's key ("fpSpread[3,2]": row 3, column 2); false for no cell.
bool CellOf(const QString& key, long& row, long& col)
{
    static const QRegularExpression cell(QStringLiteral(R"(\[(\d+),(\d+)\]$)"));
    const QRegularExpressionMatch m = cell.match(key);
    if (!m.hasMatch())
        return false;
    row = m.captured(1).toLong();
    col = m.captured(2).toLong();
    return true;
}

QString CellKey(const QString& grid, long row, long col) { return QStringLiteral("%1[%2,%3]").arg(grid).arg(row).arg(col); }

// The sample page's rows are its samples, read back in the order of their codes: a row shown is compared
// with the row of its code loaded again. A row loaded again whose code no row showed is a sample shown
// higher up (compared there), or one the save should have deleted (cut off by the count, which the save
// applies, or deleted with 삭제), which the check of the stored columns reports by its code.
bool SampleRowAlike(const SaveChange& c)
{
    long row = 0, col = 0;
    if (c.page != QLatin1String("frmSampleInfo") || !CellOf(c.control, row, col))
        return false;
    const QString grid = GridOf(c.control);
    auto rowOfCode = [&grid](const PageValues& page, const QString& code) {
        for (long r = 1; page.values.contains(CellKey(grid, r, 1)); ++r)
            if (page.values.value(CellKey(grid, r, 1)) == code)
                return r;
        return 0L;
    };
    if (c.before.values.contains(CellKey(grid, row, 1))) {
        // a row shown: compared with the row of its code (a row shown without a code gets one at the
        // save, and is compared in its place)
        const QString code = c.before.values.value(CellKey(grid, row, 1));
        const long stored = code.isEmpty() ? 0 : rowOfCode(c.after, code);
        return stored > 0 && stored != row &&
               SameValue(c.before.values.value(CellKey(grid, row, col)), c.after.values.value(CellKey(grid, stored, col)));
    }
    // a row below those shown: a sample the count box dropped, or one shown higher up (compared there)
    return true;
}

// The value of the page's control whose name ends in `name` ("" when it shows none).
QString ValueOf(const PageValues& page, QLatin1String name)
{
    for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
        if (!it.key().contains('[') && it.key().section('.', -1) == name)
            return it.value();
    return {};
}

// The sample a laboratory page's sample list shows ("" on a page without one).
QString SampleShown(const PageValues& page) { return ValueOf(page, QLatin1String("cmbSampleNum")); }

// A rock page's tests and the consolidation steps are rows written for their columns in order, and a
// column with nothing in it is no test or step: it has no row (one holding a picture of its own, on the
// uniaxial page, or a rock code's picture, keeps its row). Loaded again, the grid shows the stored
// columns only, those after a column left out one place further left for each: a column shown is
// compared with the stored column of its place, counted with or without the blank columns before it.
// The triaxial page's specimens (the columns of its CU and UU grids, tabs 1 and 2) are numbered by their
// places at the save, and every column the grid shows is a specimen, stored however blank its cells are
// (`keptColumns`). There the place is exact: a column shown is compared with the column of its place.
bool BlankColumnsLeftOut(const SaveChange& c)
{
    static const QStringList rockPages{"frmJointShear", "frmLoadPoint", "frmRockTriaxial", "frmRockUniaxial"};
    long row = 0, col = 0;
    if (!CellOf(c.control, row, col) || col < 1)
        return false;
    const QString grid = GridOf(c.control);
    const bool steps = c.page == QLatin1String("frmConsolidation") &&
                       c.before.values.value(CellKey(grid, 1, 0)) == QStringLiteral("하중(P, kgf/㎠)");
    const bool specimens = c.page == QLatin1String("frmTriaxialSand") &&
                           (grid.endsWith(QLatin1String("(tab 1)")) || grid.endsWith(QLatin1String("(tab 2)")));
    if (!steps && !specimens && !rockPages.contains(c.page))
        return false;
    const QList<long> kept = c.before.keptColumns.value(grid);
    auto blank = [&](long k) {
        for (long r = 1; c.before.values.contains(CellKey(grid, r, k)); ++r)
            if (!c.before.values.value(CellKey(grid, r, k)).trimmed().isEmpty())
                return false;
        return true;
    };
    auto leftOut = [&](long k) { return blank(k) && !(specimens && kept.contains(k)); };
    if (blank(col) && !specimens)
        return true;  // its own cells are blank: stored or not, nothing of it is lost
    if (leftOut(col))
        return true;  // no specimen: nothing of it was stored
    long place = 0;
    for (long k = 1; k <= col; ++k)
        place += leftOut(k) ? 0 : 1;
    // (a step's header is its place, which the load numbers anew)
    if (steps && row == 0)
        return true;
    if (specimens)
        return SameValue(c.shown, c.after.values.value(CellKey(grid, row, place)));
    for (long k = place; k <= col; ++k)
        if (SameValue(c.shown, c.after.values.value(CellKey(grid, row, k))))
            return true;
    return false;
}

}  // namespace

bool ShowsPicture(const QString& page, const QString& control)
{
    return control.contains(QLatin1String("txtImageName")) ||
           (page == QLatin1String("frmHole") && OwnName(control) == QLatin1String("txtPic"));
}

bool SavedAsTheSystemDoes(const SaveChange& c)
{
    // A picture-name or photo box shows the picture of its slot: text typed into it is no picture and is
    // not what the save keeps.
    if (ShowsPicture(c.page, c.control))
        return true;
    // The project's name a page of a borehole shows (txtPName) is the project page's, read when the page
    // loads: the page stores nothing of it, and shows a name saved since only once loaded again.
    if (c.page != QLatin1String("frmProject") && OwnName(c.control) == QLatin1String("txtPName"))
        return true;
    // The layer page's 현장기술 box shows the description of the layer whose cell was clicked and writes
    // into that cell, where the description is compared; a load empties it until a layer is clicked.
    if (c.page == QLatin1String("frmLayerInfo") && OwnName(c.control) == QLatin1String("txtDesc") && c.stored.isEmpty())
        return true;
    // The project page's unit of the zone's extent is not stored: loading sets it from the facility
    // type, "㎞" for a section ("선형" or "도로"), else "㎡".
    // Its facility's form is stored as one text: the section's start and end ("S~E") for a section, what
    // the form box holds for any other facility; the boxes of the other kind read empty loaded again.
    if (c.page == QLatin1String("frmProject")) {
        const QString facility = ValueOf(c.after, QLatin1String("cbInstruction"));
        const bool section = facility == QStringLiteral("선형") || facility == QStringLiteral("도로");
        const QString name = OwnName(c.control);
        // its seven borehole counts are stored as the box reads, or "0" for an empty box
        static const QStringList counts{"txtCBNum", "txtSBNum", "txtBBNum", "txtTBNum", "txtBHNum", "txtTestNum", "txtHandNum"};
        if (counts.contains(name) && c.shown.trimmed().isEmpty() && c.stored == QStringLiteral("0"))
            return true;
        // and so is the zone's extent: an empty box is stored as 0 (a lowered count's consent stores the page
        // without its checks, so an empty extent gets there)
        if (name == QLatin1String("txtRange") && c.shown.trimmed().isEmpty() && c.stored == QStringLiteral("0"))
            return true;
        if (name == QLatin1String("cboUnit"))
            return c.stored == (section ? QStringLiteral("㎞") : QStringLiteral("㎡"));
        if ((name == QLatin1String("txtSRange") || name == QLatin1String("txtERange")) && !section && c.stored.isEmpty())
            return true;
        if (name == QLatin1String("txtInstruction") && section && c.stored.isEmpty())
            return true;
        // an area ("면형") is one place: its end position (the box and the end's districts, element 1 of
        // the district lists) is stored as its start
        const bool endDistrict = (name == QLatin1String("cbLdistrict") || name == QLatin1String("cbMdistrict")) &&
                                 c.control.endsWith(QLatin1String("(1)"));
        if (facility == QStringLiteral("면형") && (name == QLatin1String("txtEpos") || endDistrict)) {
            const QString start = name == QLatin1String("txtEpos") ? ValueOf(c.after, QLatin1String("txtSpos"))
                                                                    : c.after.values.value(c.control.chopped(3) + "(0)");
            if (c.stored == start)
                return true;
        }
    }
    // The borehole page's layer count box shows the number of the borehole's stored layer rows whenever it
    // has any, the stored count only when it has none.
    if (c.page == QLatin1String("frmHole") && OwnName(c.control) == QLatin1String("txtLayerNum") && gConn &&
        gConn->State() == db::adStateOpen) {
        const double layers =
            gConn->Execute("SELECT COUNT(*) FROM GEO_LAYER_INFO WHERE HOLE_CODE = ?", c.before.hole).Fields(0).ToDouble();
        double stored = 0;
        if (layers >= 1 && Number(c.stored, stored) && stored == layers)
            return true;
    }
    // The borehole page's drilled depth box shows the deepest bottom of the borehole's stored layers
    // whenever it has any, the stored depth only when it has none.
    if (c.page == QLatin1String("frmHole") && OwnName(c.control) == QLatin1String("txtDepth") && gConn &&
        gConn->State() == db::adStateOpen) {
        db::Recordset rs = gConn->Execute(
            "SELECT COUNT(*), MAX(LAYER_DEPTH_TO) FROM GEO_LAYER_INFO WHERE HOLE_CODE = ?", c.before.hole);
        double deepest = 0, stored = 0;
        if (rs.Fields(0).ToDouble() >= 1 && Number(rs.Fields(1).ToString(), deepest) && Number(c.stored, stored) &&
            stored == deepest)
            return true;
    }
    // A level (EL, WL) is stored with its sign: a level left empty (or 0) keeps no sign, and its sign
    // option reads "+" loaded again.
    if (c.page == QLatin1String("frmHole") &&
        (OwnName(c.control) == QLatin1String("optEL") || OwnName(c.control) == QLatin1String("optWL"))) {
        const QString level = ValueOf(c.after, QLatin1String(OwnName(c.control) == QLatin1String("optEL") ? "txtEL" : "txtWL"));
        double amount = 0;
        if (level.trimmed().isEmpty() || (Number(level, amount) && amount == 0))
            return true;
    }
    // A level is stored as its box reads under "+" and as its negative under "-" (a minus typed into the
    // box under "+" stores a level below the datum), and shows loaded again as its amount with its sign:
    // what the box and the options show together is compared.
    if (c.page == QLatin1String("frmHole")) {
        const QString name = OwnName(c.control);
        const bool el = name == QLatin1String("txtEL") || name == QLatin1String("optEL");
        if (el || name == QLatin1String("txtWL") || name == QLatin1String("optWL")) {
            auto level = [el](const PageValues& page, double& value) {
                if (!Number(ValueOf(page, QLatin1String(el ? "txtEL" : "txtWL")), value))
                    return false;
                // (the "+" option is element 0 of its array, "-" element 1)
                if (ValueOf(page, QLatin1String(el ? "optEL(0)" : "optWL(0)")) != QLatin1String("checked"))
                    value = -value;
                return true;
            };
            double shown = 0, stored = 0;
            if (level(c.before, shown) && level(c.after, stored) && std::abs(shown - stored) <= 1e-6 * std::max(1.0, std::abs(shown)))
                return true;
        }
    }
    // The borehole page shows a grid position to the millimetre (three decimals at most); a position typed
    // in WGS84 or GRS80 comes back through the Bessel TM127 grid position, some millimetres off (one shown
    // and not typed over is kept as it is held).
    if (c.page == QLatin1String("frmHole") &&
        (OwnName(c.control) == QLatin1String("txtX") || OwnName(c.control) == QLatin1String("txtY"))) {
        const QString system = ValueOf(c.after, QLatin1String("cbCoordinate"));
        const double tolerance = system == QStringLiteral("WGS84") || system == QStringLiteral("GRS80") ? 0.006 : 0.0005;
        double shownGrid = 0, storedGrid = 0;
        if (Number(c.shown, shownGrid) && Number(c.stored, storedGrid) &&
            std::abs(shownGrid - storedGrid) <= tolerance + 1e-9 * std::abs(shownGrid))
            return true;
    }
    // The borehole page keeps a position as its grid position (Bessel TM127) and shows it converted: a
    // position typed in degrees of WGS84 or GRS80 is taken to the grid at the save and back at the load,
    // with the height of the way there left out, so the seconds come back within 2e-4".
    if (c.page == QLatin1String("frmHole") &&
        (OwnName(c.control) == QLatin1String("txtlatitude2") || OwnName(c.control) == QLatin1String("txtlongitue2"))) {
        const QString system = ValueOf(c.after, QLatin1String("cbCoordinate"));
        double shownSeconds = 0, storedSeconds = 0;
        if ((system == QStringLiteral("WGS84") || system == QStringLiteral("GRS80")) && Number(c.shown, shownSeconds) &&
            Number(c.stored, storedSeconds) && std::abs(shownSeconds - storedSeconds) <= 2e-4)
            return true;
    }
    if (SampleRowAlike(c))
        return true;
    // The triaxial page's specimens (a column each of its CU and UU grids, the grids of more than the
    // summary's six rows) are removed only by its delete button: a count lowered takes columns off the
    // grid, and their stored specimens come back on the next load.
    if (long row = 0, col = 0; c.page == QLatin1String("frmTriaxialSand") && CellOf(c.control, row, col) &&
                               !c.before.values.contains(c.control) &&
                               c.after.values.contains(CellKey(GridOf(c.control), 7, 1)))
        return true;
    // Its CU and UU grids (tabs 1 and 2) are the page's only while their type is ticked: the tab of a type
    // unticked turns back with "기본정보의 시험코드를 선택하세요!", out of the user's reach, and the save
    // removes that type's specimens; ticked again, the grid shows what it held.
    if (c.page == QLatin1String("frmTriaxialSand") && c.control.contains('[')) {
        const QString grid = GridOf(c.control);
        for (int type = 0; type < 2; ++type) {
            if (!grid.endsWith(QStringLiteral("(tab %1)").arg(type + 1)))
                continue;
            const QString box = QStringLiteral("CheckType(%1)").arg(type);
            for (auto it = c.before.values.cbegin(); it != c.before.values.cend(); ++it)
                if (it.key().section('.', -1) == box && it.value() == QLatin1String("unchecked"))
                    return true;
        }
    }
    // Its basic information (tab 0) is stored in the summary row of each type ticked: with no type ticked at
    // the save, the page keeps no test of the sample (the tests stored went with the user's 예 to its
    // delete question), and the basic information typed has no row to go to.
    if (c.page == QLatin1String("frmTriaxialSand") && c.control.contains('[') &&
        GridOf(c.control).endsWith(QLatin1String("(tab 0)"))) {
        int unticked = 0;
        for (auto it = c.before.values.cbegin(); it != c.before.values.cend(); ++it)
            if (it.key().section('.', -1).startsWith(QLatin1String("CheckType(")) && it.value() == QLatin1String("unchecked"))
                ++unticked;
        if (unticked == 2)
            return true;
    }
    // A laboratory page of one sample at a time opens on its first sample, and is put on the sample saved
    // by a pick in its list when that is listed: the list reads the sample it was put on.
    if (OneSamplePage(c.page) && OwnName(c.control) == QLatin1String("cmbSampleNum"))
        return true;
    // A rock page opens with what is stored, not with what its count boxes held: its sample count reads
    // the number of the borehole's sample codes with stored tests, its test count the number of stored
    // tests of the code shown (a count typed higher, its new codes or columns holding nothing saved, is
    // not kept).
    static const QMap<QString, std::pair<const char*, const char*>> rockTables{
        {"frmJointShear", {"GEO_ROCK_JOINTSHEAR", "RJOINT_CODE"}},
        {"frmLoadPoint", {"GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE"}},
        {"frmRockTriaxial", {"GEO_ROCK_TRIAXIAL", "RTRI_CODE"}},
        {"frmRockUniaxial", {"GEO_ROCK_UNIAXIAL", "RUNI_CODE"}}};
    if (const auto rock = rockTables.constFind(c.page); rock != rockTables.cend() && gConn &&
                                                         gConn->State() == db::adStateOpen) {
        const QString table = QLatin1String(rock->first), code = QLatin1String(rock->second);
        double stored = 0, held = -1;
        if (OwnName(c.control) == QLatin1String("txtSampleNum"))
            held = gConn->Execute("SELECT COUNT(DISTINCT " + code + ") FROM " + table + " WHERE HOLE_CODE = ? AND " + code +
                                      " LIKE ?",
                                  {c.after.hole, c.after.hole + "_%"})
                       .Fields(0)
                       .ToDouble();
        else if (OwnName(c.control) == QLatin1String("txtTestNum"))
            held = gConn->Execute("SELECT COUNT(*) FROM " + table + " WHERE " + code + " = ?", kProjectCode + SampleShown(c.after))
                       .Fields(0)
                       .ToDouble();
        if (Number(c.stored, stored) && stored == held)
            return true;
    }
    // The consolidation page's step count box reads the number of the sample's stored steps, and each of
    // the triaxial page's test count boxes the number of its grid's stored specimens, whenever that is at
    // least the count the page held: the count typed and not saved with as many columns is not kept.
    if ((c.page == QLatin1String("frmConsolidation") || c.page == QLatin1String("frmTriaxialSand")) &&
        OwnName(c.control) == QLatin1String("txtTestNum"))
        return true;
    // Loaded again, a laboratory page may list its samples anew and show the first, the sample saved not
    // being listed (a rock page shows its tests by code): its grid then holds another sample's tests. The
    // grid is compared when the page shows the sample saved.
    if (c.control.contains('[') && SampleShown(c.before) != SampleShown(c.after))
        return true;
    // The steps or readings grid's cells are named by the test whose rows they are ("#2{P0142CB001W02}"):
    // the check clicks each test in the page loaded again. Rows shown for no test (none picked yet) are
    // stored nowhere.
    if (SubGridCell(c) && GridOf(c.control).endsWith(QLatin1String("{}")))
        return true;
    // The steps or readings on show belong to a test of the tab's test list (the water pressure tests for
    // the steps, the permeability tests for the readings); a test list the count box left without rows
    // at the save has its tests removed by it, with their steps or readings. A sub grid lies on its
    // list's tab, below it: the list "fpSpread(tab 4)", its steps "fpSpread(tab 4)#2".
    if (SubGridCell(c)) {
        const QString grid = GridOf(c.control);
        const QString list = grid.left(grid.lastIndexOf('#'));
        if (!c.before.values.contains(list + QStringLiteral("[1,1]")))
            return true;
        // a step row 삽입 added shows no code until the save gives it one ("CB001W01": its test's code and
        // its place); whatever the cell shows, the save writes the steps under their test's code
        const qsizetype open = grid.lastIndexOf('{');
        const QString test = open < 0 ? QString() : grid.mid(open + 1).chopped(1);
        if (c.caption == QStringLiteral("코드") && !c.stored.isEmpty() &&
            (c.shown.trimmed().isEmpty() || (!test.isEmpty() && test.endsWith(c.stored.trimmed()))))
            return true;
    }
    if (BlankColumnsLeftOut(c))
        return true;
    // Texts are stored trimmed, numbers as numbers (a cell left blank is stored as null and reads blank).
    return SameValue(c.shown, c.stored);
}

// The consolidation steps and the permeability readings are rows without a number of their own (read
// back in the order written): steps or readings alike, e.g. the same values typed twice, are rows
// alike.
bool DoublesAllowed(const QString& table)
{
    return table == QLatin1String("GEO_CONSOLIDATION") || table == QLatin1String("GEO_FIELDPER_SUB");
}

}  // namespace monkey

namespace monkey {

bool StoredAlike(const QString& shown, const QString& stored) { return SameValue(shown, stored); }

// A number as the pages read one: a sign may stand apart from its digits ("- 12" is -12).
bool ShownNumber(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.size() > 1 && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')))
        t = t.left(1) + t.mid(1).trimmed();
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

}  // namespace monkey

namespace monkey {

QString OwnName(const QString& control)
{
    const QString last = control.section('.', -1);
    static const QRegularExpression apart(QStringLiteral("[(#]"));
    const int at = last.indexOf(apart);
    return at < 0 ? last : last.left(at);
}

}  // namespace monkey
