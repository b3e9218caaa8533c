#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/ErrorLog.h"
#include "platform/forms/TypedInput.h"

#include <optional>

namespace {

const char* const kWater = "FIELD_WATERPRESSURE";
const char* const kMeter = "FIELD_PRESSUREMETER";

QString Code(char letter, int n) { return QStringLiteral("P0142CB001%1%2").arg(QChar::fromLatin1(letter)).arg(n, 2, 10, QChar(u'0')); }

}  // namespace

class LabInfoRows : public LabInfoPage {
protected:
    // Water-pressure tests W01 to W0n; `picture` gives the tests whose own picture is stored (its
    // file holds "w<n>"), `steps` the number of steps of each test (pressures 1, 2, ...).
    void WaterPressureTests(int n, const std::vector<int>& picture, const std::vector<int>& steps)
    {
        for (int k = 1; k <= n; ++k) {
            const bool pictured = std::find(picture.begin(), picture.end(), k) != picture.end();
            StoredWaterPressure(Code('W', k), pictured ? QVariant(Code('W', k) + ".jpg") : QVariant());
            if (pictured) {
                Exec("update GEO_FIELD_WATERPRESSURE set GRAPH_LOCAL = ? where WP_CODE = ?",
                     {QStringLiteral("/picked/w%1.jpg").arg(k), Code('W', k)});
                PutPicture(kWater, Code('W', k) + ".jpg", QStringLiteral("w%1").arg(k).toUtf8());
            }
            for (int s = 1; s <= (k - 1 < static_cast<int>(steps.size()) ? steps[static_cast<std::size_t>(k - 1)] : 0); ++s)
                Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, ?, ?, 1, 1, 1, 1, 1, 1)", {Code('W', k), s, s});
        }
        Exec("update GEO_SITETEST set PRESSURE_NUM = ?", {n});
    }

    // Pressuremeter tests D01 to D0n at depths 1, 2, ...; `picture` as above ("d<n>").
    void PressuremeterTests(int n, const std::vector<int>& picture)
    {
        for (int k = 1; k <= n; ++k) {
            const bool pictured = std::find(picture.begin(), picture.end(), k) != picture.end();
            Exec("insert into GEO_FIELD_PRESSUREMETER (HOLE_CODE, FIELDPRES_CODE, FIELDPRES_DEPTH, FIELDPRES_KP, "
                 "FIELDPRES_EP, FIELDPRES_TUBE_TYPE, FIELDPRES_INSPECTED_BY, FIELDPRES_CHECKED_BY, GRAPH_IMAGE) values "
                 "('P0142CB001', ?, ?, 100, 200, 'NX', 'A', 'B', ?)",
                 {Code('D', k), k, pictured ? db::Value(Code('D', k) + ".jpg") : db::Value()});
            if (pictured)
                PutPicture(kMeter, Code('D', k) + ".jpg", QStringLiteral("d%1").arg(k).toUtf8());
        }
        Exec("update GEO_SITETEST set JEAHA_NUM = ?", {n});
    }

    // The second data cell of each row of `grid` (the depth of a test, the pressure of a step).
    static QStringList SecondCells(grid::SpreadGrid& grid)
    {
        QStringList cells = Cells(grid);
        for (QString& row : cells)
            row = row.section(u'|', 1, 1);
        return cells;
    }

    static QStringList Steps()
    {
        return Rows("select WP_CODE, WPTEST_ORDER, WPTEST_WATER_PRESSURE from GEO_WP_TEST order by WP_CODE, WPTEST_ORDER");
    }
};

TEST_F(LabInfoRows, InsertInTheMiddleMovesTheLaterTestsWithTheirStepsAndPictures)
{
    WaterPressureTests(3, {3}, {1, 0, 2});
    frmLabInfo& page = OpenAt(4);
    page.fpSpread(4).Click(2, 2);
    page.cmInsert.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    // The page only: the stored tests, steps, counts row and pictures stay until the page's save.
    const QStringList before{Code('W', 1) + "|~|~", Code('W', 2) + "|~|~", Code('W', 3) + "|P0142CB001W03.jpg|/picked/w3.jpg"};
    EXPECT_EQ(Rows("select WP_CODE, GRAPH_IMAGE, GRAPH_LOCAL from GEO_FIELD_WATERPRESSURE order by WP_CODE"), before);
    EXPECT_EQ(Steps(), QStringList({Code('W', 1) + "|1|1", Code('W', 3) + "|1|1", Code('W', 3) + "|2|2"}));
    EXPECT_EQ(Pictures(kWater), QStringList({"P0142CB001W03.jpg=w3"}));
    EXPECT_EQ(Rows("select PRESSURE_NUM from GEO_SITETEST"), QStringList({"3"}));
    EXPECT_EQ(page.txtNum(4).Text(), "4");
    const QStringList cells = Cells(page.fpSpread(4));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[2], "CB001W03||||||||||");
    EXPECT_EQ(cells[3], "CB001W04|D|10|15|60|5|0.00012|2.3|A|B|");
    EXPECT_EQ(page.PressureImage(), QStringList({"", "0", "0", "0", "P0142CB001W04.jpg"}));
    EXPECT_EQ(page.PressureLocal().value(4), "/picked/w3.jpg");
    // The new test's row is the active one (where the user types next), and so the row the buttons act on.
    EXPECT_EQ(page.CurRow(), 3);
    // The picture shown for the moved test is its own.
    page.fpSpread(4).Click(2, 4);
    EXPECT_EQ(page.txtImageName.Text(), "/picked/w3.jpg");

    // The save renumbers the stored tests with their steps and pictures, in one go.
    SetCellText(page.fpSpread(4), 2, 3, "E");
    for (long c = 3; c <= 10; ++c)
        SetCellText(page.fpSpread(4), c, 3, GetCellText(page.fpSpread(4), c, 1));
    ASSERT_TRUE(page.SaveLabInfo(100, true));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select WP_CODE, FIELDWP_PACKER_TYPE, GRAPH_IMAGE, GRAPH_LOCAL from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({Code('W', 1) + "|D|~|~", Code('W', 2) + "|D|~|~", Code('W', 3) + "|E|~|~",
                           Code('W', 4) + "|D|P0142CB001W04.jpg|/picked/w3.jpg"}));
    EXPECT_EQ(Steps(), QStringList({Code('W', 1) + "|1|1", Code('W', 4) + "|1|1", Code('W', 4) + "|2|2"}));
    EXPECT_EQ(Pictures(kWater), QStringList({"P0142CB001W04.jpg=w3"}));
    EXPECT_EQ(Rows("select PRESSURE_NUM from GEO_SITETEST"), QStringList({"4"}));
    EXPECT_EQ(BrokenRules(), QStringList());
}

TEST_F(LabInfoRows, InsertWithNothingChosenGoesToTheTopAndAfterTheLastRowMovesNothing)
{
    WaterPressureTests(2, {1}, {});
    frmLabInfo& page = OpenAt(4);
    ASSERT_EQ(page.CurRow(), 0);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(Rows("select WP_CODE from GEO_FIELD_WATERPRESSURE order by WP_CODE"), QStringList({Code('W', 1), Code('W', 2)}));
    EXPECT_EQ(Pictures(kWater), QStringList({"P0142CB001W01.jpg=w1"}));
    EXPECT_EQ(GetCellText(page.fpSpread(4), 2, 1), "");
    EXPECT_EQ(page.txtNum(4).Text(), "3");
    for (long c = 2; c <= 10; ++c)
        SetCellText(page.fpSpread(4), c, 1, GetCellText(page.fpSpread(4), c, 2));
    ASSERT_TRUE(page.SaveLabInfo(100, true));
    EXPECT_EQ(Rows("select WP_CODE, GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({Code('W', 1) + "|~", Code('W', 2) + "|P0142CB001W02.jpg", Code('W', 3) + "|~"}));
    EXPECT_EQ(Pictures(kWater), QStringList({"P0142CB001W02.jpg=w1"}));

    Exec("update GEO_SITETEST set PRESSURE_NUM = 0");
    page.fpSpread(4).Click(2, 3);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(Rows("select WP_CODE from GEO_FIELD_WATERPRESSURE order by WP_CODE"), QStringList({Code('W', 1), Code('W', 2), Code('W', 3)}));
    EXPECT_EQ(Rows("select PRESSURE_NUM from GEO_SITETEST"), QStringList({"0"}));
    EXPECT_EQ(page.txtNum(4).Text(), "4");
    EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 4), "CB001W04");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LabInfoRows, DeletingATestTakesItsPictureAndMovesTheLaterOnesDown)
{
    struct Case {
        const char* what;
        std::vector<int> pictures;
        long row;
        QStringList files;
        QStringList depths;
    };
    const Case cases[] = {
        {"middle row", {1, 2, 3}, 2, {"P0142CB001D01.jpg=d1", "P0142CB001D02.jpg=d3"}, {"1", "3"}},
        {"middle row, next row without picture", {1, 2}, 2, {"P0142CB001D01.jpg=d1"}, {"1", "3"}},
        {"last row", {1, 2, 3}, 3, {"P0142CB001D01.jpg=d1", "P0142CB001D02.jpg=d2"}, {"1", "2"}},
        {"first row", {1, 2, 3}, 1, {"P0142CB001D01.jpg=d2", "P0142CB001D02.jpg=d3"}, {"2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from GEO_FIELD_PRESSUREMETER");
        QDir(gImagePath + "/" + kMeter).removeRecursively();
        PressuremeterTests(3, c.pictures);
        frmLabInfo& page = OpenAt(6);
        page.fpSpread(6).Click(2, c.row);
        page.cmDelete.SetValue(true);
        EXPECT_TRUE(Messages().empty());
        // The page only, until its save.
        EXPECT_EQ(Rows("select count(*) from GEO_FIELD_PRESSUREMETER"), QStringList({"3"}));
        EXPECT_EQ(Pictures(kMeter).size(), c.pictures.size());
        ASSERT_TRUE(page.SaveLabInfo(100, true));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Rows("select FIELDPRES_CODE from GEO_FIELD_PRESSUREMETER order by FIELDPRES_CODE"),
                  QStringList({Code('D', 1), Code('D', 2)}));
        EXPECT_EQ(Rows("select FIELDPRES_DEPTH from GEO_FIELD_PRESSUREMETER order by FIELDPRES_CODE"), c.depths);
        EXPECT_EQ(Pictures(kMeter), c.files);
        for (const QString& file : c.files) {
            const QString name = file.section(u'=', 0, 0);
            EXPECT_EQ(Rows("select count(*) from GEO_FIELD_PRESSUREMETER where GRAPH_IMAGE = ?", {name}), QStringList({"1"}));
        }
        EXPECT_EQ(Rows("select JEAHA_NUM from GEO_SITETEST"), QStringList({"2"}));
        EXPECT_EQ(page.txtNum(6).Text(), "2");
        EXPECT_EQ(page.fpSpread(6).MaxRows(), 2);
        EXPECT_EQ(GetCellText(page.fpSpread(6), 1, 2), "CB001D02");
        UnloadLettingGo();
    }
}

TEST_F(LabInfoRows, DeleteAfterAHeaderClickOrWithNothingChosenChangesNothing)
{
    PressuremeterTests(2, {1});
    frmLabInfo& page = OpenAt(6);
    for (const bool header : {false, true}) {
        SCOPED_TRACE(header);
        (*ui)->Clear();
        if (header)
            page.fpSpread(6).Click(3, 0);
        (*ui)->AnswerMsgBox();
        page.cmDelete.SetValue(true);
        EXPECT_EQ(Messages(), std::vector<QString>({"컬럼을 선택하세요!"}));
        EXPECT_EQ((*ui)->Transcript().front().title, "정보");
        EXPECT_EQ(Rows("select count(*) from GEO_FIELD_PRESSUREMETER"), QStringList({"2"}));
        EXPECT_EQ(page.fpSpread(6).MaxRows(), 2);
        EXPECT_EQ(Pictures(kMeter).size(), 1);
    }
}

TEST_F(LabInfoRows, ADeletedStepLeavesTheOtherStepsNumberedFromOne)
{
    WaterPressureTests(2, {}, {2, 5});
    frmLabInfo& page = OpenAt(4);
    page.fpSpread(4).Click(2, 2);
    ASSERT_EQ(page.fpSpread(9).MaxRows(), 5);
    ClickCell(page.fpSpread(9), 3, 3);
    page.cmDelete.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Steps().size(), 7);  // the page only, until its save
    ASSERT_TRUE(page.SaveLabInfo(100, true));
    EXPECT_EQ(Steps(), QStringList({Code('W', 1) + "|1|1", Code('W', 1) + "|2|2", Code('W', 2) + "|1|1",
                                    Code('W', 2) + "|2|2", Code('W', 2) + "|3|4", Code('W', 2) + "|4|5"}));
    EXPECT_EQ(page.fpSpread(9).MaxRows(), 4);
    EXPECT_EQ(GetCellText(page.fpSpread(9), 0, 4), "04");
    EXPECT_EQ(GetCellText(page.fpSpread(9), 2, 3), "4");

    // A header click: the message; an empty steps grid: nothing.
    page.fpSpread(9).Click(2, 0);
    (*ui)->AnswerMsgBox();
    page.cmDelete.SetValue(true);
    EXPECT_EQ(Messages(), std::vector<QString>({"컬럼을 선택하세요!"}));
    page.SetGrid(9, 0);
    page.fpSpread(9).Click(2, 1);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Steps().size(), 6);
}

// On 현장수압 a step chosen as a user chooses it (a click on one of its cells, on its number, or the arrow
// keys) and 삭제 clicked: that step goes from the grid, and the steps after it move up a number; nothing is
// written until the page's save, which stores the steps left numbered from 1, or, when one of them is
// incomplete, tells it with the number it shows and stores nothing.
TEST_F(LabInfoRows, ADeletedStepIsTheStepChosenAndNothingElseIsWritten)
{
    enum class Choose { Cell, Number, Keys };
    struct Case {
        const char* what;
        Choose choose;
        long row;                  // the step chosen
        bool emptyThird;           // the third step's pressure emptied first (not stored)
        bool added;                // a step added after the first one first (삽입, not stored)
        QStringList grid;          // the pressures and labels shown afterwards
        QStringList stored;
        std::vector<QString> told;
    };
    const QString w1 = Code('W', 1);
    const std::vector<Case> cases = {
        {"a click on a cell", Choose::Cell, 2, false, false, {"01:1", "02:3"}, {w1 + "|1|1", w1 + "|2|3"}, {}},
        {"a click on its number", Choose::Number, 2, false, false, {"01:1", "02:3"}, {w1 + "|1|1", w1 + "|2|3"}, {}},
        {"the arrow keys", Choose::Keys, 2, false, false, {"01:1", "02:3"}, {w1 + "|1|1", w1 + "|2|3"}, {}},
        {"the last step", Choose::Cell, 3, false, false, {"01:1", "02:2"}, {w1 + "|1|1", w1 + "|2|2"}, {}},
        {"another step incomplete", Choose::Cell, 2, true, false, {"01:1", "02:"}, {w1 + "|1|1", w1 + "|2|2", w1 + "|3|3"},
         {"2번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!"}},
        {"a step added, another incomplete", Choose::Cell, 3, true, true, {"01:1", "02:", "03:"},
         {w1 + "|1|1", w1 + "|2|2", w1 + "|3|3"}, {"2번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from GEO_FIELD_WATERPRESSURE");
        Exec("delete from GEO_WP_TEST");
        WaterPressureTests(1, {}, {3});
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(4);
        grid::SpreadGrid& steps = page.fpSpread(9);
        ClickCell(page.fpSpread(4), 2, 1);
        ASSERT_EQ(steps.MaxRows(), 3);
        if (c.emptyThird)
            SetCellText(steps, 2, 3, "");
        if (c.added) {
            ClickCell(steps, 3, 1);
            QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
            ASSERT_EQ(steps.MaxRows(), 4);
        }
        switch (c.choose) {
        case Choose::Cell: ClickCell(steps, 3, c.row); break;
        case Choose::Number: ClickCell(steps, 0, c.row); break;
        case Choose::Keys:
            ClickCell(steps, 3, 1);
            PressKey(steps, Qt::Key_Escape);
            for (long r = 1; r < c.row; ++r)
                PressKey(steps, Qt::Key_Down);
            break;
        }
        ASSERT_EQ(steps.ActiveRow(), c.row);
        QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(Messages().empty());
        QStringList shown;
        for (long r = 1; r <= steps.MaxRows(); ++r)
            shown << GetCellText(steps, 0, r) + ":" + GetCellText(steps, 2, r);
        EXPECT_EQ(shown, c.grid);
        EXPECT_EQ(Steps(), QStringList({w1 + "|1|1", w1 + "|2|2", w1 + "|3|3"}));
        for (std::size_t k = 0; k < c.told.size(); ++k)
            (*ui)->AnswerMsgBox();
        EXPECT_EQ(page.SaveLabInfo(100, true), c.told.empty());
        EXPECT_EQ(Messages(), c.told);
        EXPECT_EQ(Steps(), c.stored);
        UnloadLettingGo();
    }
}

TEST_F(LabInfoRows, TheShownStepsFollowTheirTestToItsNewCode)
{
    WaterPressureTests(3, {}, {0, 0, 1});
    frmLabInfo& page = OpenAt(4);
    page.fpSpread(4).Click(2, 3);
    ASSERT_EQ(page.CurSubCode(), Code('W', 3));
    // A click whose steps fail their check keeps them and their test, and the list stays at that test.
    SetCellText(page.fpSpread(9), 2, 1, "");
    (*ui)->AnswerMsgBox();
    page.fpSpread(4).Click(2, 1);
    EXPECT_EQ(page.CurSubCode(), Code('W', 3));
    EXPECT_EQ(page.CurRow(), 3);
    EXPECT_EQ(page.fpSpread(4).ActiveRow(), 3);
    // An insert above it (after a header click) moves it on the page: the steps shown follow it.
    page.fpSpread(4).Click(2, 0);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(page.fpSpread(4).MaxRows(), 4);
    EXPECT_EQ(page.CurSubCode(), Code('W', 4));
    EXPECT_EQ(GetCellText(page.fpSpread(9), 1, 1), "CB001W04");
    EXPECT_EQ(Steps(), QStringList({Code('W', 3) + "|1|1"}));
    // The save moves the stored test with its step, stored as typed.
    for (long c = 2; c <= 10; ++c)
        SetCellText(page.fpSpread(4), c, 1, GetCellText(page.fpSpread(4), c, 2));
    SetCellText(page.fpSpread(9), 2, 1, "8");
    ASSERT_TRUE(page.SaveLabInfo(4, true));
    EXPECT_EQ(Steps(), QStringList({Code('W', 4) + "|1|8"}));

    // Deleting the shown test, the last one, shows the steps of the test above it, which has none; the
    // save deletes the test with its step.
    page.fpSpread(4).Click(2, 4);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(page.CurSubCode(), Code('W', 3));
    EXPECT_EQ(page.fpSpread(4).ActiveRow(), 3);
    EXPECT_EQ(page.fpSpread(9).MaxRows(), 0);
    EXPECT_EQ(Steps(), QStringList({Code('W', 4) + "|1|8"}));
    ASSERT_TRUE(page.SaveLabInfo(4, true));
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(BrokenRules(), QStringList());
}

TEST_F(LabInfoRows, AFailedRenumberingChangesNothing)
{
    struct Case {
        const char* what;
        const char* event;
        bool insert;
    };
    for (const Case& c : {Case{"insert", "update", true}, Case{"delete", "delete", false}}) {
        SCOPED_TRACE(c.what);
        Exec("drop trigger if exists fail_half_way");
        Exec("delete from GEO_FIELD_WATERPRESSURE");
        Exec("delete from GEO_WP_TEST");
        WaterPressureTests(3, {2, 3}, {0, 1, 1});
        frmLabInfo& page = OpenAt(4);
        FailOn("GEO_FIELD_WATERPRESSURE", c.event, "1");
        const QStringList files = Pictures(kWater);
        page.fpSpread(4).Click(2, 2);
        (*ui)->Clear();
        (c.insert ? page.cmInsert : page.cmDelete).SetValue(true);
        EXPECT_TRUE(Messages().empty());
        if (c.insert)
            for (long col = 2; col <= 10; ++col)
                SetCellText(page.fpSpread(4), col, 3, GetCellText(page.fpSpread(4), col, 2));
        // The renumbering runs with the page's save, which fails as one: told, logged, nothing changed,
        // and the page keeps what it shows.
        (*ui)->AnswerMsgBox();
        EXPECT_FALSE(page.SaveLabInfo(100, true));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(Messages()[0].startsWith("현장시험 자료를 저장할 수 없습니다."));
        EXPECT_EQ(Rows("select WP_CODE, GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
                  QStringList({Code('W', 1) + "|~", Code('W', 2) + "|P0142CB001W02.jpg", Code('W', 3) + "|P0142CB001W03.jpg"}));
        EXPECT_EQ(Steps(), QStringList({Code('W', 2) + "|1|1", Code('W', 3) + "|1|1"}));
        EXPECT_EQ(Rows("select PRESSURE_NUM from GEO_SITETEST"), QStringList({"3"}));
        EXPECT_EQ(page.fpSpread(4).MaxRows(), c.insert ? 4 : 2);
        EXPECT_EQ(Pictures(kWater), files);
        QFile log(ErrLogPath(kFormLogFile));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(" [Err]LapInfo-> SavePRESSURE "));
        UnloadLettingGo();
        EXPECT_EQ(Pictures(kWater), files);
    }
}

TEST_F(LabInfoRows, ListTabRowsChangeOnlyTheGridAndNoRowHundred)
{
    frmLabInfo& page = OpenAt(0);
    page.fpSpread(0).Click(2, 1);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"1.5|12|30", "||", "3|20|30"}));
    EXPECT_EQ(page.txtNum(0).Text(), "3");
    page.fpSpread(0).Click(2, 1);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"||", "3|20|30"}));
    EXPECT_EQ(page.txtNum(0).Text(), "2");
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
    EXPECT_TRUE(Messages().empty());

    page.txtNum(0).SetText("99");
    page.fpSpread(0).Click(2, 5);
    (*ui)->AnswerMsgBox();
    page.cmInsert.SetValue(true);
    EXPECT_EQ(Messages(), std::vector<QString>({"주의: 최고 2 자리까지의 값을 입력하세요."}));
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 99);
    EXPECT_EQ(page.txtNum(0).Text(), "99");
}

TEST_F(LabInfoRows, TheButtonsActOnlyOnTheGridOfTheTabShown)
{
    WaterPressureTests(2, {}, {});
    frmLabInfo& page = OpenAt(4);
    page.fpSpread(4).Click(2, 1);
    // Leaving the tab fails its check: the page stays on tab 4, the last grid clicked is grid 4.
    SetCellText(page.fpSpread(4), 2, 1, "");
    (*ui)->AnswerMsgBox();
    page.SSTab.SetTab(0);
    ASSERT_EQ(page.CurGrid(), 4);
    ASSERT_EQ(page.SSTab.Tab(), 4);
    page.cmInsert.SetValue(true);
    EXPECT_EQ(page.fpSpread(4).MaxRows(), 3);
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 2);
    EXPECT_EQ(Rows("select count(*) from GEO_FIELD_WATERPRESSURE"), QStringList({"2"}));
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(LabInfoRows, StoredCodesWithAGapTakeTheirRowNumbersWhenTheCountChanges)
{
    StoredWaterPressure(Code('W', 1));
    StoredWaterPressure(Code('W', 3), Code('W', 3) + ".jpg");
    PutPicture(kWater, Code('W', 3) + ".jpg", "w3");
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 5, 1, 1, 1, 1, 1, 1)", {Code('W', 3)});
    frmLabInfo& page = OpenAt(4);
    ASSERT_EQ(GetCellText(page.fpSpread(4), 1, 2), "CB001W03");
    page.txtNum(4).SetText("3");
    EXPECT_TRUE(Messages().empty());
    // The page only: the stored test keeps its code, step and picture until the page's save.
    EXPECT_EQ(Rows("select WP_CODE, GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({Code('W', 1) + "|~", Code('W', 3) + "|P0142CB001W03.jpg"}));
    EXPECT_EQ(Steps(), QStringList({Code('W', 3) + "|1|5"}));
    EXPECT_EQ(Pictures(kWater), QStringList({"P0142CB001W03.jpg=w3"}));
    EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 2), "CB001W02");
    EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 3), "CB001W03");
    EXPECT_EQ(page.PressureImage().value(2), "P0142CB001W02.jpg");

    Type(page.fpSpread(4), {"CB001W01|D|10|15|60|5|0.00012|2.3|A|B|", "CB001W02|D|10|15|60|5|0.00012|2.3|A|B|",
                            "CB001W03|D|20|25|60|5|0.00012|2.3|A|B|"});
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select WP_CODE, FIELDWP_DEPTH_FROM, GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({Code('W', 1) + "|10|~", Code('W', 2) + "|10|P0142CB001W02.jpg", Code('W', 3) + "|20|~"}));
    EXPECT_EQ(Steps(), QStringList({Code('W', 2) + "|1|5"}));
    EXPECT_EQ(Pictures(kWater), QStringList({"P0142CB001W02.jpg=w3"}));
}

TEST_F(LabInfoRows, ATypedCountKeepsThePictureEntriesOfTheRowsThatRemain)
{
    WaterPressureTests(2, {1, 2}, {});
    frmLabInfo& page = OpenAt(4);
    forms::TextBox& box = page.txtNum(4);
    box.SetFocus();
    box.selectAll();
    QTest::keyClicks(&box, "3");
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(page.fpSpread(4).MaxRows(), 3);
    EXPECT_EQ(page.PressureImage().value(1), "P0142CB001W01.jpg");
    EXPECT_EQ(page.PressureImage().value(2), "P0142CB001W02.jpg");
    EXPECT_EQ(page.PressureImage().value(3, "0"), "0");
    EXPECT_EQ(Pictures(kWater).size(), 2);
}

TEST_F(LabInfoRows, PermeabilityTestsMoveWithTheirReadingsAndADeletedReadingGoesWithTheSave)
{
    for (int k = 1; k <= 3; ++k) {
        StoredPermeability(Code('E', k));
        for (int time : {10, 20})
            Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', ?, ?, ?, 2, 3, 4, 5)", {Code('E', k), time, k});
    }
    Exec("update GEO_SITETEST set LEAK_NUM = 3");
    frmLabInfo& page = OpenAt(5);
    page.fpSpread(5).Click(2, 3);
    page.fpSpread(5).Click(2, 1);
    page.cmDelete.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    const auto readings = [] {
        return Rows("select FIELDPER_CODE, FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD from GEO_FIELDPER_SUB "
                    "order by FIELDPER_CODE, FIELDPER_SUB_TIME");
    };
    const QStringList stored = readings();
    EXPECT_EQ(stored.size(), 6);
    EXPECT_EQ(Rows("select LEAK_NUM from GEO_SITETEST"), QStringList({"3"}));
    ASSERT_TRUE(page.SaveLabInfo(100, true));
    EXPECT_EQ(readings(), QStringList({Code('E', 1) + "|10|2", Code('E', 1) + "|20|2", Code('E', 2) + "|10|3",
                                       Code('E', 2) + "|20|3"}));
    EXPECT_EQ(Rows("select LEAK_NUM from GEO_SITETEST"), QStringList({"2"}));
    EXPECT_EQ(GetCellText(page.fpSpread(5), 0, 1), Code('E', 1));
    // Its test gone, the readings grid shows those of the test that took its row.
    EXPECT_EQ(page.CurSubCode(), Code('E', 1));
    EXPECT_EQ(Cells(page.fpSpread(10)), QStringList({"10|2|2|3|4|5", "20|2|2|3|4|5"}));

    page.fpSpread(5).Click(2, 2);
    page.fpSpread(10).Click(2, 1);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(readings().size(), 4);
    EXPECT_EQ(Cells(page.fpSpread(10)), QStringList({"20|3|2|3|4|5"}));
    ASSERT_TRUE(page.SaveLabInfo(100, true));
    EXPECT_EQ(readings(), QStringList({Code('E', 1) + "|10|2", Code('E', 1) + "|20|2", Code('E', 2) + "|20|3"}));
    EXPECT_TRUE(Messages().empty());
}


// 삭제 of the test on show: the test that takes its row is marked, with its own graph shown, not the
// graph of the test deleted.
TEST_F(LabInfoRows, ADeleteShowsTheGraphOfTheTestThatTakesTheRow)
{
    WaterPressureTests(3, {2}, {1, 1, 1});
    frmLabInfo& page = OpenAt(4);
    page.fpSpread(4).Click(2, 1);
    EXPECT_EQ(page.txtImageName.Text(), "");
    page.cmDelete.SetValue(true);
    ASSERT_EQ(page.txtNum(4).Text(), "2");
    ASSERT_FALSE(page.PressureLocal().value(1).isEmpty());
    EXPECT_EQ(page.txtImageName.Text(), page.PressureLocal().value(1));
}

// The row buttons act on the row the grid shows picked, reached with the arrow keys as well as with a
// click: on a list tab, on the pressuremeter tab (whose tests have no steps to follow them) and on the
// steps of a water-pressure test.
TEST_F(LabInfoRows, TheRowButtonsActOnTheRowReachedWithTheArrowKeys)
{
    struct Case {
        const char* what;
        int tab;
        int grid;
        bool insert;
        int downs;           // Down presses after a click on the first row
        QStringList shown;   // the rows afterwards (of a coded tab or the steps: the depth or pressure only)
    };
    const Case cases[] = {
        {"삭제 of the second SPT row", 0, 0, false, 1, {"1.5|12|30"}},
        {"삽입 after the second SPT row", 0, 0, true, 1, {"1.5|12|30", "3|20|30", "||"}},
        {"삭제 of the third pressuremeter test", 6, 6, false, 2, {"1", "2"}},
        {"삽입 after the second pressuremeter test", 6, 6, true, 1, {"1", "2", "", "3"}},
        {"삽입 after the second step", 4, 9, true, 1, {"1", "2", "", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from GEO_FIELD_PRESSUREMETER");
        Exec("delete from GEO_FIELD_WATERPRESSURE");
        Exec("delete from GEO_WP_TEST");
        PressuremeterTests(3, {});
        WaterPressureTests(1, {}, {3});
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& grid = page.fpSpread(c.grid);
        ClickCell(grid, 2, 1);
        PressKey(grid, Qt::Key_Escape);
        for (int k = 0; k < c.downs; ++k)
            PressKey(grid, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(grid.ActiveRow(), 1 + c.downs);
        QTest::mouseClick(c.insert ? &page.cmInsert : &page.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(c.grid != 0 ? SecondCells(grid) : Cells(grid), c.shown);
        // Nothing is written before the save.
        EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
        EXPECT_EQ(Rows("select count(*) from GEO_FIELD_PRESSUREMETER"), QStringList({"3"}));
        EXPECT_EQ(Steps().size(), 3);
        UnloadLettingGo();
    }
}

// After 삽입, 삭제 or a count the row the grid shows picked is the row the next button acts on, with its own
// graph: after 삽입 the new row is picked; after 삭제 the row that takes its place is picked (when the
// last one went, none), after a count that cut it off the row shown.
TEST_F(LabInfoRows, AfterARowButtonTheRowShownPickedIsTheRowTheNextButtonActsOn)
{
    enum class First { Insert, Delete, Count };
    struct Case {
        const char* what;
        int tab;
        long row;            // the row clicked
        First first;         // what comes before 삭제
        const char* count;   // the count typed (First::Count)
        long picked;         // the row shown picked then
        QString graph;       // the graph name shown then ("" for none)
        QStringList left;    // the rows after 삭제 (of the pressuremeter: the depths)
    };
    const Case cases[] = {
        // (삽입 makes the new row the active one: 삭제 then takes it back)
        {"SPT: 삽입 after the second row", 0, 2, First::Insert, "", 3, "", {"1.5|12|30", "3|20|30", "6|30|30"}},
        // (삭제 of the last row leaves the current row where it was, past the rows: nothing is picked, and
        // 삭제 again takes nothing)
        {"SPT: 삭제 of the last row", 0, 3, First::Delete, "", 1, "", {"1.5|12|30", "3|20|30"}},
        {"SPT: a count that cuts off the row picked", 0, 3, First::Count, "1", 1, "", {}},
        // (a count typed picks the last row it had: the row added comes after it)
        {"SPT: a higher count", 0, 2, First::Count, "4", 4, "", {"1.5|12|30", "3|20|30", "6|30|30"}},
        // (the graph shown stays the one the click showed, as after an arrow to another test)
        {"pressuremeter: 삽입 after the second test", 6, 2, First::Insert, "", 3, "/picked/d2.jpg", {"1", "2", "3"}},
        {"pressuremeter: 삭제 of the second test", 6, 2, First::Delete, "", 2, "/picked/d3.jpg", {"1"}},
        {"pressuremeter: 삭제 of the last test", 6, 3, First::Delete, "", 1, "", {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from GEO_FIELD_PRESSUREMETER");
        Exec("delete from GEO_SPT where DEPTH_SPT = 6");
        Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB001', 6, 30, 30)");
        Exec("update GEO_SITETEST set SPT_NUM = 3");
        PressuremeterTests(3, {1, 2, 3});
        for (int k = 1; k <= 3; ++k)
            Exec("update GEO_FIELD_PRESSUREMETER set GRAPH_LOCAL = ? where FIELDPRES_CODE = ?",
                 {QStringLiteral("/picked/d%1.jpg").arg(k), Code('D', k)});
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& grid = page.fpSpread(c.tab);
        ClickCell(grid, 2, c.row);
        if (c.first == First::Count)
            TypeCount(page, c.tab, c.count);
        else
            QTest::mouseClick(c.first == First::Insert ? &page.cmInsert : &page.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(grid.ActiveRow(), c.picked);
        if (c.tab == 6)
            EXPECT_EQ(page.txtImageName.Text(), c.graph);
        QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(c.tab == 6 ? SecondCells(grid) : Cells(grid), c.left);
        UnloadLettingGo();
    }
}

// 삽입 in the steps or readings grid while its list has no test makes no row: a step or reading typed there
// would belong to no test, and the save would drop it. The user is told to give the tests first; with the
// real box and with the scripted one.
TEST_F(LabInfoRows, NoStepOrReadingIsAddedWithoutATest)
{
    struct Case {
        int tab;
        int sub;
        const char* told;
    };
    const Case cases[] = {
        {4, 9, "현장수압시험 횟수를 입력하세요!"},
        {5, 10, "현장투수시험 횟수를 입력하세요!"},
    };
    for (const bool realBox : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("tab %1, %2 box").arg(c.tab).arg(realBox ? "real" : "scripted").toStdString());
            (*ui)->Clear();
            frmLabInfo& page = OpenAt(c.tab);
            ASSERT_EQ(page.fpSpread(c.tab).MaxRows(), 0);
            std::optional<RealMessageBoxes> boxes;
            if (realBox)
                boxes.emplace();
            else
                (*ui)->AnswerMsgBox();
            ClickCell(page.fpSpread(c.sub), 2, 0);
            QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
            QApplication::processEvents();
            const std::vector<QString> scripted = Messages();
            EXPECT_EQ(realBox ? boxes->Texts() : QStringList(scripted.begin(), scripted.end()), QStringList({c.told}));
            EXPECT_EQ(page.fpSpread(c.sub).MaxRows(), 0);
            EXPECT_FALSE(forms::InputTyped(page));
            boxes.reset();
            UnloadLettingGo();
        }
    }
}

// A row inserted with 삽입 looks as the rows the page loaded: its cells centred as the layout centres the
// grid's cells, in every grid the button adds rows to: the steps and readings of the test shown (also
// the first reading of a test that has none), the test lists and a list tab. The readings inserted were
// left-aligned until the page was loaded again.
TEST_F(LabInfoRows, AnInsertedRowIsAlignedAsTheLoadedRows)
{
    WaterPressureTests(2, {}, {3, 3});
    for (int k = 1; k <= 2; ++k)
        StoredPermeability(Code('E', k));
    for (int time : {10, 20, 30})
        Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', ?, ?, 1, 2, 3, 4, 5)", {Code('E', 1), time});
    Exec("update GEO_SITETEST set LEAK_NUM = 2");
    struct Case {
        const char* what;
        int tab;
        int grid;
        long testRow;   // the test whose steps or readings are shown (0: none to pick)
        long row;       // the row clicked before 삽입 (0: the header row)
        long reference; // a loaded row of the grid (0: the grid shows none; the readings of E01 show how)
    };
    const Case cases[] = {
        {"readings, after the second", 5, 10, 1, 2, 1},
        {"readings of a test with none, the first", 5, 10, 2, 0, 0},
        {"steps, after the second", 4, 9, 1, 2, 1},
        {"water-pressure tests, after the first", 4, 4, 0, 1, 2},
        {"permeability tests, after the second", 5, 5, 0, 2, 1},
        {"SPT, after the first", 0, 0, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& grid = page.fpSpread(c.grid);
        if (c.testRow >= 1)
            ClickCell(page.fpSpread(c.tab), 3, c.testRow);
        ASSERT_GE(grid.MaxRows(), c.row);
        std::vector<int> expected;
        for (long col = 1; col <= grid.MaxCols(); ++col) {
            const long r = c.reference >= 1 ? c.reference : 0;
            const grid::CellFormat loaded = grid.EffectiveFormat(grid.PhysicalRow(r), grid.PhysicalCol(col));
            expected.push_back(loaded.hAlign.value_or(grid::TypeHAlignLeft));
            EXPECT_EQ(expected.back(), grid::TypeHAlignCenter) << "column " << col << " as loaded";
        }
        ClickCell(grid, 2, c.row);
        PressKey(grid, Qt::Key_Escape);
        const long before = grid.MaxRows();
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(grid.MaxRows(), before + 1);
        const long inserted = c.row + 1;
        for (long col = 1; col <= grid.MaxCols(); ++col) {
            const int pc = grid.PhysicalCol(col);
            if (grid.isColumnHidden(pc))
                continue;
            EXPECT_EQ(grid.EffectiveFormat(grid.PhysicalRow(inserted), pc).hAlign.value_or(grid::TypeHAlignLeft),
                      expected[static_cast<std::size_t>(col - 1)])
                << "row " << inserted << ", column " << col;
        }
        EXPECT_TRUE(Messages().empty()) << Messages().front().toStdString();
        UnloadLettingGo();
    }
}
