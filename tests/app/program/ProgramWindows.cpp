#include "ProgramWindows.h"

#include "app/entry/frmHole.h"
#include "app/entry/frmPFile.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "app/pagekit/Calendar.h"
#include "app/pagekit/ColorTable.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MainMDI.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "app/shell/frmProgramInfo.h"
#include "app/shell/frmTip.h"
#include "app/pagekit/frmUSCS.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

namespace {

// A value of its own for a column of a row that is no depth, code, name or count: the column's place
// in its table (`index` of `columns`) counted from the last, with the row number `n` (1, 2, 3) as its
// one decimal. No two such columns of a table share a value, nor two rows of a column, so a save that
// puts one column's value in another's place shows; and no depth (.0, .25, .5) equals one. The values
// fall from the first column to the last: a TCR stays above the RQD beside it, a sieve's percentage
// passing above the next one's, and none reaches 100 (a percentage's limit).
double ColumnValue(int index, int columns, int n) { return ((columns - index) * 10 + n) / 10.0; }

// A value for a column of a fixture row, from its name and type: the row number `n` (1, 2, 3) makes
// depths grow and codes differ; other numbers come from the column's place (ColumnValue).
db::Value FixtureValue(const QString& table, const QString& column, const QString& type, const QString& hole, int n,
                       int index, int columns)
{
    const QString c = column.toUpper();
    if (c == "HOLE_CODE")
        return hole;
    if (c == "PROJECT_CODE")
        return hole.left(5);
    // the codes, names and descriptions of the lengths users give them
    if (c == "SAMPLE_CODE")
        return hole + QStringList{"UD-12", "SPT-3", "NX-10"}.value(n - 1);
    // a field test's code: the hole code, the letter of its tab and its row number
    if (c == "WP_CODE" || c == "FIELDPER_CODE" || c == "FIELDPRES_CODE")
        return hole + (c == "WP_CODE" ? "W" : c == "FIELDPER_CODE" ? "E" : "D") + QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
    if (c == "LAYER_CODE")
        return hole + QStringLiteral("L%1").arg(n, 2, 10, QChar('0'));
    if (c == "SAMPLE_NUMBER")
        return QStringList{"UD-12", "SPT-3", "NX-10"}.value(n - 1);
    if (c == "LAYER_SOIL_COLOR")
        return QStringList{"암갈색", "황갈색", "회색"}.value(n - 1);
    if (c == "LAYER_SCIENCE_NAME")
        return QStringList{"SM", "ML", "GW"}.value(n - 1);
    if (c == "LAYER_ENG_NAME")   // 매립토층, 풍화토층, 풍화암층: the longest names of the list
        return QStringList{"10", "5", "4"}.value(n - 1);
    if (c == "LAYER_DESC")
        return QStringLiteral("갈색 자갈 섞인 실트질 모래, 습윤, 느슨함, 자갈 최대 5㎝");
    if (c == "TRI_TYPEOFTEST")
        return QStringLiteral("CU");
    if (c == "SAMPLE_SHAPE")
        return QStringList{"UD", "SPT", "NX"}.value(n - 1);
    if (type.startsWith("INT"))
        return c.endsWith("NUM") ? 3 : n;
    if (type.startsWith("REAL")) {
        // depths: 0-3, 3-7.5, 7.5-12 ...; the standard penetration's depth of driving (관입깊이) is none
        if (c.contains("FROM") || c.contains("START"))
            return QList<double>{0.0, 3.0, 7.5}.value(n - 1);
        if (c.contains("TO") || c.contains("END"))
            return QList<double>{3.0, 7.5, 12.25}.value(n - 1);
        if (c.contains("DEPTH") && c != "SPT_DEPTH")
            return QList<double>{1.5, 4.5, 9.0}.value(n - 1);
        return ColumnValue(index, columns, n);
    }
    if (c.contains("DATE"))
        return QStringLiteral("2007-05-%1").arg(10 + n);
    Q_UNUSED(table);
    // a test's code and a picture's name as before; any other text (a wave velocity, a pressure, a
    // remark) the number of its column
    if (c.endsWith("_CODE") || c.startsWith("GRAPH_"))
        return QStringLiteral("%1").arg(10.5 * n);
    return QString::number(ColumnValue(index, columns, n));
}

QString PageName(int number) { return TestPageName(number); }

// Opens a data page as the tree or the page order does and gives its window.
ProgramWindow DataPageWindow(const QString& name, std::function<void()> show)
{
    return {name,
            [name, show] {
                show();
                QApplication::processEvents();
                forms::Form* page = LoadedDataPage(name);
                return page ? &page->Outer() : nullptr;
            },
            [] { HideDataForms(); }};
}

template <class F>
ProgramWindow DialogWindow(const QString& name, std::function<void(F&)> prepare = {})
{
    return {name,
            [prepare] {
                F& form = forms::Instance<F>();
                if (prepare)
                    prepare(form);
                form.Show();
                QApplication::processEvents();
                return &form.Outer();
            },
            [] {
                if (F* form = forms::IfLoaded<F>())
                    forms::Unload(*form);
            }};
}

}  // namespace

QString MakeSiteProject(const QString& templateDb, const QString& work)
{
    const QString folder = work + "/Site";
    QDir().mkpath(folder + "/Image");
    const QString path = folder + "/Site.mdb";
    if (!QFile::copy(templateDb, path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Connection conn;
    conn.Open(ProjectConnectionString(path));
    conn.Execute(
        "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, "
        "HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) VALUES ('P0142', '서해선 복선전철 제3공구 교량기초 지반조사', 2, 0, 0, 0, 0, 0, 0)");
    for (const char* hole : {"P0142CB001", "P0142CB002"}) {
        conn.Execute("INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LOCATION_TM_X, "
                     "HOLE_LOCATION_TM_Y) VALUES ('P0142', ?, ?, 200000, 450000)",
                     {QString::fromLatin1(hole), QString::fromLatin1(hole).right(3)});
        conn.Execute("INSERT INTO GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, SAND_CLASSIFICATION, SAND_CBR, "
                     "SAND_CONSOLIDATION, SAND_UNCONFINEDCOMP, SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL, "
                     "ROCK_LOADPOINT, ROCK_JOINTSHEAR) VALUES (?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0)",
                     {QString::fromLatin1(hole)});
    }
    conn.Execute("INSERT INTO GEO_TOPO_GEOLOGY VALUES ('P0142', '구릉지', '화강암', '')");
    conn.Close();
    return path;
}

void FillSiteData(db::Connection& conn, const QString& hole)
{
    const QStringList own = {"GEO_PROJECT_INFO", "GEO_TOPO_GEOLOGY", "GEO_HEADER", "GEO_SELECTCLASS_INFO", "GEO_SITETEST"};
    std::vector<QString> tables;
    for (db::Recordset rs = conn.Execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"); !rs.EOF_();
         rs.MoveNext())
        tables.push_back(rs.Fields(0).ToString());
    for (const QString& table : tables) {
        if (own.contains(table))
            continue;
        QStringList columns, types;
        for (db::Recordset rs = conn.Execute("SELECT name, type FROM pragma_table_info(?)", {table}); !rs.EOF_();
             rs.MoveNext()) {
            columns << rs.Fields(0).ToString();
            types << rs.Fields(1).ToString().toUpper();
        }
        if (!columns.contains("HOLE_CODE", Qt::CaseInsensitive) && !columns.contains("SAMPLE_CODE", Qt::CaseInsensitive))
            continue;   // a code table of the template
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << "?";
        for (int n = 1; n <= 3; ++n) {
            std::vector<db::Value> values;
            for (qsizetype i = 0; i < columns.size(); ++i)
                values.push_back(FixtureValue(table, columns[i], types[i], hole, n, static_cast<int>(i),
                                              static_cast<int>(columns.size())));
            conn.Execute("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")",
                         values);
        }
    }
    conn.Execute("UPDATE GEO_SELECTCLASS_INFO SET LAB_CHECK = 1, STAN_SPT = 1, STAN_SLICKENSIDE = 1, STAN_TCRRQD = 1, "
                 "STAN_DSF = 1, STAN_RMR = 1, STAN_Q = 1, FIELD_WATERPRESSURE = 1, FIELD_PERMEABLITY = 1, "
                 "FIELD_PRESSUREMETER = 1, SAND_CLASSIFICATION = 1, SAND_CBR = 1, "
                 "SAND_CONSOLIDATION = 1, SAND_UNCONFINEDCOMP = 1, SAND_TRIAXIAL = 1, ROCK_UNIXIAL = 1, "
                 "ROCK_TRIAXIAL = 1, ROCK_LOADPOINT = 1, ROCK_JOINTSHEAR = 1 WHERE HOLE_CODE = ?",
                 {hole});
    conn.Execute("UPDATE GEO_HEADER SET HOLE_LAYER_NUM = 3, HOLE_TOTAL_DEPTH = 12.25 WHERE HOLE_CODE = ?", {hole});
    conn.Execute("UPDATE GEO_HEADER SET HOLE_COORDINATE = '5', HOLE_LOCATION_LATITUDE = 36.4603053514, "
                 "HOLE_LOCATION_LONGITUDE = 127.0346030535 WHERE HOLE_CODE <> ?",
                 {hole});
    conn.Execute("INSERT OR REPLACE INTO GEO_SITETEST (HOLE_CODE, TCRRQD_NUM, SPT_NUM, SLICKENSIDE_NUM, DSF_NUM, "
                 "PRESSURE_NUM, LEAK_NUM, JEAHA_NUM, Q_NUM, RMR_NUM, SAMPLE_NUM) VALUES (?, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3)",
                 {hole});
}

std::vector<ProgramWindow> ProgramWindows()
{
    std::vector<ProgramWindow> windows;
    windows.push_back({"main-window", [] {
                           MainMDI* frame = nullptr;
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* f = dynamic_cast<MainMDI*>(w); f && f->isVisible())
                                   frame = f;
                           return static_cast<QWidget*>(frame);
                       },
                       {}});
    for (const char* name : {"frmProject", "frmHole", "frmTopo", "frmSelectClass", "frmLayerInfo"})
        windows.push_back(DataPageWindow(name, [name] { ShowDataPage(name, QString()); }));
    for (const int number : {998, 999, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        windows.push_back(DataPageWindow(PageName(number), [number] {
            ShowTestForm(static_cast<std::int16_t>(number));
            // The triaxial page opens its CU and UU tabs once the summary names those tests.
            if (auto* triaxial = dynamic_cast<frmTriaxialSand*>(LoadedDataPage(PageName(number))))
                for (int type = 0; type < 2; ++type)
                    if (triaxial->CheckType(type).Value() == 0)
                        triaxial->CheckType(type).SetValue(1);
        }));
    // The boring log of the first borehole, chosen in the tree as the user chooses it.
    windows.push_back({"BoringLog",
                       [] {
                           forms::TreeView& tree = ProjectTreeView();
                           tree.SetSelectedItem(tree.Nodes("CB001Hole"));
                           tree.Click.Raise();
                           forms::Instance<MainInfo>().SichuJusangDo.Action().trigger();
                           QApplication::processEvents();
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (w->windowTitle() == QStringLiteral("시추주상도") && w->isVisible())
                                   return w;
                           return static_cast<QWidget*>(nullptr);
                       },
                       [] {
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (w->windowTitle() == QStringLiteral("시추주상도"))
                                   w->hide();
                       }});
    windows.push_back(DialogWindow<Calendar>("Calendar", [](Calendar& c) { c.AKindDate("frmHole", "txtSdate"); }));
    windows.push_back(DialogWindow<ColorTable>("ColorTable", [](ColorTable& c) { c.InitLayerColor("암갈색", 3, 1); }));
    windows.push_back(DialogWindow<frmPFile>("frmPFile"));
    windows.push_back(DialogWindow<frmUSCS>("frmUSCS"));
    windows.push_back(DialogWindow<frmProgramInfo>("frmProgramInfo"));
    windows.push_back(DialogWindow<frmTip>("frmTip"));
    windows.push_back({"Mainmeta",
                       [] {
                           forms::Instance<MainInfo>().child(2).Action().trigger();
                           QApplication::processEvents();
                           Mainmeta* meta = forms::IfLoaded<Mainmeta>();
                           if (!meta)
                               return static_cast<QWidget*>(nullptr);
                           for (int tab = 0; tab < meta->SSTab1.Tabs(); ++tab)
                               meta->SSTab1.SetTabEnabled(tab, true);   // every section, not only the one a new document opens
                           return &meta->Outer();
                       },
                       [] {
                           if (Mainmeta* meta = forms::IfLoaded<Mainmeta>())
                               meta->child(1).Action().trigger();
                       }});
    windows.push_back(DialogWindow<frmWizard>("frmWizard"));
    // The second borehole is placed in WGS84 (code 5) degrees, minutes and seconds (see FillSiteData),
    // shown as the user shows them: "Degree".
    windows.push_back({"frmHole-WGS84",
                       [] {
                           EnableHole("P0142CB002");
                           ShowDataPage("frmHole", QString());
                           if (auto* hole = dynamic_cast<frmHole*>(LoadedDataPage("frmHole")))
                               hole->optCoord(0).SetValue(true);
                           QApplication::processEvents();
                           forms::Form* page = LoadedDataPage("frmHole");
                           return page ? &page->Outer() : nullptr;
                       },
                       [] {
                           HideDataForms();
                           EnableHole("P0142CB001");
                       }});
    return windows;
}

std::vector<ProgramWindow> DataPageWindows()
{
    std::vector<ProgramWindow> pages;
    for (ProgramWindow& window : ProgramWindows())
        if (DataPageNames().contains(window.name))
            pages.push_back(std::move(window));
    return pages;
}

void ForEachTabState(QWidget& window, const std::function<void(const QString& state)>& visit)
{
    visit(QString());
    const QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
    for (QTabWidget* tab : tabs) {
        // turn the enclosing tab controls to the pages that hold this one
        std::vector<std::pair<QTabWidget*, int>> restore;
        for (QWidget* w = tab; w && w != &window; w = w->parentWidget())
            if (auto* outer = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
                const int index = outer->indexOf(w);
                if (index >= 0 && outer->currentIndex() != index) {
                    restore.emplace_back(outer, outer->currentIndex());
                    outer->setCurrentIndex(index);
                }
            }
        const int first = tab->currentIndex();
        for (int i = 0; i < tab->count(); ++i) {
            if (i == first || !tab->isTabEnabled(i) || !tab->isTabVisible(i))
                continue;
            tab->setCurrentIndex(i);
            QApplication::processEvents();
            if (tab->isVisible())
                visit(QStringLiteral("%1-%2").arg(tab->objectName()).arg(i));
        }
        tab->setCurrentIndex(first);
        for (auto it = restore.rbegin(); it != restore.rend(); ++it)
            it->first->setCurrentIndex(it->second);
        QApplication::processEvents();
    }
}
