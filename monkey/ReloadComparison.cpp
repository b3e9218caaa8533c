#include "monkey/ValueChecks.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "monkey/ActionLog.h"
#include "monkey/SaveCommands.h"
#include "monkey/SaveRules.h"
#include "monkey/SavingPages.h"
#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <utility>
#include <vector>

// The pages that saved, loaded again as the tree opens them, against what they showed at their save.
namespace monkey {
namespace {

QString Short(QString text)
{
    text.replace('\n', "\\n").replace('\r', "\\r");
    return text.size() > 60 ? text.left(60) + "…(" + QString::number(text.size()) + ")" : text;
}

// The project page's seven borehole count boxes.
const QStringList kProjectCounts{"txtCBNum", "txtSBNum", "txtBBNum", "txtTBNum", "txtBHNum", "txtTestNum", "txtHandNum"};

// The field test page loaded again: the steps and readings of every test the page showed or held at its
// save, each test clicked in its list as a user would, added to what the page shows (a test no row of the
// list holds any more shows nothing). The test shown first is clicked again at the end.
void ShowEveryTest(QWidget* widget, const PageValues& shown, PageValues& stored)
{
    auto* page = dynamic_cast<frmLabInfo*>(widget);
    if (!page)
        return;
    for (const auto& [subGrid, testList] : {std::pair{9, 4}, std::pair{10, 5}}) {
        const int sub = subGrid, list = testList;
        grid::SpreadGrid& grid = page->fpSpread(sub);
        QString name;
        for (const ShownControl& control : ControlsShown(widget))
            if (control.widget == &grid)
                name = control.name;
        if (name.isEmpty())
            continue;
        // (the tests of the cells shown or typed, and those shown without a row)
        QStringList codes;
        QStringList grids = shown.subRows.keys();
        for (auto it = shown.values.begin(); it != shown.values.end(); ++it)
            grids << it.key().section('[', 0, 0);
        for (const QString& g : grids)
            if (g.startsWith(name + "{")) {
                const QString code = g.mid(name.size() + 1).chopped(1);
                if (!codes.contains(code))
                    codes << code;
            }
        const QString first = SubRowsTest(*page, sub);
        codes.removeAll(first);
        if (codes.isEmpty())
            continue;
        grid::SpreadGrid& tests = page->fpSpread(list);
        // (a test is clicked on its line: its code names it)
        const auto click = [&](const QString& code) {
            const long row = code.right(2).toLong();
            if (code.size() < 3 || row < 1 || row > tests.MaxRows())
                return false;
            LogAction(("check: test " + code + " clicked in the list of " + page->Name() + " loaded again").toStdString());
            page->fpSpread_Click(list, 1, row);
            return SubRowsTest(*page, sub) == code;
        };
        for (const QString& code : codes)
            if (click(code)) {
                const QString shownName = SubRowsName(widget, grid, name);
                TakeDownCells(grid, shownName, stored.values, &stored.captions);
                stored.subRows[shownName] = grid.MaxRows();
            } else
                // (a test gone with the save, cut off by its count, has no rows to compare: its line is compared)
                stored.typedOnly << name + "{" + code + "}";
        click(first);
    }
}

// The rows of each readings grid taken down, cells by row and column: grid -> row -> column -> value.
using ReadingRows = QMap<QString, QMap<int, QMap<int, QString>>>;

ReadingRows ReadingsOf(const PageValues& values)
{
    static const QRegularExpression cell(QStringLiteral(R"(^(.*\(tab 5\)#2\{[^}]*\})\[(\d+),(\d+)\]$)"));
    ReadingRows grids;
    for (auto it = values.values.begin(); it != values.values.end(); ++it)
        if (const QRegularExpressionMatch m = cell.match(it.key()); m.hasMatch())
            grids[m.captured(1)][m.captured(2).toInt()][m.captured(3).toInt()] = it.value();
    return grids;
}

// The readings of a permeability test load in the order of their time, whatever order the page showed them
// in at its save: the rows of each readings grid taken down are put in that order (where every row has a
// time that is a number; rows alike in time keep their order, as they were stored). Only a grid the page
// showed has all its rows taken down; of a test whose readings were held, not shown, only the cells typed
// are known (`typedOnly`), so that the rows of the others are missing: those are placed by
// HeldReadingsAsLoaded.
PageValues ReadingsInLoadOrder(const PageValues& shown)
{
    PageValues ordered = shown;
    const ReadingRows grids = ReadingsOf(shown);
    for (auto grid = grids.begin(); grid != grids.end(); ++grid) {
        if (shown.typedOnly.contains(grid.key()))
            continue;
        std::vector<std::pair<double, QMap<int, QString>>> rows;
        bool timed = true;
        for (const QMap<int, QString>& row : grid.value()) {
            bool ok = false;
            const double time = row.value(1).trimmed().toDouble(&ok);
            timed = timed && ok;
            rows.emplace_back(time, row);
        }
        if (!timed)
            continue;
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (auto c = rows[r].second.begin(); c != rows[r].second.end(); ++c)
                ordered.values[QStringLiteral("%1[%2,%3]").arg(grid.key()).arg(r + 1).arg(c.key())] = c.value();
    }
    return ordered;
}

// The readings typed for a test held at the save (not shown), placed where the page loaded again shows
// them: the load puts them among the test's other readings in the order of their time, which the cells
// typed alone cannot tell. Each row typed goes to the first row loaded again that holds every cell typed
// (a row that no row holds keeps its number, for the comparison to tell).
void HeldReadingsAsLoaded(PageValues& shown, const PageValues& stored)
{
    const ReadingRows typed = ReadingsOf(shown);
    const ReadingRows loaded = ReadingsOf(stored);
    for (auto grid = typed.begin(); grid != typed.end(); ++grid) {
        if (!shown.typedOnly.contains(grid.key()) || !loaded.contains(grid.key()))
            continue;
        const QMap<int, QMap<int, QString>>& rows = loaded[grid.key()];
        QMap<int, int> placed;  // row typed -> row loaded
        QList<int> taken;
        for (auto row = grid.value().begin(); row != grid.value().end(); ++row) {
            const auto holds = [&](int r) {
                for (auto c = row.value().begin(); c != row.value().end(); ++c)
                    if (rows[r].value(c.key()) != c.value())
                        return false;
                return true;
            };
            for (auto r = rows.keyBegin(); r != rows.keyEnd(); ++r)
                if (!taken.contains(*r) && holds(*r)) {
                    placed[row.key()] = *r;
                    taken << *r;
                    break;
                }
        }
        if (placed.isEmpty())
            continue;
        for (auto row = grid.value().begin(); row != grid.value().end(); ++row)
            for (auto c = row.value().begin(); c != row.value().end(); ++c)
                shown.values.remove(QStringLiteral("%1[%2,%3]").arg(grid.key()).arg(row.key()).arg(c.key()));
        QList<int> numbers = placed.values();
        for (auto row = grid.value().begin(); row != grid.value().end(); ++row) {
            // (a row held by no row loaded again keeps its number where no placed row took it, else the next free)
            int to = placed.value(row.key(), row.key());
            if (!placed.contains(row.key())) {
                while (numbers.contains(to))
                    ++to;
                numbers << to;
            }
            for (auto c = row.value().begin(); c != row.value().end(); ++c)
                shown.values[QStringLiteral("%1[%2,%3]").arg(grid.key()).arg(to).arg(c.key())] = c.value();
        }
    }
}

}  // namespace

// The pages that saved, each loaded again as the tree opens it, against what it showed at its save.
QStringList ValueChecks::CompareReloaded(const std::vector<PageValues>& saved)
{
    QStringList failures;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const int before = savesCompared_;
        failures += ComparePage(saved[i]);
        if (savesCompared_ > before && i > 0)
            ++laterPagesCompared_;
    }
    return failures;
}

// One page that saved, loaded again as the tree opens it (a laboratory page put on the sample saved),
// against what it showed at its save.
QStringList ValueChecks::CompareUnwritten(const QString& page, const QMap<QString, QString>& typed)
{
    auto* widget = dynamic_cast<QWidget*>(LoadedDataPage(page));
    if (!widget)
        return {};
    PageValues shown = TakeDown(widget);
    NoteSample(shown, widget);
    QSet<QString> only;
    const long rows = SampleCountOf(shown).rows;
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        // (a row of the sample page that a count cut off at the save takes what was typed into it away)
        QString grid;
        long row = 0;
        if (page == QLatin1String("frmSampleInfo") && CellRow(it.key(), grid, row) && row > rows) {
            LogAction(("check: " + page + " " + it.key() + " typed and cut off by the count at the save").toStdString());
            continue;
        }
        only.insert(it.key());
        shown.values[it.key()] = it.value();
    }
    LogAction(("check: " + page + " saved with nothing written: the values typed read again").toStdString());
    return ComparePage(shown, &only);
}

QStringList ValueChecks::ComparePage(const PageValues& taken, const QSet<QString>* only)
{
    PageValues ordered = ReadingsInLoadOrder(taken);
    PageValues& shown = ordered;
    // a save that wrote a table of no data page (a tree state, say) is no page's save
    if (!gConn || gConn->State() != db::adStateOpen)
        return {};
    // a page saved at the question of a project change (열기, 새 파일) was saved in the project left: the one
    // open now has other rows (what the save wrote is checked by its writes)
    if (!taken.project.isEmpty() && taken.project != gDBPath) {
        LogAction(("check: " + taken.page + " saved in the project left, not loaded again in " + gDBPath).toStdString());
        return {};
    }
    // (a page the command unloaded once it was saved is loaded for the comparison, and unloaded again)
    forms::Form* form = LoadedDataPage(shown.page);
    const bool loadedHere = !form && IsDataPageRegistered(shown.page);
    if (loadedHere)
        form = DataPageForm(shown.page);
    auto* page = dynamic_cast<DataPage*>(form);
    if (!page)
        return {};
    struct UnloadAgain {
        forms::Form* form;
        ~UnloadAgain()
        {
            if (form)
                forms::Unload(*form);
        }
    } unloadAgain{loadedHere ? form : nullptr};
    // a borehole that is gone (the save removed it) has no page to open again
    if (!shown.hole.isEmpty() &&
        gConn->Execute("SELECT COUNT(*) FROM GEO_HEADER WHERE HOLE_CODE = ?", shown.hole).Fields(0).ToDouble() == 0)
        return {};
    LogAction(("check: " + shown.page + " of " + shown.hole + " loaded again after its save").toStdString());
    const QString before = gHoleCode;
    QStringList asked;
    std::unique_ptr<forms::Interaction> previous =
        forms::SetInteraction(std::make_unique<RecordingInteraction>(QString(), asked));
    if (!shown.hole.isEmpty() && shown.hole != gHoleCode)
        MakeHoleCurrent(shown.hole);
    auto* widget = dynamic_cast<QWidget*>(form);
    try {
        page->InitArray();
        page->Setting();
        // (the page is put on the tabs it showed at its save: a count box of each tab shows only on its
        // tab. A page loaded afresh opens on its first tabs; a page still loaded may have turned since,
        // as a borehole opened in between whose tests lack the tab shown moves it to the next tab)
        const QList<QTabWidget*> tabs = widget->findChildren<QTabWidget*>();
        for (qsizetype i = 0; i < tabs.size() && i < shown.tabs.size(); ++i)
            if (tabs[i]->currentIndex() != shown.tabs[i] && tabs[i]->isTabEnabled(shown.tabs[i]))
                tabs[i]->setCurrentIndex(shown.tabs[i]);
        // a laboratory page opens on its first sample: the user picks the one saved
        if (PickSample(widget, shown.sample))
            ++putOnSample_;
    } catch (const std::exception& e) {
        asked << "error: " + QString::fromUtf8(e.what());
    }
    PageValues stored = TakeDown(widget);
    try {
        ShowEveryTest(widget, shown, stored);
    } catch (const std::exception& e) {
        asked << "error: " + QString::fromUtf8(e.what());
    }
    HeldReadingsAsLoaded(shown, stored);
    // (a page loaded afresh that cannot be put on the sample saved shows another sample's values)
    const bool onSample = !loadedHere || shown.sample.isEmpty() || !SampleList(widget) ||
                          SampleList(widget)->currentText() == shown.sample;
    // (a save made by a pick on the list: the page goes back to the sample the user picked)
    try {
        PickSample(widget, shown.sampleGoneTo);
    } catch (const std::exception& e) {
        asked << "error: " + QString::fromUtf8(e.what());
    }
    if (!before.isEmpty() && before != gHoleCode) {
        MakeHoleCurrent(before);
        EnableHole(before);
    }
    forms::SetInteraction(std::move(previous));
    if (!onSample) {
        LogAction(("check: " + shown.page + " not compared: loaded afresh, it lists no sample " + shown.sample).toStdString());
        return {};
    }
    ++savesCompared_;
    ++comparedByPage_[shown.page];
    if (shown.sample != shown.sampleGoneTo)
        ++switchesCompared_;
    QStringList failures;
    for (const QString& q : asked)
        LogAction(("check: loading " + shown.page + " again asked: " + q).toStdString());
    QStringList keys = shown.values.keys();
    // (of a test whose rows were held, not shown, at the save only the cells typed are known; the rows of a
    // test neither shown nor typed for at the save, the first test the page loaded again shows, say, are no
    // rows of the save)
    QSet<QString> shownGrids;
    for (const QString& k : shown.values.keys())
        shownGrids.insert(k.section('[', 0, 0));
    // The steps or readings grid of a test shown at the save is compared whole, also where it showed no row
    // (its last deleted): a row deleted on the page and left stored by the save reads as cells that were not
    // there. Not for rows shown for no test, nor for a test whose list the count left without rows.
    for (auto it = shown.subRows.begin(); it != shown.subRows.end() && !only; ++it) {
        const QString& grid = it.key();
        const QString list = grid.left(grid.lastIndexOf('#'));
        if (!grid.endsWith(QLatin1String("{}")) && !shown.typedOnly.contains(grid) &&
            shown.values.contains(list + QStringLiteral("[1,1]")))
            shownGrids.insert(grid);
    }
    for (const QString& k : stored.values.keys()) {
        const QString grid = k.section('[', 0, 0);
        if (!shown.values.contains(k) && !shown.typedOnly.contains(grid) && (!grid.contains('{') || shownGrids.contains(grid)))
            keys << k;
    }
    for (const QString& key : keys) {
        if (stored.typedOnly.contains(key.section('[', 0, 0)) || (only && !only->contains(key)))
            continue;
        ++valuesCompared_;
        const QString a = shown.values.value(key), b = stored.values.value(key);
        if (a == b)
            continue;
        // (the project page's save of an empty count box asks before it removes boreholes; 취소 gives the
        // box its count back, which the save then stores, with the total of the counts)
        if (shown.page == QLatin1String("frmProject") && LoweredCountCancelled() &&
            (key.section('.', -1) == QLatin1String("txtTotalNum") ||
             (kProjectCounts.contains(key.section('.', -1)) && a.trimmed().isEmpty())))
            continue;
        const QString caption = shown.captions.value(key, stored.captions.value(key));
        const SaveChange change{shown.page, key, caption, a, b, shown, stored};
        if (SavedAsTheSystemDoes(change))
            continue;
        failures << QStringLiteral("%1 of borehole %2: %3%4 showed '%5' at its save, reads '%6' loaded again")
                        .arg(shown.page, shown.hole.isEmpty() ? QStringLiteral("-") : shown.hole, key,
                             caption.isEmpty() ? QString() : " (" + caption + ")", Short(a), Short(b));
    }
    return failures;
}

}  // namespace monkey
