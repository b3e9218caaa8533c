// Every window a user can open, laid out whole as a person sees it: no control outside its container,
// no two controls on top of each other, no button that shows nothing, no header or text cut. Each
// window is opened on a project whose first borehole holds data for every page, with every tab of it
// shown in turn; every fault found is printed with window, control and rectangles.
//
// With BORVANE_SCREENSHOT_DIR set, the pictures of every window and tab are saved there as PNG files
// (scripts/screens does that).

#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/ProgramWindows.h"
#include "tests/support/LayoutAudit.h"
#include "tests/support/UserKeys.h"
#include "tests/support/WindowAtRest.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmProject.h"
#include "app/entry/frmSampleInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/shell/MainMDI.h"
#include "app/pagekit/PageOrder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

namespace {

class ProgramLayout : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        // Boreholes named as users name them, after the structure they are bored for.
        {
            ExecOnSite("UPDATE GEO_HEADER SET HOLE_NAME = ? WHERE HOLE_CODE = 'P0142CB001'", {QStringLiteral("BB-1 (P1 교각 기초)")});
            ExecOnSite("UPDATE GEO_HEADER SET HOLE_NAME = ? WHERE HOLE_CODE = 'P0142CB002'",
                       {QStringLiteral("TB-1 (터널 입구 갱구부 좌측)")});
        }
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    }

    static void SavePicture(QWidget& window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        ASSERT_TRUE(QDir().mkpath(folder));
        DrawMap();
        EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }
};

// The sizes a user's frame has: a small screen, a window of its own on a larger one, and maximised on a
// full-HD screen (the screen's whole area).
struct FrameSize {
    const char* name;
    QSize size;   // outer, with the window manager's frame
};
const FrameSize kFrameSizes[] = {
    {"1024x768", {1024, 768}},
    {"1380x840", {1380, 840}},
    {"max1920x1080", {1920, 1080}},
};

void PlaceFrame(MainMDI& frame, const QSize& outer)
{
    frame.setWindowState(Qt::WindowNoState);
    const QSize margins = frame.frameGeometry().size() - frame.size();
    frame.move(0, 0);
    frame.resize(outer - margins);
    QApplication::processEvents();
}

// Every window at every frame size, with every tab of it shown: its controls and title laid out whole,
// the pages and dialogs inside the frame's client area.
TEST_F(ProgramLayout, EveryWindowIsLaidOutWhole)
{
    QStringList report;
    for (const FrameSize& size : kFrameSizes) {
        SCOPED_TRACE(size.name);
        PlaceFrame(*frame, size.size);
        ASSERT_EQ(frame->frameGeometry().size(), size.size);
        const QString suffix = QStringLiteral("@") + QString::fromLatin1(size.name);
        for (const ProgramWindow& entry : ProgramWindows()) {
            SCOPED_TRACE(entry.name.toStdString());
            (*ui)->Clear();
            QWidget* window = entry.open();
            ASSERT_NE(window, nullptr) << entry.name.toStdString() << " did not open";
            EXPECT_TRUE(window->isVisible()) << entry.name.toStdString() << " is not shown";
            std::set<QString> seen;
            const QString name = entry.name + suffix;
            ForEachTabState(*window, [&](const QString& state) {
                // Under a window manager a window takes the size and place it asked for a moment later.
                if (window->isWindow()) {
                    EXPECT_TRUE(WaitForWindowAtRest(*window));
                }
                SavePicture(*window, state.isEmpty() ? name : entry.name + "-" + state + suffix);
                std::vector<layout_audit::Violation> found = layout_audit::Audit(*window, name);
                if (window->isWindow() && window != frame.operator->()) {
                    const auto placed = layout_audit::AuditPlace(*window, frame->PageArea(), name);
                    found.insert(found.end(), placed.begin(), placed.end());
                }
                for (const layout_audit::Violation& v : found)
                    if (const QString line = layout_audit::Describe(v); seen.insert(line).second)
                        report << line;
            });
            if (entry.close)
                entry.close();
            QApplication::processEvents();
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            escaped.clear();
        }
    }
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();
}

// A project's name as long as users give them (76 characters): the pages that show it beside the
// borehole's code and name show it whole, wrapped in its box, at every frame size. A box of one line
// showed its first 40 characters or so. The project page, where the name is typed, keeps a box of one
// line that scrolls along as the user types.
TEST_F(ProgramLayout, ALongProjectNameIsShownWholeBesideTheBorehole)
{
    const QStringList showingTheName{
        "frmHole",           "frmLayerInfo",    "frmSelectClass",    "frmSampleInfo",   "frmLabInfo",
        "frmMeterial",       "frmClassification", "frmCBR",          "frmConsolidation", "frmUnConfinedComp",
        "frmTriaxialSand",   "frmRockUniaxial", "frmRockTriaxial",   "frmJointShear",   "frmLoadPoint",
    };
    const QString name =
        QStringLiteral("서해선 복선전철 제3공구 교량기초 지반조사 및 설계용역 중 교량 하부기초 지반조사 (추가 시추조사 및 현장시험, 실내토질·암석시험 포함)");
    ASSERT_EQ(name.size(), 76);
    Main().CloseProject();
    ExecOnSite("UPDATE GEO_PROJECT_INFO SET PROJECT_NAME = ? WHERE PROJECT_CODE = 'P0142'", {name});
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    ASSERT_EQ(gProjectName, name);
    QStringList report;
    for (const FrameSize& size : kFrameSizes) {
        SCOPED_TRACE(size.name);
        PlaceFrame(*frame, size.size);
        for (const ProgramWindow& page : DataPageWindows()) {
            if (!showingTheName.contains(page.name))
                continue;
            SCOPED_TRACE(page.name.toStdString());
            (*ui)->Clear();
            QWidget* window = page.open();
            ASSERT_NE(window, nullptr);
            QApplication::processEvents();
            const QString shot = page.name + QStringLiteral("-long-name@") + QString::fromLatin1(size.name);
            SavePicture(*window, shot);
            const forms::Control* box = LoadedDataPage(page.name)->FindControl(QStringLiteral("txtPName"));
            ASSERT_NE(box, nullptr);
            const QWidget& shown = box->Widget();
            EXPECT_EQ(shown.property(qobject_cast<const QPlainTextEdit*>(&shown) ? "plainText" : "text").toString(), name);
            for (const layout_audit::Violation& v : layout_audit::Audit(*window, shot))
                report << layout_audit::Describe(v);
            for (const layout_audit::Violation& v : layout_audit::AuditPlace(*window, frame->PageArea(), shot))
                report << layout_audit::Describe(v);
            if (page.close)
                page.close();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();
}

// The long texts users give in a first entry: a field description, a sample's way of sampling, a
// project's name.
const QString kLongDescription = QStringLiteral("회갈색 실트질 모래, 습윤, 보통 조밀, 자갈 섞임, 최대 5㎝");

// Shows a page as the user works on it: its window active, so that the keys go where the focus is.
template <class Page>
Page& ActivePage(const QString& name)
{
    ShowDataPage(name, QString());
    QApplication::processEvents();
    auto* page = dynamic_cast<Page*>(LoadedDataPage(name));
    EXPECT_NE(page, nullptr) << name.toStdString();
    QApplication::setActiveWindow(&page->Outer());
    QApplication::processEvents();
    return *page;
}

// Types any text, Korean too, into the widget that has the focus, one key event a character.
void TypeText(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Picks the longest entry of a drop-down list cell as a user does, with the arrow keys in its editor.
void PickLongestEntry(grid::SpreadGrid& grid, long col, long row)
{
    OpenCellForTyping(grid, col, row);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    int longest = 0;
    for (int i = 1; i < combo->count(); ++i)
        if (combo->itemText(i).size() > combo->itemText(longest).size())
            longest = i;
    for (int i = combo->currentIndex(); i < longest; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    PressKey(grid, Qt::Key_Return);
}

// A first entry: the second borehole, with nothing stored yet, filled in as a new user does it. Each page
// is audited while a cell is being typed into, after long texts went into its new rows, with its
// longest list entries chosen and its counts at their largest.
TEST_F(ProgramLayout, AFirstEntryIsLaidOutWholeWhileItIsTyped)
{
    ExecOnSite("UPDATE GEO_HEADER SET HOLE_LAYER_NUM = 3, HOLE_TOTAL_DEPTH = 25 WHERE HOLE_CODE = 'P0142CB002'");
    EnableHole("P0142CB002");
    QStringList report;
    auto audit = [&](QWidget& window, const QString& name) {
        QApplication::processEvents();
        SavePicture(window, name);
        std::vector<layout_audit::Violation> found = layout_audit::Audit(window, name);
        const auto placed = layout_audit::AuditPlace(window, frame->PageArea(), name);
        found.insert(found.end(), placed.begin(), placed.end());
        for (const layout_audit::Violation& v : found)
            report << layout_audit::Describe(v);
    };
    for (const FrameSize& size : {kFrameSizes[0], kFrameSizes[2]}) {
        SCOPED_TRACE(size.name);
        PlaceFrame(*frame, size.size);
        const QString suffix = QStringLiteral("-typed@") + QString::fromLatin1(size.name);
        (*ui)->Clear();

        // The project page: the largest count of every kind of borehole and test.
        frmProject& project = ActivePage<frmProject>(QStringLiteral("frmProject"));
        for (int type = 0; type < 7; ++type) {
            project.CountBox(type).SetFocus();
            TypeKeys(project, QStringLiteral("999"));
        }
        audit(project.Outer(), QStringLiteral("frmProject") + suffix);
        HideDataForms();

        // The layer page: depths typed, the longest names chosen, a colour composed and a long
        // description typed into its box; the next row's bottom being typed.
        frmLayerInfo& layers = ActivePage<frmLayerInfo>(QStringLiteral("frmLayerInfo"));
        grid::SpreadGrid& grid = layers.fpSpread;
        OpenCellForTyping(grid, 1, 1);
        TypeKeys(grid, QStringLiteral("0"));
        PressKey(grid, Qt::Key_Return);
        OpenCellForTyping(grid, 2, 1);
        TypeKeys(grid, QStringLiteral("12.5"));
        PressKey(grid, Qt::Key_Return);
        PickLongestEntry(grid, 3, 1);
        PickLongestEntry(grid, 4, 1);
        SetCellText(grid, 5, 1, QStringLiteral("암갈황색"));   // as the colour composer writes it
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(7, 1).center());
        TypeText(kLongDescription);
        OpenCellForTyping(grid, 2, 2);
        TypeKeys(grid, QStringLiteral("25.0"));
        audit(layers.Outer(), QStringLiteral("frmLayerInfo") + suffix);
        PressKey(grid, Qt::Key_Escape);
        HideDataForms();

        // The sample page: a count typed, the kind and the longest way of sampling chosen, the next
        // depth being typed.
        frmSampleInfo& samples = ActivePage<frmSampleInfo>(QStringLiteral("frmSampleInfo"));
        samples.txtNum.SetFocus();
        TypeKeys(samples, QStringLiteral("3"));
        PressKey(samples, Qt::Key_Return);
        PickLongestEntry(samples.fpSpread, 2, 1);
        PickLongestEntry(samples.fpSpread, 3, 1);
        OpenCellForTyping(samples.fpSpread, 4, 1);
        TypeKeys(samples.fpSpread, QStringLiteral("12.5"));
        audit(samples.Outer(), QStringLiteral("frmSampleInfo") + suffix);
        PressKey(samples.fpSpread, Qt::Key_Escape);
        HideDataForms();
        // What was typed is let go, as 저장 안 함 lets it go: the next size loads the pages as stored
        // (a hidden page keeps its input, and loading it anew would ask about it).
        for (forms::Form* page : LoadedDataPages())
            LetGoOfPage(*page);
        EXPECT_TRUE((*ui)->Transcript().empty()) << (*ui)->Messages().size() << " messages";
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        escaped.clear();
    }
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();
}

// The triaxial page's specimen tabs on a small screen and on full HD: each specimen grid shows every row
// it has (15 CU and 10 UU values below the three code rows), the graph frame stays whole and shown, and
// the page lies in the frame's client area without scrolling.
TEST_F(ProgramLayout, TheTriaxialSpecimenGridsShowEveryRowBesideAWholeGraph)
{
    QStringList report;
    for (const FrameSize& size : {kFrameSizes[0], kFrameSizes[2]}) {
        SCOPED_TRACE(size.name);
        PlaceFrame(*frame, size.size);
        (*ui)->Clear();
        ShowTestForm(5);
        QApplication::processEvents();
        auto* page = dynamic_cast<frmTriaxialSand*>(LoadedDataPage(QStringLiteral("frmTriaxialSand")));
        ASSERT_NE(page, nullptr);
        for (int type = 0; type < 2; ++type)
            if (page->CheckType(type).Value() == 0)
                page->CheckType(type).SetValue(1);
        for (int tab : {1, 2, 0, 2, 1}) {
            page->SSTab.SetTab(tab);
            QApplication::processEvents();
            const QString where = QStringLiteral("%1, tab %2: ").arg(QString::fromLatin1(size.name)).arg(page->SSTab.Caption());
            SavePicture(page->Outer(), QStringLiteral("frmTriaxialSand-tab%1@%2").arg(tab).arg(QString::fromLatin1(size.name)));
            for (const layout_audit::Violation& v : layout_audit::Audit(page->Outer(), "frmTriaxialSand"))
                report << where + layout_audit::Describe(v);
            for (const layout_audit::Violation& v : layout_audit::AuditPlace(page->Outer(), frame->PageArea(), "frmTriaxialSand"))
                report << where + layout_audit::Describe(v);
            if (auto* client = page->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
                client && (client->verticalScrollBar()->maximum() > 0 || client->horizontalScrollBar()->maximum() > 0))
                report << where + QStringLiteral("the page scrolls inside its window");
            if (tab == 0) {
                EXPECT_FALSE(page->Frame2.Visible());
                continue;
            }
            if (!page->Frame2.Visible())
                report << where + QStringLiteral("the graph frame is not shown");
            grid::SpreadGrid& grid = page->fpSpread(tab);
            int rows = 0, shown = 0;
            for (int r = 0; r < grid.rowCount(); ++r) {
                if (grid.isRowHidden(r))
                    continue;
                ++rows;
                if (grid.rowViewportPosition(r) >= 0 &&
                    grid.rowViewportPosition(r) + grid.rowHeight(r) <= grid.viewport()->height())
                    ++shown;
            }
            if (shown < rows)
                report << where + QStringLiteral("the grid shows %1 of its %2 rows").arg(shown).arg(rows);
            for (int k = 0; k < 2; ++k)
                if (page->Image1(k).Widget().height() < 100)
                    report << where + QStringLiteral("graph %1 is drawn %2 pixels high").arg(k).arg(page->Image1(k).Widget().height());
        }
        HideDataForms();
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.size() << " faults:\n" << report.join('\n').toStdString();
}

// The consolidation page on a 1024 x 768 screen: with the title bar and borders a window manager gives
// it, the page fits the frame's client area, so that it does not scroll and its Previous and Next
// buttons are in sight as it opens, on either tab.
TEST_F(ProgramLayout, TheConsolidationPageFitsASmallScreenWithItsButtonsInSight)
{
    const QMargins windowManagerFrame(4, 28, 4, 4);
    PlaceFrame(*frame, kFrameSizes[0].size);
    (*ui)->Clear();
    ShowTestForm(3);
    QApplication::processEvents();
    auto* page = dynamic_cast<frmConsolidation*>(LoadedDataPage(QStringLiteral("frmConsolidation")));
    ASSERT_NE(page, nullptr);
    const QRect area = frame->PageArea();
    for (int tab : {0, 1, 0}) {
        SCOPED_TRACE(tab);
        page->SSTab.SetTab(tab);
        QApplication::processEvents();
        const QSize framed = page->Outer().size().grownBy(windowManagerFrame);
        EXPECT_LE(framed.height(), area.height()) << "framed " << framed.height() << " in " << area.height();
        EXPECT_LE(framed.width(), area.width());
        auto* client = page->findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->verticalScrollBar()->maximum(), 0);
        for (const forms::CommandButton* button : {&page->cmdPrev, &page->cmdNext}) {
            const QWidget& shown = button->Widget();
            EXPECT_TRUE(shown.isVisible());
            const QRect inWindow(shown.mapTo(&page->Outer(), QPoint(0, 0)), shown.size());
            EXPECT_TRUE(page->Outer().rect().contains(inWindow)) << button->Name().toStdString();
        }
        for (const layout_audit::Violation& v : layout_audit::Audit(page->Outer(), "frmConsolidation"))
            ADD_FAILURE() << layout_audit::Describe(v).toStdString();
    }
    HideDataForms();
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
