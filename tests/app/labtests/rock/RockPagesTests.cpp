// What the three one-picture rock pages share, as a table over the pages.
#include "tests/support/UserKeys.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/app/labtests/rock/RockFixture.h"

#include "app/labtests/rock/frmJointShear.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockTriaxial.h"
#include "app/labtests/rock/frmRockUniaxial.h"
#include "platform/forms/TypedInput.h"
#include "tests/support/LayoutAudit.h"

#include <QRegularExpression>

#include <functional>

namespace {

struct PageCase {
    const char* name;
    std::function<RockTestForm&()> open;
    const char* caption;
    const char* tag;
    const char* table;
    const char* codeColumn;
    const char* letter;
    const char* folder;
    double labelWidth;
    const char* deleteButton;
    const char* hint;
    const char* next;
    const char* logTag;
    QStringList groups;   // group-label column, rows 0 to the last
    QStringList labels;   // row-label column, rows 0 to the last
    std::vector<std::pair<long, long>> spans;  // first row, rows joined
    QStringList columns;  // table columns of rows 1 to the last
};

const std::vector<PageCase>& Pages()
{
    static const std::vector<PageCase> pages{
        {"frmJointShear", [] () -> RockTestForm& { return RockProject::Open<frmJointShear>(); }, "절리면전단시험", "9",
         "GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", "J", "ROCK_JOINTSHEAR", 17, "cmbPic_Delete",
         "절리면전단시험결과 그래프를 입력하세요..", "마침", "RockJointShear",
         {"시험회차", "심도", "", "최종결과", "", "", "", ""},
         {"시험회차", "심도 From(m)", "심도 To(m)", "내부마찰각(\u03A6, \u02DA)", "점착력(c, Kgf/\u33A0)",
          "수직응력(\u03C3, Kgf/\u33A0)", "전단응력(τ, Kgf/\u33A0)", "절리면압축강도(JCS, Kgf/\u33A0)"},
         {{1, 2}, {3, 5}},
         {"RJOINT_DEPTH_FROM", "RJOINT_DEPTH_TO", "RJOINT_PHI", "RJOINT_C", "RJOINT_NORAML_STRESS", "RJOINT_SHEAR_STRESS",
          "RJOINT_JCS"}},
        {"frmLoadPoint", [] () -> RockTestForm& { return RockProject::Open<frmLoadPoint>(); }, "점하중", "8",
         "GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", "O", "ROCK_POINTLOAD", 15, "cmbPic_Delete",
         "점하중시험결과 그래프를 입력하세요.", "다음", "RockLoadPoint",
         {"시험번호", "시험결과", "", "", "", "", "", ""},
         {"시험번호", "심도 From(m)", "심도 To(m)", "직경(D, cm)", "길이(H, cm)", "인장강도(kgf/\u33A0)",
          "점하중강도(kgf/\u33A0)", "일축압축강도(kgf/\u33A0)"},
         {{1, 7}},
         {"DEPTH_FROM", "DEPTH_TO", "DIA", "LENGTH", "TESILESTRENGTH", "POINTSTRENGTH", "UNIAXIAL"}},
        {"frmRockTriaxial", [] () -> RockTestForm& { return RockProject::Open<frmRockTriaxial>(); }, "암석삼축압축시험", "7",
         "GEO_ROCK_TRIAXIAL", "RTRI_CODE", "T", "ROCK_TRIAXIAL", 17, "cmdPic_Delete",
         "삼축압축시험결과 그래프를 입력하세요.", "다음", "RockTriaxial",
         {"시료번호", "심도", "", "시험결과", "", "인장강도", "구속압50", "", "", "", "구속압100", "", "", "", "구속압150", "",
          "", ""},
         {"시료번호", "심도 From(m)", "심도 To(m)", "내부마찰각(\u03A6, \u02DA)", "점착력(c, Kgf/\u33A0)",
          "인장강도(Kgf/\u33A0)", "직경(D, cm)", "길이(H, cm)", "구속압(\u03C33, Kgf/\u33A0)", "최대강도(\u03C31, Kgf/\u33A0)",
          "직경(D, cm)", "길이(H, cm)", "구속압(\u03C33, Kgf/\u33A0)", "최대강도(\u03C31, Kgf/\u33A0)", "직경(D, cm)",
          "길이(H, cm)", "구속압(\u03C33, Kgf/\u33A0)", "최대강도(\u03C31, Kgf/\u33A0)"},
         {{1, 2}, {3, 2}, {6, 4}, {10, 4}, {14, 4}},
         {"RTRI_DEPTH_FROM", "RTRI_DEPTH_TO", "RTRI_PHI", "RTRI_C", "RTRI_TENSILESTRENGTH", "RTRI_50_DIA",
          "RTRI_50_LENGTH", "RTRI_50_CONFPRES", "RTRI_50_MAXSTRENGTH", "RTRI_100_DIA", "RTRI_100_LENGTH",
          "RTRI_100_CONFPRES", "RTRI_100_MAXSTRENGTH", "RTRI_150_DIA", "RTRI_150_LENGTH", "RTRI_150_CONFPRES",
          "RTRI_150_MAXSTRENGTH"}},
    };
    return pages;
}

class RockPages : public RockProject {
protected:
    // Runs `body` once per page, each in a fresh project.
    void ForEachPage(const std::function<void(const PageCase&)>& body)
    {
        bool first = true;
        for (const PageCase& p : Pages()) {
            SCOPED_TRACE(p.name);
            if (!first) {
                TearDown();
                SetUp();
            }
            first = false;
            body(p);
        }
    }

    static QStringList Stored(const PageCase& p)
    {
        return Rows(QString("select HOLE_CODE, %1, TEST_ORDER, %2, GRAPH_IMAGE, GRAPH_LOCAL from %3 order by %1, TEST_ORDER")
                        .arg(p.codeColumn, p.columns.join(", "), p.table));
    }

    // A stored test: the code's number, the test number and the values from `first` on, one apart.
    static void StoredTest(const PageCase& p, const QString& code, int order, double first,
                           const QString& hole = "P0142BH001")
    {
        std::vector<db::Value> params{hole, code, order};
        for (int i = 0; i < p.columns.size(); ++i)
            params.emplace_back(first + i);
        Exec(QString("insert into %1 (HOLE_CODE, %2, TEST_ORDER, %3) values (?, ?, ?%4)")
                 .arg(p.table, p.codeColumn, p.columns.join(", "), QString(", ?").repeated(p.columns.size())),
             params);
    }

    static QString Code(const PageCase& p, int n, const QString& hole = "P0142BH001")
    {
        return hole + p.letter + QString("%1").arg(n, 2, 10, QChar('0'));
    }
};

}  // namespace

TEST_F(RockPages, LabelsWidthsAndJoinedCells)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        EXPECT_EQ(page.Caption(), QString(p.caption));
        EXPECT_EQ(page.Tag(), QString(p.tag));
        EXPECT_EQ(page.cmdNext.Caption(), QString(p.next));
        EXPECT_EQ(page.cmdPrev.Caption(), "이전");
        EXPECT_EQ(page.PicDelete.Name(), QString(p.deleteButton));
        EXPECT_EQ(page.PicDelete(0).Caption(), "삭제");
        EXPECT_EQ(page.Label_Img(0).Caption(), QString(p.hint));
        EXPECT_EQ(page.Frame2.Caption(), "그래프");
        EXPECT_EQ(page.lblSampleNum.Caption(), "시료 갯수 :");
        EXPECT_EQ(page.lblSampleCode.Caption(), "시료번호 :");
        EXPECT_EQ(page.lblTestNum.Caption(), "시험 갯수 :");
        EXPECT_EQ(page.lblImageName(0).Caption(), "그래프 명 :");
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("2");
        EXPECT_EQ(page.fpSpread.MaxRows(), p.columns.size());
        EXPECT_EQ(page.fpSpread.MaxCols(), 2);
        EXPECT_EQ(page.fpSpread.FontName(), "Arial");
        const long group = grid::SpreadHeader + 1, label = grid::SpreadHeader + 2;
        QStringList groups, labels;
        for (long r = 0; r <= page.fpSpread.MaxRows(); ++r) {
            groups << GetCellText(page.fpSpread, group, r);
            labels << GetCellText(page.fpSpread, label, r);
        }
        EXPECT_EQ(groups, p.groups);
        EXPECT_EQ(labels, p.labels);
        for (const auto& [row, rows] : p.spans)
            EXPECT_EQ(page.fpSpread.rowSpan(page.fpSpread.PhysicalRow(row), page.fpSpread.PhysicalCol(group)), rows) << row;
        // the widths of the page, wider where a header text needs it
        EXPECT_GE(page.fpSpread.ColWidth(group), 10);
        EXPECT_GE(page.fpSpread.ColWidth(label), p.labelWidth);
        EXPECT_GE(page.fpSpread.ColWidth(1), 10);
        EXPECT_GE(page.fpSpread.ColWidth(2), 10);
        EXPECT_EQ(Headers(page), QStringList({"1", "2"}));
        page.fpSpread.SetCol(0);
        EXPECT_TRUE(page.fpSpread.ColHidden());
        page.fpSpread.SetCol(2);
        page.fpSpread.SetRow(3);
        EXPECT_EQ(page.fpSpread.TypeHAlign(), grid::TypeHAlignCenter);
        EXPECT_TRUE((*ui)->Transcript().empty());
    });
}

TEST_F(RockPages, TypedColumnsAreStoredReloadedAndUpdated)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        EXPECT_EQ(page.txtSampleNum.Text(), "0");
        EXPECT_EQ(page.cmbSampleNum.ListCount(), 0);
        page.txtSampleNum.SetText("2");
        EXPECT_EQ(Items(page.cmbSampleNum), QStringList({QString("BH001") + p.letter + "01", QString("BH001") + p.letter + "02"}));
        EXPECT_EQ(page.cmbSampleNum.ListIndex(), 0);
        EXPECT_EQ(page.CurrentCode, Code(p, 1));
        EXPECT_EQ(gSampleCode, Code(p, 1));
        EXPECT_EQ(page.txtTestNum.Text(), "0");
        page.txtTestNum.SetText("2");
        const long rows = page.fpSpread.MaxRows();
        for (long r = 1; r <= rows; ++r) {
            SetCellText(page.fpSpread, 1, r, QString::number(r + 0.5));
            if (r != 4)
                SetCellText(page.fpSpread, 2, r, QString::number(r * 10));
        }
        ASSERT_TRUE(page.Check());
        ASSERT_TRUE(page.Save());
        QStringList first{"P0142BH001", Code(p, 1), "1"}, second{"P0142BH001", Code(p, 1), "2"};
        for (long r = 1; r <= rows; ++r) {
            first << QString::number(r + 0.5);
            second << (r == 4 ? "~" : QString::number(r * 10));
        }
        first << "~" << "~";
        second << "~" << "~";
        EXPECT_EQ(Stored(p), QStringList({first.join('|'), second.join('|')}));

        // Reloaded unchanged, the empty cell empty; the second code, with nothing stored, is offered no more.
        p.open();
        EXPECT_EQ(page.txtSampleNum.Text(), "1");
        EXPECT_EQ(Items(page.cmbSampleNum), QStringList{QString("BH001") + p.letter + "01"});
        EXPECT_EQ(page.txtTestNum.Text(), "2");
        QStringList shownSecond = second.mid(2, rows + 1);
        shownSecond[4] = "";
        EXPECT_EQ(Column(page, 1), QStringList(first.mid(2, rows + 1)));
        EXPECT_EQ(Column(page, 2), shownSecond);

        // A second save updates; the hole code is written on insert only.
        Exec(QString("update %1 set HOLE_CODE = 'P0142BH009'").arg(p.table));
        SetCellText(page.fpSpread, 2, rows, "77");
        ASSERT_TRUE(page.Save());
        second[0] = first[0] = "P0142BH009";
        second[static_cast<int>(rows) + 2] = "77";
        EXPECT_EQ(Stored(p), QStringList({first.join('|'), second.join('|')}));
        EXPECT_TRUE((*ui)->Transcript().empty());
    });
}

TEST_F(RockPages, ATestSavedAfterAnotherBoreholeWasChosenBelongsToItsSamplesBorehole)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("1");
        for (long r = 1; r <= page.fpSpread.MaxRows(); ++r)
            SetCellText(page.fpSpread, 1, r, QString::number(r + 0.5));
        // A click on another borehole of the tree makes it the current one while the page still shows BH001.
        SetCurrentHoleFromHeader("P0142BH002");
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Rows(QString("select HOLE_CODE, %1 from %2").arg(p.codeColumn, p.table)),
                  QStringList{"P0142BH001|" + Code(p, 1)});
        SetCurrentHoleFromHeader("P0142BH001");
    });
}

// The sample count counts the borehole's codes with stored tests, and the list offers each of them once
// (not a code per stored test, nor every number up to the highest code); a count typed above them adds
// codes for new samples, the lowest numbers no stored code has.
TEST_F(RockPages, TheSampleCountCountsTheStoredCodesAndTheListOffersThem)
{
    struct Case {
        std::vector<std::pair<int, int>> tests;  // code number, test number
        std::vector<int> offered;                // code numbers offered when the page opens
        std::vector<int> typedMore;              // offered after a count one higher is typed
    };
    const std::vector<Case> cases{
        {{}, {}, {1}},
        {{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}, {1, 2}, {1, 2, 3}},
        {{{5, 1}}, {5}, {1, 5}},
        {{{1, 1}, {3, 1}, {3, 2}}, {1, 3}, {1, 2, 3}},
    };
    const auto codes = [](const PageCase& p, const std::vector<int>& numbers) {
        QStringList list;
        for (int n : numbers)
            list << Code(p, n).mid(5);
        return list;
    };
    for (const Case& c : cases) {
        ForEachPage([&](const PageCase& p) {
            for (const auto& [code, order] : c.tests)
                StoredTest(p, Code(p, code), order, code * 100 + order);
            StoredTest(p, Code(p, 1, "P0142BH002"), 1, 1, "P0142BH002");  // another hole's test
            RockTestForm& page = p.open();
            EXPECT_EQ(page.txtSampleNum.Text(), QString::number(c.offered.size()));
            EXPECT_EQ(Items(page.cmbSampleNum), codes(p, c.offered));
            if (!c.offered.empty()) {
                const int first = c.offered.front();
                EXPECT_EQ(page.cmbSampleNum.Text(), Code(p, first).mid(5));
                EXPECT_EQ(page.CurrentCode, Code(p, first));
                const long tests = std::count_if(c.tests.begin(), c.tests.end(), [first](auto t) { return t.first == first; });
                EXPECT_EQ(page.txtTestNum.Text(), QString::number(tests));
                EXPECT_EQ(page.fpSpread.MaxCols(), tests);
                EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), QString::number(first * 100 + 1));
                // Choosing the last code loads that code's tests.
                const int last = c.offered.back();
                page.cmbSampleNum.SetListIndex(static_cast<int>(c.offered.size()) - 1);
                EXPECT_EQ(page.CurrentCode, Code(p, last));
                EXPECT_EQ(page.fpSpread.MaxCols(), std::count_if(c.tests.begin(), c.tests.end(), [last](auto t) { return t.first == last; }));
            }
            page.txtSampleNum.SetText(QString::number(c.offered.size() + 1));
            EXPECT_EQ(Items(page.cmbSampleNum), codes(p, c.typedMore));
            EXPECT_TRUE((*ui)->Transcript().empty());
        });
        TearDown();
        SetUp();
    }
}

// A count box given a number as the user gives it: the text selected, the number typed, then Tab.
static void TypeCount(forms::TextBox& box, const char* count)
{
    box.SetFocus();
    QApplication::processEvents();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(box, QString::fromLatin1(count));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// One stored sample code of two tests: every rock page opens with the sample count 1 and offers that
// code alone (not a second code made up from the two tests). A count raised, a new code picked and a
// test typed there, all left unsaved when the page is hidden, do not come back when the page opens
// again; nor do the counts typed on a borehole without stored tests, over a grid without columns.
TEST_F(RockPages, ThePageOpensWithTheStoredSampleCodesAndNoCountLeftUnsaved)
{
    struct Rock {
        std::function<RockTestForm&()> open;
        const char* table;
        const char* codeColumn;
        const char* letter;
        const char* depthFrom;
    };
    const std::vector<Rock> rocks{
        {[]() -> RockTestForm& { return Open<frmRockUniaxial>(); }, "GEO_ROCK_UNIAXIAL", "RUNI_CODE", "N", "RUNI_DEPTH_FROM"},
        {[]() -> RockTestForm& { return Open<frmRockTriaxial>(); }, "GEO_ROCK_TRIAXIAL", "RTRI_CODE", "T", "RTRI_DEPTH_FROM"},
        {[]() -> RockTestForm& { return Open<frmLoadPoint>(); }, "GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", "O", "DEPTH_FROM"},
        {[]() -> RockTestForm& { return Open<frmJointShear>(); }, "GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", "J", "RJOINT_DEPTH_FROM"},
    };
    for (const Rock& r : rocks) {
        SCOPED_TRACE(r.table);
        const QString code = QString("P0142BH001%1").arg(r.letter);
        const QString stored = QString("select %1, TEST_ORDER, %2 from %3 order by %1, TEST_ORDER").arg(r.codeColumn, r.depthFrom, r.table);
        for (int order : {1, 2})
            Exec(QString("insert into %1 (HOLE_CODE, %2, TEST_ORDER, %3) values ('P0142BH001', ?, ?, ?)")
                     .arg(r.table, r.codeColumn, r.depthFrom),
                 {code + "01", order, order * 10});
        const QStringList rows = Rows(stored);

        RockTestForm& page = r.open();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        const auto showsTheStoredCode = [&] {
            EXPECT_EQ(page.txtSampleNum.Text(), "1");
            EXPECT_EQ(Items(page.cmbSampleNum), QStringList{code.mid(5) + "01"});
            EXPECT_EQ(page.cmbSampleNum.Text(), code.mid(5) + "01");
            EXPECT_EQ(page.CurrentCode, code + "01");
            EXPECT_EQ(page.txtTestNum.Text(), "2");
            EXPECT_EQ(Headers(page), QStringList({"1", "2"}));
            EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "20");
        };
        showsTheStoredCode();
        // A test count typed, a depth typed into the first test, and the page hidden unsaved.
        const auto typeTestsAndLeave = [&](const char* count) {
            TypeCount(page.txtTestNum, count);
            ASSERT_EQ(page.fpSpread.MaxCols(), QString(count).toLong());
            OpenCellForTyping(page.fpSpread, 1, 1);
            TypeKeys(page.fpSpread, "0.5");
            PressKey(page.fpSpread, Qt::Key_Return);
            page.Hide();
        };

        TypeCount(page.txtSampleNum, "2");
        ASSERT_EQ(Items(page.cmbSampleNum), QStringList({code.mid(5) + "01", code.mid(5) + "02"}));
        page.cmbSampleNum.SetFocus();
        QApplication::processEvents();
        QTest::keyClick(&page.cmbSampleNum, Qt::Key_Down);
        ASSERT_EQ(page.CurrentCode, code + "02");
        ASSERT_NO_FATAL_FAILURE(typeTestsAndLeave("3"));
        r.open();
        showsTheStoredCode();
        EXPECT_EQ(Rows(stored), rows);

        // A borehole without stored tests.
        SetCurrentHole("P0142BH002", "BH-2");
        r.open();
        TypeCount(page.txtSampleNum, "1");
        ASSERT_NO_FATAL_FAILURE(typeTestsAndLeave("2"));
        r.open();
        EXPECT_EQ(page.txtSampleNum.Text(), "0");
        EXPECT_EQ(page.cmbSampleNum.ListCount(), 0);
        EXPECT_EQ(page.CurrentCode, "");
        EXPECT_EQ(page.txtTestNum.Text(), "0");
        EXPECT_EQ(page.fpSpread.MaxCols(), 0);
        EXPECT_EQ(Rows(stored), rows);
        EXPECT_TRUE((*ui)->Transcript().empty());
        page.Hide();
        SetCurrentHole("P0142BH001", "BH-1");
        TearDown();
        SetUp();
    }
}

TEST_F(RockPages, AMissingDepthStopsNextAndPreviousAsksToLeaveUnsaved)
{
    ForEachPage([&](const PageCase& p) {
        Select({"ROCK_TRIAXIAL", "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"});
        RockTestForm& page = p.open();
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("2");
        for (long c : {1, 2})
            SetCellText(page.fpSpread, c, 1, "1.5");
        SetCellText(page.fpSpread, 1, 2, "2.5");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ExpectMessage("심도를 입력하지 않았습니다. 심도를 입력하세요!", "알림");
        EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbInformation);
        EXPECT_TRUE(page.Visible());
        EXPECT_TRUE(Stored(p).isEmpty());

        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbNo);
        page.cmdPrev.SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 2u);
        EXPECT_EQ((*ui)->Transcript()[1].text,
                  "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n저장하지않고 진행하겠습니까?");
        EXPECT_EQ((*ui)->Transcript()[1].title, "정보");
        EXPECT_TRUE(page.Visible());

        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbYes);
        page.cmdPrev.SetValue(true);
        EXPECT_FALSE(page.Visible());
        EXPECT_TRUE(Stored(p).isEmpty());
    });
}

// Tests typed while no sample number is chosen have no code to be stored under: 다음 says so and the page
// stays with them, instead of going on as if they were saved. A page with nothing typed goes on.
TEST_F(RockPages, TestsTypedWithoutASampleNumberStopNextWithAMessage)
{
    ForEachPage([&](const PageCase& p) {
        Select({"ROCK_TRIAXIAL", "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"});
        RockTestForm& page = p.open();
        ASSERT_EQ(page.CurrentCode, "");
        page.txtTestNum.SetText("1");
        SetCellText(page.fpSpread, 1, 1, "1.5");
        SetCellText(page.fpSpread, 1, 2, "2.5");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ExpectMessage("시료번호를 선택하세요!");
        EXPECT_TRUE(page.Visible());
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "1.5");
        EXPECT_TRUE(Stored(p).isEmpty());
        ExpectStoredRowsConsistent(*gConn);
    });
}

TEST_F(RockPages, ACellThatIsNoNumberStopsTheSaveWithNothingWritten)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("2");
        for (long c : {1, 2})
            for (long r : {1, 2})
                SetCellText(page.fpSpread, c, r, "3");
        SetCellText(page.fpSpread, 2, 3, "1,5");
        (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(page.Save());
        ExpectMessage("숫자를 입력하세요");
        EXPECT_EQ(page.fpSpread.ActiveCol(), 2);
        EXPECT_EQ(page.fpSpread.ActiveRow(), 3);
        EXPECT_TRUE(Stored(p).isEmpty());
    });
}

// A delete changes the page only; the save stores the other tests renumbered, without a question.
TEST_F(RockPages, DeletingAStoredTestStoresTheOthersRenumberedWithTheSave)
{
    ForEachPage([&](const PageCase& p) {
        for (int order : {1, 2, 3})
            StoredTest(p, Code(p, 1), order, order * 10);
        const QString orders = QString("select TEST_ORDER, %1 from %2 order by TEST_ORDER").arg(p.columns[0], p.table);
        RockTestForm& page = p.open();
        ASSERT_EQ(page.fpSpread.MaxCols(), 3);
        page.fpSpread.Click(2, 1);
        page.cmDelete.SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(page.txtTestNum.Text(), "2");
        EXPECT_EQ(Headers(page), QStringList({"1", "2"}));
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|20", "3|30"}));
        EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "30");
        ASSERT_TRUE(page.Save());
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|30"}));

        // A column never stored writes nothing.
        page.txtTestNum.SetText("3");
        page.fpSpread.Click(3, 1);
        page.cmDelete.SetValue(true);
        EXPECT_EQ(page.fpSpread.MaxCols(), 2);
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Rows(QString("select count(*) from %1").arg(p.table)), QStringList{"2"});
    });
}

TEST_F(RockPages, AnInsertOrDeleteWhileTheCountBoxIsTypedInKeepsEveryTestUnderItsPlace)
{
    ForEachPage([&](const PageCase& p) {
        for (int order : {1, 2, 3, 4})
            StoredTest(p, Code(p, 1), order, order * 10);
        RockTestForm& page = p.open();
        // The count box was clicked and keeps the focus's mark: the grid's layout waits for it.
        page.TestBoxClicked = true;
        SetActiveCell(page.fpSpread, 1, 1);
        page.fpSpread.Click(1, 1);
        page.cmDelete.SetValue(true);
        EXPECT_EQ(Headers(page), QStringList({"1", "2", "3"}));
        page.TestBoxClicked = true;
        page.fpSpread.Click(1, 1);
        page.cmInsert.SetValue(true);
        EXPECT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
        SetCellText(page.fpSpread, 2, 1, "5");
        SetCellText(page.fpSpread, 2, 2, "6");
        ASSERT_TRUE(page.Save());
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows(QString("select TEST_ORDER, %1 from %2 order by TEST_ORDER").arg(p.columns[0], p.table)),
                  QStringList({"1|20", "2|5", "3|30", "4|40"}));
        p.open();
        EXPECT_EQ(page.fpSpread.MaxCols(), 4);
        EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "5");
        EXPECT_EQ(GetCellText(page.fpSpread, 4, 1), "40");
    });
}

TEST_F(RockPages, APictureIsCopiedStoredWithEveryTestAndRemovedEverywhere)
{
    ForEachPage([&](const PageCase& p) {
        for (int order : {1, 2})
            StoredTest(p, Code(p, 1), order, order);
        RockTestForm& page = p.open();
        page.fpSpread.Click(1, 1);
        const QString picked = PickedPicture("graph.jpg", 40);
        (*ui)->AnswerOpen(picked);
        page.cmdPicture(0).SetValue(true);
        const QString stored = gImagePath + "/" + p.folder + "/" + Code(p, 1) + ".jpg";
        EXPECT_FALSE(QFile::exists(stored));  // the folder takes it with the save
        EXPECT_FALSE(page.Label_Img(0).Visible());
        EXPECT_EQ(page.txtImageName(0).Text(), picked);
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Content(stored), Content(picked));
        EXPECT_EQ(Rows(QString("select GRAPH_IMAGE, GRAPH_LOCAL from %1").arg(p.table)),
                  QStringList(2, Code(p, 1) + ".jpg|" + picked));
        EXPECT_TRUE(picked.contains("O'Brien"));

        // A second picture replaces the file when the page is saved.
        const QString other = PickedPicture("other.jpg", 200);
        (*ui)->AnswerOpen(other);
        page.cmdPicture(0).SetValue(true);
        EXPECT_EQ(Content(stored), Content(picked));
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Content(stored), Content(other));

        // Removed on the page, it goes from the rows and the folder with the save.
        page.PicDelete(0).SetValue(true);
        EXPECT_TRUE(page.Label_Img(0).Visible());
        EXPECT_EQ(page.txtImageName(0).Text(), "");
        EXPECT_EQ(Rows(QString("select GRAPH_IMAGE from %1").arg(p.table)), QStringList(2, Code(p, 1) + ".jpg"));
        EXPECT_EQ(Content(stored), Content(other));
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Rows(QString("select GRAPH_IMAGE, GRAPH_LOCAL from %1").arg(p.table)), QStringList(2, "~|~"));
        EXPECT_FALSE(QFile::exists(stored));
        EXPECT_TRUE((*ui)->Transcript().size() == 2u);  // the two file dialogs
    });
}

TEST_F(RockPages, RemovingWithoutAClickedColumnAsksForOne)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.PicDelete(0).SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        const auto& box = (*ui)->Transcript()[0];
        EXPECT_EQ(box.text, "샘플 컬럼을 선택하세요!");
        const bool plain = QString(p.name) == "frmLoadPoint";
        EXPECT_EQ(box.style, plain ? forms::vbOKOnly : forms::vbOKOnly + forms::vbInformation);
        EXPECT_EQ(box.title, plain ? forms::AppTitle() : QString("정보"));
    });
}

TEST_F(RockPages, AFailedSaveIsLoggedToldAndLeavesTheRowsAndThePage)
{
    ForEachPage([&](const PageCase& p) {
        for (int order : {1, 2})
            StoredTest(p, Code(p, 1), order, order);
        Select({"ROCK_TRIAXIAL", "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"});
        RockTestForm& page = p.open();
        page.txtSampleNum.SetText("2");  // a second code to switch to
        const QStringList before = Stored(p);
        SetCellText(page.fpSpread, 1, 3, "99");
        SetCellText(page.fpSpread, 2, 3, "98");
        FailOn(p.table, "update", "new.TEST_ORDER = 2");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
        EXPECT_EQ(Stored(p), before);
        EXPECT_TRUE(page.Visible());
        const QString save = QString(p.name) == "frmJointShear" ? "SaveJointShear"
                             : QString(p.name) == "frmLoadPoint" ? "SaveLoadPoint"
                                                                 : "SaveTriaxial";
        EXPECT_TRUE(LogText().contains(QString(" [Err]%1-> %2 ").arg(p.logTag, save) + "forced failure")) << LogText().toStdString();

        // The sample switch stops too: the combo keeps its code.
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmbSampleNum.SetListIndex(1);
        EXPECT_EQ(page.cmbSampleNum.ListIndex(), 0);
        EXPECT_EQ(page.CurrentCode, Code(p, 1));
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "99");
    });
}

// The tests after an inserted one take their new numbers at the next save; the inserted test, left
// blank, has no row (a test with nothing typed is no test).
TEST_F(RockPages, AnInsertedBlankTestHasNoRowAndLeavesNoGapInTheNumbers)
{
    ForEachPage([&](const PageCase& p) {
        for (int order : {1, 2, 3})
            StoredTest(p, Code(p, 1), order, order * 10);
        RockTestForm& page = p.open();
        page.txtSampleNum.SetText("2");  // one more code: the switch to the first saves nothing twice
        page.fpSpread.Click(1, 1);
        page.cmInsert.SetValue(true);
        EXPECT_EQ(page.txtTestNum.Text(), "4");
        EXPECT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
        EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "");
        EXPECT_EQ(GetCellText(page.fpSpread, 3, 1), "20");
        page.cmbSampleNum.SetListIndex(1);  // the switch saves without the depth check
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows(QString("select TEST_ORDER, %1, %2 from %3 order by TEST_ORDER").arg(p.columns[0], p.columns.last(), p.table)),
                  QStringList({"1|10|" + QString::number(10 + p.columns.size() - 1),
                               "2|20|" + QString::number(20 + p.columns.size() - 1),
                               "3|30|" + QString::number(30 + p.columns.size() - 1)}));
    });
}

// What a user does before leaving by 이전: types the depths of the grid's first column.
static void TypeDepthsOfFirstColumn(RockTestForm& page)
{
    for (const auto& [row, depth] : {std::pair{1L, "0.5"}, {2L, "1"}}) {
        OpenCellForTyping(page.fpSpread, 1, row);
        TypeKeys(page.fpSpread, depth);
        PressKey(page.fpSpread, Qt::Key_Return);
    }
    ASSERT_EQ(GetCellText(page.fpSpread, 1, 1), "0.5");
    ASSERT_EQ(GetCellText(page.fpSpread, 1, 2), "1");
}

// The grid's columns, rows 0 to the last, as the page shows them.
static QList<QStringList> Shown(RockTestForm& page)
{
    QList<QStringList> columns;
    for (long c = 1; c <= page.fpSpread.MaxCols(); ++c) {
        QStringList cells;
        for (long r = 0; r <= page.fpSpread.MaxRows(); ++r)
            cells << GetCellText(page.fpSpread, c, r);
        columns << cells;
    }
    return columns;
}

// A test column inserted, then the count typed lower into the clicked count box: the grid drops the
// columns behind the count. The save stores the tests the grid shows and no others, so the tests
// dropped do not come back when the page is loaded again (the fifth test's values had stayed stored and
// showed again as test 5).
TEST_F(RockPages, ATestCountTypedLowerAfterAnInsertStoresOnlyTheTestsShown)
{
    ForEachPage([&](const PageCase& p) {
        Select({"ROCK_UNIXIAL", "ROCK_TRIAXIAL", "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"});
        for (int order : {1, 2, 3, 4, 5})
            StoredTest(p, Code(p, 1), order, order * 10);
        RockTestForm& page = p.open();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        ASSERT_EQ(page.fpSpread.MaxCols(), 5);

        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        ASSERT_EQ(page.txtTestNum.Text(), "6");
        QTest::mouseClick(&page.txtTestNum, Qt::LeftButton);
        ASSERT_TRUE(page.TestBoxClicked);
        QTest::keyClick(&page.txtTestNum, Qt::Key_A, Qt::ControlModifier);
        PressKey(page.txtTestNum, Qt::Key_Backspace);
        TypeKeys(page.txtTestNum, "4");
        QApplication::processEvents();
        if (page.txtTestNum.hasFocus())  // the joint shear page hands the grid the focus at a count of 1 only
            PressKey(page.txtTestNum, Qt::Key_Tab);
        ASSERT_EQ(page.fpSpread.MaxCols(), 4);
        EXPECT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
        TypeDepthsOfFirstColumn(page);
        const QList<QStringList> shown = Shown(page);

        // The stored tests 4 and 5 the count cut off go when the user says so.
        (*ui)->AnswerMsgBox(forms::vbYes);
        QTest::mouseClick(&page.cmdPrev, Qt::LeftButton);
        ExpectMessage(QString("%1 시료의 4, 5번 시험과 그 시험결과, 그림을 삭제하시겠습니까?").arg(Code(p, 1).mid(5)), "확인");
        EXPECT_EQ(Rows(QString("select TEST_ORDER, %1 from %2 order by TEST_ORDER").arg(p.columns[0], p.table)),
                  QStringList({"1|0.5", "2|10", "3|20", "4|30"}));

        RockTestForm& again = p.open();
        EXPECT_EQ(again.txtTestNum.Text(), "4");
        QList<QStringList> shownAgain = Shown(again);
        for (QStringList& column : shownAgain)  // the empty cells were stored as 0
            column.replaceInStrings(QRegularExpression("^0$"), "");
        EXPECT_EQ(shownAgain, shown);
    });
}

// Stored tests numbered with a gap (1, 2, 5) show as the first three columns; an insert numbers the
// columns 1 to 4 by their place, and the save then stores those four and nothing under the old 5, which
// would otherwise show a second time behind them.
TEST_F(RockPages, AnInsertThatRenumbersStoredTestsLeavesNoOldNumberStored)
{
    ForEachPage([&](const PageCase& p) {
        Select({"ROCK_UNIXIAL", "ROCK_TRIAXIAL", "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"});
        for (int order : {1, 2, 5})
            StoredTest(p, Code(p, 1), order, order * 10);
        RockTestForm& page = p.open();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        ASSERT_EQ(Headers(page), QStringList({"1", "2", "5"}));

        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        ASSERT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
        TypeDepthsOfFirstColumn(page);
        QTest::mouseClick(&page.cmdPrev, Qt::LeftButton);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows(QString("select TEST_ORDER, %1 from %2 order by TEST_ORDER").arg(p.columns[0], p.table)),
                  QStringList({"1|0.5", "2|10", "3|20", "4|50"}));

        RockTestForm& again = p.open();
        EXPECT_EQ(again.fpSpread.MaxCols(), 4);
        EXPECT_EQ(GetCellText(again.fpSpread, 4, 1), "50");
    });
}

TEST_F(RockPages, ADepthFromAboveItsToIsEmptiedWithTheMessage)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("1");
        SetCellText(page.fpSpread, 1, 1, "5");
        page.fpSpread.Change(1, 1);
        SetCellText(page.fpSpread, 1, 2, "4");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.fpSpread.Change(1, 2);
        ExpectMessage("심도(From)의 값이 심도(To)의 값보다 큽니다.\r\n 다시 입력하세요.");
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "");
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "5");
    });
}

// A count typed into the box leaves the focus there on every page (the next key may be its second
// digit); a count the page writes while another control has the focus hands the grid the focus by the
// page's rule.
TEST_F(RockPages, ATestCountHandsTheGridTheFocusByThePageRuleOnlyWhenNotTypedInTheBox)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        page.txtSampleNum.SetText("1");
        for (const char* count : {"2", "1"}) {
            SCOPED_TRACE(count);
            page.txtTestNum.setFocus();
            QApplication::processEvents();
            page.txtTestNum.SetText(count);
            QApplication::processEvents();
            EXPECT_EQ(page.focusWidget(), &page.txtTestNum);
            EXPECT_EQ(page.fpSpread.MaxCols(), QString(count).toLong());
            page.txtTestNum.SetText(QString());
            page.txtSampleNum.setFocus();
            QApplication::processEvents();
            page.txtTestNum.SetText(count);
            QApplication::processEvents();
            QWidget* focus = page.focusWidget();
            const bool inGrid = focus && (focus == &page.fpSpread || page.fpSpread.isAncestorOf(focus));
            // The joint shear page moves on at exactly 1, the others at 1 or more.
            EXPECT_EQ(inGrid, QString(count) == "1" || QString(p.name) != "frmJointShear");
            EXPECT_EQ(page.fpSpread.MaxCols(), QString(count).toLong());
        }
    });
}

// A count typed and left with Tab, as a user gives it, lays the grid out anew: the labels and the
// headers keep the width they need on every rock page, the uniaxial page too ("P파속도(Vp, m/…",
// "Young's Modu…" had gone back to the label column's first width).
TEST_F(RockPages, ATypedTestCountKeepsTheLabelsAndHeadersWhole)
{
    std::vector<std::pair<QString, std::function<RockTestForm&()>>> pages;
    for (const PageCase& p : Pages())
        pages.emplace_back(p.name, p.open);
    pages.emplace_back("frmRockUniaxial", [] () -> RockTestForm& { return Open<frmRockUniaxial>(); });
    for (const auto& [name, open] : pages) {
        SCOPED_TRACE(name.toStdString());
        RockTestForm& page = open();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        for (const auto& [box, count] : {std::pair{&page.txtSampleNum, "1"}, {&page.txtTestNum, "2"}}) {
            box->setFocus();
            QApplication::processEvents();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, count);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(page.fpSpread.MaxCols(), 2);
        for (const layout_audit::Violation& v : layout_audit::Audit(page))
            EXPECT_TRUE(v.kind != layout_audit::Kind::HeaderCut && v.kind != layout_audit::Kind::CellCut)
                << layout_audit::Describe(v).toStdString();
        // The counts typed are let go (an unload asks about input not saved).
        LetGoOfPage(page);
        forms::Unload(page);
    }
}

// The stand-ins leave the registry as the program had it, for the tests that follow in the same run.
TEST_F(RockProject, TheRealLaboratoryPagesComeBackAfterTheStandIns)
{
    TearDown();
    EXPECT_EQ(LabPagesNotReal(), QStringList());
    SetUp();
}

// With the program's real message box, shown when the typed cell is left; the page opens the cell
// again and the typing goes on.
TEST_F(RockPages, ADepthRefusedByTheRealBoxIsEmptiedAndTheNextTypedDepthIsSaved)
{
    ForEachPage([&](const PageCase& p) {
        RockTestForm& page = p.open();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("1");
        const long rows = page.fpSpread.MaxRows();
        for (long r = 3; r <= rows; ++r)
            SetCellText(page.fpSpread, 1, r, QString::number(r));
        SetCellText(page.fpSpread, 1, 1, "5");
        RealMessageBoxes boxes;
        OpenCellForTyping(page.fpSpread, 1, 2);
        TypeKeys(page.fpSpread, "4");
        PressKey(page.fpSpread, Qt::Key_Return);
        EXPECT_EQ(boxes.Texts(), QStringList{"심도(From)의 값이 심도(To)의 값보다 큽니다.\r\n 다시 입력하세요."});
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "");
        TypeKeys(page.fpSpread, "6");
        PressKey(page.fpSpread, Qt::Key_Return);
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "6");
        EXPECT_EQ(boxes.Texts().size(), 1);
        ASSERT_TRUE(page.Check());
        ASSERT_TRUE(page.Save());
        ASSERT_EQ(Stored(p).size(), 1);
        EXPECT_TRUE(Stored(p)[0].startsWith("P0142BH001|" + Code(p, 1) + "|1|5|6|3|")) << Stored(p)[0].toStdString();
    });
}

// A page the page order opens shows the first code of its borehole chosen; what the user types then is
// saved under that code, whichever way the page came there: opened for the first time, shown again on
// the same borehole, or last shown on another borehole.
TEST_F(RockPages, ThePageOrderOpensOnTheFirstCodeAndItsSaveStoresWhatIsTypedThere)
{
    struct Case {
        const char* name;
        std::function<void(const PageCase&)> before;   // what the page went through before
    };
    const std::vector<Case> cases{
        {"opened for the first time", [](const PageCase&) {}},
        {"shown again on the same borehole", [](const PageCase& p) { p.open().Hide(); }},
        {"last shown on another borehole",
         [](const PageCase& p) {
             SetCurrentHole("P0142BH002", "BH-2");
             p.open().Hide();
             SetCurrentHole("P0142BH001", "BH-1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForEachPage([&](const PageCase& p) {
            StoredTest(p, Code(p, 1), 1, 10);
            StoredTest(p, Code(p, 1, "P0142BH002"), 1, 50, "P0142BH002");
            c.before(p);
            RockTestForm& page = p.open();
            ASSERT_EQ(page.cmbSampleNum.Text(), QString("BH001") + p.letter + "01");
            ASSERT_EQ(page.fpSpread.MaxCols(), 1);
            EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "12");
            SetCellText(page.fpSpread, 1, 3, "77");
            EXPECT_TRUE(page.Save());
            EXPECT_EQ(Rows(QString("select %1 from %2 where %3 = ?").arg(p.columns[2], p.table, p.codeColumn), {Code(p, 1)}),
                      QStringList{"77"})
                << "the save wrote nothing";
            EXPECT_EQ(page.CurrentCode, Code(p, 1));
            EXPECT_TRUE((*ui)->Transcript().empty());
        });
        TearDown();
        SetUp();
    }
}

// The sample list is a pick list: text typed into it names no sample, so it neither becomes a code nor
// changes what the shown tests are saved under; leaving the page by 이전 or 다음, or saving, stores the
// shown values under the code chosen, and the page shows them again.
TEST_F(RockPages, TextTypedIntoTheSampleListChangesNeitherTheCodeNorWhatIsSaved)
{
    struct Case {
        const char* name;
        std::function<void(RockTestForm&, const PageCase&)> leave;
    };
    const std::vector<Case> cases{
        {"이전", [](RockTestForm& page, const PageCase&) { page.cmdPrev.SetValue(true); }},
        {"다음",
         [this](RockTestForm& page, const PageCase& p) {
             if (QString(p.next) == "마침")
                 (*ui)->AnswerMsgBox(forms::vbNo);  // the last page asks about the next borehole
             page.cmdNext.SetValue(true);
             (*ui)->Clear();
         }},
        {"save", [](RockTestForm& page, const PageCase&) { EXPECT_TRUE(page.Check() && page.Save()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForEachPage([&](const PageCase& p) {
            Select({"ROCK_UNIXIAL", "ROCK_TRIAXIAL", "ROCK_LOADPOINT", "ROCK_JOINTSHEAR"});
            StoredTest(p, Code(p, 1), 1, 10);
            StoredTest(p, Code(p, 2), 1, 20);
            RockTestForm& page = p.open();
            page.cmbSampleNum.SetListIndex(1);
            ASSERT_EQ(page.CurrentCode, Code(p, 2));
            QApplication::setActiveWindow(&page);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
            OpenCellForTyping(page.fpSpread, 1, 3);
            PressKey(page.fpSpread, Qt::Key_Backspace);
            PressKey(page.fpSpread, Qt::Key_Backspace);
            TypeKeys(page.fpSpread, "13.7");
            PressKey(page.fpSpread, Qt::Key_Return);
            ASSERT_EQ(GetCellText(page.fpSpread, 1, 3), "13.7");
            const QStringList shown = Column(page, 1);

            page.cmbSampleNum.setFocus();
            TypeKeys(page.cmbSampleNum, "99999999999999999999");
            EXPECT_EQ(page.cmbSampleNum.Text(), QString("BH001") + p.letter + "02");
            c.leave(page, p);
            EXPECT_TRUE((*ui)->Transcript().empty());
            EXPECT_EQ(Rows(QString("select %1, %2 from %3 order by %1").arg(p.codeColumn, p.columns[2], p.table)),
                      QStringList({Code(p, 1) + "|12", Code(p, 2) + "|13.7"}));

            RockTestForm& again = p.open();
            EXPECT_EQ(again.cmbSampleNum.Text(), QString("BH001") + p.letter + "02");
            EXPECT_EQ(Column(again, 1), shown);
        });
        TearDown();
        SetUp();
    }
}

// A delete removes the test it names and nothing else: another test's unsaved input is not written by
// it, stays on the page and keeps the page marked; a blank column an insert put before a stored test
// is not taken for that test.
TEST_F(RockPages, ADeleteRemovesTheTestItNamesAndWritesNoOtherInput)
{
    ForEachPage([&](const PageCase& p) {
        const QString stored = QString("select TEST_ORDER, %1, %2 from %3 order by TEST_ORDER").arg(p.columns[0], p.columns[1], p.table);
        for (int order : {1, 2})
            StoredTest(p, Code(p, 1), order, order * 10);
        RockTestForm& page = p.open();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        ASSERT_EQ(page.fpSpread.MaxCols(), 2);
        // 29.9 typed into test 2's depth To, then test 1 chosen and deleted.
        OpenCellForTyping(page.fpSpread, 2, 2);
        TypeKeys(page.fpSpread, "29.9");
        PressKey(page.fpSpread, Qt::Key_Return);
        ASSERT_EQ(GetCellText(page.fpSpread, 2, 2), "29.9");
        ASSERT_TRUE(forms::InputTyped(page));
        page.fpSpread.Click(1, 1);
        page.cmDelete.SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows(stored), QStringList({"1|10|11", "2|20|21"}));
        EXPECT_EQ(page.fpSpread.MaxCols(), 1);
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "20");
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "29.9");
        EXPECT_TRUE(forms::InputTyped(page));
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Rows(stored), QStringList({"1|20|29.9"}));

        // A blank test inserted between two stored ones and deleted again: both stored tests stay; the
        // one behind it is then deleted as the one it is.
        forms::SetInputTyped(page, false);  // let go
        Exec(QString("delete from %1").arg(p.table));
        for (int order : {1, 2})
            StoredTest(p, Code(p, 1), order, order * 10);
        p.open();
        ASSERT_FALSE(forms::InputTyped(page));
        page.fpSpread.Click(1, 1);
        page.cmInsert.SetValue(true);
        ASSERT_EQ(page.fpSpread.MaxCols(), 3);
        EXPECT_TRUE(forms::InputTyped(page));  // the blank test is on the page only
        page.fpSpread.Click(2, 1);
        page.cmDelete.SetValue(true);
        EXPECT_EQ(Rows(stored), QStringList({"1|10|11", "2|20|21"}));
        EXPECT_EQ(page.fpSpread.MaxCols(), 2);
        page.fpSpread.Click(2, 1);
        page.cmDelete.SetValue(true);
        EXPECT_EQ(Rows(stored), QStringList({"1|10|11", "2|20|21"}));
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Rows(stored), QStringList({"1|10|11"}));
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "10");
        EXPECT_TRUE((*ui)->Transcript().empty());
        forms::SetInputTyped(page, false);  // let go
    });
}

// A test count typed lower and then higher again (or "12" typed over "3", which passes through 1) brings
// the test columns back with what was typed in them, the page still holding input not saved.
TEST_F(RockPages, ALowerTestCountThenAHigherOneKeepsTheTestsTyped)
{
    struct Case {
        const char* what;
        std::vector<const char*> counts;  // typed over the count in turn, each left with Tab
        long columns;
        bool keyByKey = false;  // the box's texts as its keys give them, the grid taking the focus at 1
    };
    const Case cases[] = {
        {"2, then 3", {"2", "3"}, 3},
        {"12 typed over 3", {"1", "12"}, 12, true},
        {"0, then 1, then 3", {"0", "1", "3"}, 3},
    };
    const std::vector<std::pair<const char*, std::function<RockTestForm&()>>> rocks{
        {"frmRockUniaxial", []() -> RockTestForm& { return Open<frmRockUniaxial>(); }},
        {"frmRockTriaxial", []() -> RockTestForm& { return Open<frmRockTriaxial>(); }},
        {"frmLoadPoint", []() -> RockTestForm& { return Open<frmLoadPoint>(); }},
        {"frmJointShear", []() -> RockTestForm& { return Open<frmJointShear>(); }},
    };
    for (const auto& [name, open] : rocks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1: %2").arg(name, c.what).toStdString());
            RockTestForm& page = open();
            QApplication::setActiveWindow(&page);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
            TypeCount(page.txtSampleNum, "1");
            TypeCount(page.txtTestNum, "3");
            ASSERT_EQ(page.fpSpread.MaxCols(), 3);
            for (long col = 1; col <= 3; ++col)
                for (long row : {1, 2}) {
                    OpenCellForTyping(page.fpSpread, col, row);
                    TypeKeys(page.fpSpread, QString::number(col * 10 + row));
                    PressKey(page.fpSpread, Qt::Key_Return);
                }
            ASSERT_TRUE(forms::InputTyped(page));
            for (const char* count : c.counts) {
                if (c.keyByKey)
                    page.txtTestNum.SetText(count);
                else
                    TypeCount(page.txtTestNum, count);
            }
            ASSERT_EQ(page.fpSpread.MaxCols(), c.columns);
            for (long col = 1; col <= 3; ++col)
                for (long row : {1, 2})
                    EXPECT_EQ(GetCellText(page.fpSpread, col, row), QString::number(col * 10 + row)) << col << "," << row;
            EXPECT_EQ(Headers(page).mid(0, 3), QStringList({"1", "2", "3"}));
            EXPECT_TRUE(forms::InputTyped(page));
            EXPECT_TRUE((*ui)->Transcript().empty());
            TearDown();
            SetUp();
        }
    }
}

// Insert and delete against the tests a lower count cut off the page. Three stored tests, the count lowered to 2
// (test 3 cut off, still stored), test 1 selected, 삽입: the database keeps 1, 2, 3; raised to 4, the cut test
// comes back behind the others and the save stores the four under 1 to 4. A test cut off and brought back is
// the stored test it was: its delete deletes it with the save, as any stored test's. An insert let go (저장 안 함) leaves
// the stored tests as they were, and the page opens again with them.
TEST_F(RockPages, InsertAndDeleteKeepTheTestsACountCutOffNumberedWithTheOthers)
{
    ForEachPage([&](const PageCase& p) {
        const QString orders = QString("select TEST_ORDER, %1 from %2 order by TEST_ORDER").arg(p.columns[0], p.table);
        for (int order : {1, 2, 3})
            StoredTest(p, Code(p, 1), order, order * 10);
        RockTestForm& page = p.open();
        page.txtTestNum.SetText("2");
        ASSERT_EQ(page.fpSpread.MaxCols(), 2);
        page.fpSpread.Click(1, 1);
        page.cmInsert.SetValue(true);
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|20", "3|30"}));
        ExpectStoredRowsConsistent(*gConn);
        page.txtTestNum.SetText("4");
        ASSERT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
        SetCellText(page.fpSpread, 2, 1, "15");
        SetCellText(page.fpSpread, 2, 2, "16");
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|15", "3|20", "4|30"}));
        ExpectStoredRowsConsistent(*gConn);

        page.txtTestNum.SetText("3");
        page.txtTestNum.SetText("4");
        page.fpSpread.Click(4, 1);
        page.cmDelete.SetValue(true);
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|15", "3|20", "4|30"}));
        ASSERT_TRUE(page.Save());
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|15", "3|20"}));
        ExpectStoredRowsConsistent(*gConn);

        page.fpSpread.Click(1, 1);
        page.cmInsert.SetValue(true);
        LetGoOfPage(page);
        EXPECT_EQ(Rows(orders), QStringList({"1|10", "2|15", "3|20"}));
        RockTestForm& again = p.open();
        EXPECT_EQ(Headers(again), QStringList({"1", "2", "3"}));
        EXPECT_EQ(again.txtTestNum.Text(), "3");
    });
}
