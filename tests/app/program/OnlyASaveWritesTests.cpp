// Only a page's save writes. On every data page with a grid the same script of a user's edits runs on a
// borehole with stored rows on that page (three stored lines or tests, some with picture files): a cell
// typed into, the count lowered and raised again, 삽입 and 삭제 (its question answered 예), a click
// from test to test where the page lists tests with rows of their own (and a row of those deleted), a
// picture picked. The page is then left by the tree, its question answered:
//  - 저장 안 함: the database (every row of every table) and the picture folder (every file's bytes) are
//    as they were before the script began, and the page opened again shows the stored lines;
//  - 저장: what is stored keeps the rules of stored rows, every picture name stored names its own file,
//    which exists, never a file another test's row names, the picture picked is among the files, and
//    the page opened again shows the lines the script left and what it typed.

#include "tests/app/program/SiteSnapshot.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSampleInfo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/db/Connection.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// A page of the table below, as a user meets it. A step the page does not have is left empty and the
// script passes it by.
struct PageCase {
    const char* id;      // the test's name
    const char* name;
    QString node;        // the tree node that opens the page on CB001
    QString pageName;    // its form name
    // The tab the grid is on, chosen as a user chooses it (a click on its caption); may be empty.
    std::function<void(forms::Form&)> arrive;
    std::function<grid::SpreadGrid&(forms::Form&)> grid;
    bool columns;        // the page's lines (tests, steps, specimens) are grid columns, else rows
    long across;         // the cell typed into: this column (row lines) or row (column lines) of line 1
    QString typed;       // what is typed there
    std::function<forms::TextBox*(forms::Form&)> count;
    std::function<forms::CommandButton*(forms::Form&)> insert;
    std::function<forms::CommandButton*(forms::Form&)> remove;
    // The grid of the rows of the test marked in the list (steps, readings); the list is `grid`.
    std::function<grid::SpreadGrid*(forms::Form&)> subRows;
    std::function<forms::CommandButton*(forms::Form&)> picture;
    // Where the picture belongs, chosen before its button is clicked; empty: a cell of line 1.
    std::function<void(forms::Form&)> pictureOf = {};
};

frmLabInfo& Field(forms::Form& f) { return dynamic_cast<frmLabInfo&>(f); }
frmTriaxialSand& Triaxial(forms::Form& f) { return dynamic_cast<frmTriaxialSand&>(f); }
frmConsolidation& Consolidation(forms::Form& f) { return dynamic_cast<frmConsolidation&>(f); }
RockTestForm& Rock(forms::Form& f) { return dynamic_cast<RockTestForm&>(f); }

// A field test tab of frmLabInfo: its list grid, count box and row buttons; the water-pressure and
// permeability tabs list tests with steps (grid 9) or readings (grid 10), and the three coded tabs
// have a graph picture per test.
PageCase FieldTab(const char* id, const char* name, int tab, long across, const char* typed, int subRows, bool picture)
{
    PageCase c{id, name, "CB001Lab", "frmLabInfo",
               [tab](forms::Form& f) { ClickTab(Field(f).SSTab, tab); },
               [tab](forms::Form& f) -> grid::SpreadGrid& { return Field(f).fpSpread(tab); },
               false, across, typed,
               [tab](forms::Form& f) { return &Field(f).txtNum(tab); },
               [](forms::Form& f) { return &Field(f).cmInsert; },
               [](forms::Form& f) { return &Field(f).cmDelete; },
               {}, {}};
    if (subRows > 0)
        c.subRows = [subRows](forms::Form& f) { return &Field(f).fpSpread(subRows); };
    if (picture)
        c.picture = [](forms::Form& f) { return &Field(f).cmdPicture; };
    return c;
}

// A rock test page: one sample code listed, its tests in columns, one graph picture (two on the
// uniaxial page, the first picked).
PageCase RockPage(const char* id, const char* name, const char* node, const char* page, long valueRow)
{
    return {id, name, node, page, {},
            [](forms::Form& f) -> grid::SpreadGrid& { return Rock(f).fpSpread; },
            true, valueRow, "2.5",
            [](forms::Form& f) { return &Rock(f).txtTestNum; },
            [](forms::Form& f) { return &Rock(f).cmInsert; },
            [](forms::Form& f) { return &Rock(f).cmDelete; },
            {},
            [](forms::Form& f) { return &Rock(f).cmdPicture(0); }};
}

// A soil test page of one column per sample: no count and no row buttons, a graph picture per sample.
PageCase SoilColumns(const char* id, const char* name, const char* node, const char* page, long valueRow)
{
    return {id, name, node, page, {},
            [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<TestEntryForm&>(f).fpSpread; },
            true, valueRow, "2.5", {}, {}, {}, {},
            [](forms::Form& f) { return &dynamic_cast<TestEntryForm&>(f).cmdPicture(0); }};
}

// A specimen tab of the triaxial page (1 CU, 2 UU): specimens in columns, two pictures per test type.
PageCase TriaxialTab(const char* id, const char* name, int tab)
{
    return {id, name, "CB001Sandtriaxial", "frmTriaxialSand",
            [tab](forms::Form& f) { ClickTab(Triaxial(f).SSTab, tab); },
            [tab](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(tab); },
            true, 2, "2.5",
            [tab](forms::Form& f) { return &Triaxial(f).txtTestNum(tab); },
            [tab](forms::Form& f) { return &Triaxial(f).cmInsert(tab); },
            [tab](forms::Form& f) { return &Triaxial(f).cmDelete(tab); },
            {},
            [](forms::Form& f) { return &Triaxial(f).cmdPicture(0); }};
}

const std::vector<PageCase>& Cases()
{
    static const std::vector<PageCase> cases{
        FieldTab("WaterPressure", "현장수압", 4, 8, "4.5", 9, true),
        FieldTab("Permeability", "현장투수", 5, 4, "7.5", 10, true),
        FieldTab("Pressuremeter", "공내재하", 6, 3, "55", 0, true),
        FieldTab("Spt", "표준관입시험", 0, 2, "45", 0, false),
        FieldTab("TcrRqd", "TCR/RQD", 1, 3, "45", 0, false),
        FieldTab("Dsf", "DSF", 2, 2, "2.5", 0, false),
        FieldTab("JointSpacing", "절리간격", 3, 3, "9", 0, false),
        FieldTab("QSystem", "Q-system", 7, 4, "45", 0, false),
        FieldTab("Rmr", "RMR", 8, 4, "45", 0, false),
        {"Layers", "지층 정보", "CB001Layer", "frmLayerInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmLayerInfo&>(f).fpSpread; },
         false, 7, "clay", {}, {}, {}, {}, {}},
        SoilColumns("Classification", "입도", "CB001Sandgrain", "frmClassification", 3),
        SoilColumns("Compaction", "다짐", "CB001Sandput", "frmCBR", 3),
        SoilColumns("UnconfinedSoil", "일축압축 (토질)", "CB001Sanduniaxial", "frmUnConfinedComp", 3),
        {"Samples", "시료채취정보", "CB001Sample", "frmSampleInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmSampleInfo&>(f).fpSpread; },
         false, 5, "2.5",
         [](forms::Form& f) { return &dynamic_cast<frmSampleInfo&>(f).txtNum; },
         [](forms::Form& f) { return &dynamic_cast<frmSampleInfo&>(f).cmInsert; },
         [](forms::Form& f) { return &dynamic_cast<frmSampleInfo&>(f).cmDelete; },
         {}, {}},
        {"ConsolidationSteps", "압밀 (단계)", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 1); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(1); },
         true, 2, "2.5",
         [](forms::Form& f) { return &Consolidation(f).txtTestNum; },
         [](forms::Form& f) { return &Consolidation(f).cmInsert; },
         [](forms::Form& f) { return &Consolidation(f).cmDelete; },
         {},
         [](forms::Form& f) { return &Consolidation(f).cmdPicture(0); },
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 0); }},
        TriaxialTab("TriaxialCU", "삼축 CU", 1),
        TriaxialTab("TriaxialUU", "삼축 UU", 2),
        RockPage("RockUniaxial", "암석일축", "CB001Rockuniaxial", "frmRockUniaxial", 3),
        RockPage("PointLoad", "점하중", "CB001RockPointLoad", "frmLoadPoint", 3),
        RockPage("RockTriaxial", "암석삼축", "CB001Rocktriaxial", "frmRockTriaxial", 3),
        RockPage("JointShear", "절리면전단", "CB001RockJointshear", "frmJointShear", 3),
    };
    return cases;
}

class OnlyASaveWrites : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override
    {
        StoredTestsSite::SetUp();
        if (HasFatalFailure())
            return;
        picked = work + "/picked.jpg";
        ASSERT_NO_FATAL_FAILURE(MakePicture(picked, Qt::darkGreen));
    }

    // Every row of every table of the site and the bytes of every picture file (sitesnapshot::Snapshot).
    std::map<QString, QStringList> Snapshot() const { return sitesnapshot::Snapshot(site, images); }
    static QString Checksum(const QString& path) { return sitesnapshot::Checksum(path); }
    static QStringList Differences(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
    {
        return sitesnapshot::Differences(before, after);
    }

    // The page of the case opened from the tree, active, with nothing typed yet.
    static forms::Form* Open(const PageCase& c) { return OpenFromTree(c.node, c.pageName, c.arrive); }

    static long Lines(const PageCase& c, grid::SpreadGrid& grid) { return c.columns ? grid.MaxCols() : grid.MaxRows(); }

    // The text of the cell the script types into.
    static QString TypedCell(const PageCase& c, grid::SpreadGrid& grid)
    {
        return c.columns ? GetCellText(grid, 1, c.across) : GetCellText(grid, c.across, 1);
    }

    // A click on a cell of line `line` (the cell typed into, of that line).
    static void ClickLine(const PageCase& c, grid::SpreadGrid& grid, long line)
    {
        if (c.columns)
            ClickCell(grid, line, c.across);
        else
            ClickCell(grid, c.across, line);
    }

    // The script of a user's edits on the page of `c`, every question of the page answered 예 in the
    // real box; the texts of the boxes are added to `told`.
    void Edit(const PageCase& c, forms::Form& page, QStringList& told)
    {
        grid::SpreadGrid& grid = c.grid(page);
        const long stored = Lines(c, grid);
        ASSERT_EQ(stored, 3) << "the page shows three stored lines";
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
        // A cell of line 1 typed into.
        ClickLine(c, grid, 1);
        TypeKeys(grid, c.typed);
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(TypedCell(c, grid), c.typed);
        // The count lowered by one and raised again.
        if (c.count) {
            forms::TextBox& box = *c.count(page);
            ClickAndTypeCount(box, QString::number(stored - 1));
            EXPECT_EQ(Lines(c, grid), stored - 1);
            ClickAndTypeCount(box, QString::number(stored));
            EXPECT_EQ(Lines(c, grid), stored);
        }
        // 삽입 after line 1, 삭제 of the line inserted, then 삭제 of stored line 2.
        if (c.insert) {
            ClickLine(c, grid, 1);
            QTest::mouseClick(c.insert(page), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(Lines(c, grid), stored + 1) << "삽입 added no line";
        }
        if (c.remove) {
            for (int k = 0; k < (c.insert ? 2 : 1); ++k) {
                ClickLine(c, grid, 2);
                QTest::mouseClick(c.remove(page), Qt::LeftButton);
                QApplication::processEvents();
            }
            EXPECT_EQ(Lines(c, grid), stored - 1) << "삭제 did not take the lines away";
        }
        // From test to test of the list: a row of test 1's steps typed into and another deleted, then
        // test 2 and back to test 1.
        if (c.subRows) {
            grid::SpreadGrid& rows = *c.subRows(page);
            ClickLine(c, grid, 1);
            ASSERT_GE(rows.MaxRows(), 2) << "test 1 shows its stored rows";
            ClickCell(rows, 2, 1);
            TypeKeys(rows, "9");
            PressKey(rows, Qt::Key_Return);
            ClickCell(rows, 2, 2);
            QTest::mouseClick(c.remove(page), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(rows.MaxRows(), 1) << "삭제 of a step did not take it away";
            ClickLine(c, grid, 2);
            ClickLine(c, grid, 1);
        }
        told << boxes.Texts();
    }

    // The picture picked for line 1 in the file dialog (scripted).
    void PickPicture(const PageCase& c, forms::Form& page)
    {
        if (!c.picture)
            return;
        if (c.pictureOf)
            c.pictureOf(page);
        else
            ClickLine(c, c.grid(page), 1);
        (*ui)->Clear();
        (*ui)->AnswerOpen(picked);
        QTest::mouseClick(c.picture(page), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE((*ui)->AllAnswered()) << "no file dialog came";
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});
        (*ui)->Clear();
    }

    // The page left by a double click on the project's node, its question answered with `answer`;
    // the texts of the boxes are added to `told`.
    static void Leave(RealMessageBoxes::Answer answer, QStringList& told)
    {
        RealMessageBoxes boxes(answer);
        DoubleClickNode("Project");
        told << boxes.Texts();
    }

    QString picked;
};

// 저장 안 함: the database and the picture folder are as they were before the script.
TEST_P(OnlyASaveWrites, LettingThePageGoLeavesEverythingAsItWas)
{
    const PageCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    const std::map<QString, QStringList> before = Snapshot();
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Differences(before, Snapshot()), QStringList()) << "opening the page wrote";
    const QString storedText = TypedCell(c, c.grid(*page));
    QStringList told;
    ASSERT_NO_FATAL_FAILURE(Edit(c, *page, told));
    ASSERT_NO_FATAL_FAILURE(PickPicture(c, *page));
    const qsizetype asked = told.size();
    ASSERT_NO_FATAL_FAILURE(Leave(RealMessageBoxes::Answer::ClickNo, told));

    EXPECT_EQ(told.mid(asked), QStringList{UnsavedInputQuestion(page->Caption())}) << told.join("\n/ ").toStdString();
    EXPECT_FALSE(page->Visible());
    const QStringList changed = Differences(before, Snapshot());
    EXPECT_TRUE(changed.isEmpty()) << "저장 안 함 left a change behind:\n"
                                   << changed.join('\n').toStdString() << "\nboxes: " << told.join(" / ").toStdString();
    // Opened again, the page shows what is stored.
    page = Open(c);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Lines(c, c.grid(*page)), 3);
    EXPECT_EQ(TypedCell(c, c.grid(*page)), storedText);
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// 저장: the page's edits are stored, every rule of stored rows holds, and every picture name stored
// names its own existing file.
TEST_P(OnlyASaveWrites, SavingThePageStoresConsistentRowsAndPictures)
{
    const PageCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    const std::map<QString, QStringList> before = Snapshot();
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    QStringList told;
    ASSERT_NO_FATAL_FAILURE(Edit(c, *page, told));
    ASSERT_NO_FATAL_FAILURE(PickPicture(c, *page));
    const qsizetype asked = told.size();
    ASSERT_NO_FATAL_FAILURE(Leave(RealMessageBoxes::Answer::ClickYes, told));

    EXPECT_EQ(told.mid(asked), QStringList{UnsavedInputQuestion(page->Caption())}) << told.join("\n/ ").toStdString();
    EXPECT_FALSE(page->Visible()) << "the save failed";
    EXPECT_FALSE(forms::InputTyped(*page));
    EXPECT_FALSE(Differences(before, Snapshot()).isEmpty()) << "the save stored nothing";
    ExpectStoredRowsConsistent(site);
    EXPECT_EQ(PictureFaults(), QStringList());
    if (c.picture) {
        EXPECT_FALSE(Snapshot()["picture folder"].filter(" " + Checksum(picked)).isEmpty()) << "the picture picked was not stored";
    }
    // Opened again, the page shows what it stored: the lines left and what was typed.
    (*ui)->Clear();
    page = Open(c);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    EXPECT_EQ(Lines(c, grid), c.remove ? 2 : 3);
    EXPECT_EQ(TypedCell(c, grid), c.typed);
    if (c.subRows) {
        ClickLine(c, grid, 1);
        EXPECT_EQ(c.subRows(*page)->MaxRows(), 1);
        EXPECT_EQ(GetCellText(*c.subRows(*page), 2, 1), "9");
    }
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGridPage, OnlyASaveWrites, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Cases()[info.param].id); });

}  // namespace
