// The rock pages' one edit state: 삽입, 삭제, the counts and the pictures change the page only, its save
// writes all of it (asking first for stored tests a count cut off), and 저장 안 함 leaves the rows and the
// picture folder as they were. Driven with the mouse and the keys, as a user does.
#include "tests/app/labtests/rock/RockFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include "app/labtests/rock/frmJointShear.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockTriaxial.h"
#include "app/labtests/rock/frmRockUniaxial.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

const QString kUniCode = "P0142BH001N01";
const QString kPointCode = "P0142BH001O01";

class RockEditState : public RockProject {
protected:
    static QString UniFolder() { return gImagePath + "/ROCK_UNIAXIAL"; }
    static QString UniName(int test, int picture = 1)
    {
        return QString("%1_%2_I%3.jpg").arg(kUniCode).arg(test).arg(picture);
    }

    // A JPEG picture `name` in `folder`, `shade` telling pictures apart.
    static void PutPicture(const QString& folder, const QString& name, int shade)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(shade, 60, 90));
        ASSERT_TRUE(image.save(folder + "/" + name, "JPG"));
    }

    // The files of `folder` by name, each with the MD5 of its content.
    static QMap<QString, QString> Checksums(const QString& folder)
    {
        QMap<QString, QString> sums;
        for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            sums[fi.fileName()] = QCryptographicHash::hash(Content(fi.filePath()), QCryptographicHash::Md5).toHex();
        return sums;
    }

    // `count` stored uniaxial tests, test t with depth From 10t and its first picture (shade 40t) in the folder.
    static void UniaxialTests(int count)
    {
        for (int t = 1; t <= count; ++t) {
            Exec("insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER, RUNI_DEPTH_FROM, RUNI_DEPTH_TO, "
                 "GRAPH_IMAGE1, GRAPH_LOCAL1) values ('P0142BH001', ?, ?, ?, ?, ?, ?)",
                 {kUniCode, t, 10 * t, 10 * t + 1, UniName(t), "/p/" + UniName(t)});
            PutPicture(UniFolder(), UniName(t), 40 * t);
        }
    }

    static QStringList UniRows()
    {
        return Rows("select TEST_ORDER, RUNI_DEPTH_FROM, GRAPH_IMAGE1 from GEO_ROCK_UNIAXIAL order by TEST_ORDER");
    }

    static void PointLoadTests(int count)
    {
        for (int t = 1; t <= count; ++t)
            Exec("insert into GEO_ROCK_POINTLOAD (HOLE_CODE, ROCK_POINT_CODE, TEST_ORDER, DEPTH_FROM, DEPTH_TO) "
                 "values ('P0142BH001', ?, ?, ?, ?)",
                 {kPointCode, t, 10 * t, 10 * t + 1});
    }

    // The point load page opened on `count` stored tests, shown and active.
    frmLoadPoint& ShownPointLoad(int count)
    {
        PointLoadTests(count);
        frmLoadPoint& page = Open<frmLoadPoint>();
        ShowActive(page);
        return page;
    }

    static QStringList PointRows()
    {
        return Rows("select TEST_ORDER, DEPTH_FROM, DEPTH_TO from GEO_ROCK_POINTLOAD order by TEST_ORDER");
    }

    // The page shown and made the active window, as the user sees it.
    static void ShowActive(RockTestForm& page)
    {
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    }

    static void Press(QWidget& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // A test count typed into the box after a click, as ClickAndTypeCount does, then the box left by Tab.
    static void TypeTestCount(RockTestForm& page, const QString& count)
    {
        ClickAndTypeCount(page.txtTestNum, count);
        QApplication::processEvents();
    }

    // The header colour of test column c.
    static long HeaderColor(RockTestForm& page, long c)
    {
        page.fpSpread.SetCol(c);
        page.fpSpread.SetRow(0);
        return page.fpSpread.BackColor();
    }

    // The columns whose header is marked as the picked one (a colour other than the plain header's).
    static std::vector<long> MarkedHeaders(RockTestForm& page)
    {
        const QColor plain = page.fpSpread.palette().button().color();
        const long plainBgr = plain.red() | (plain.green() << 8) | (plain.blue() << 16);
        std::vector<long> marked;
        for (long c = 1; c <= page.fpSpread.MaxCols(); ++c)
            if (HeaderColor(page, c) != plainBgr)
                marked.push_back(c);
        return marked;
    }

    // 저장 안 함 in the question before the page's input goes.
    void LetGoByTheQuestion(RockTestForm& page)
    {
        (*ui)->AnswerMsgBox(forms::vbNo);
        ASSERT_TRUE(SettleUnsavedInput({&page}));
    }
};

}  // namespace

// 암석일축 with three stored tests and pictures A, B, C: test 1 picked, 삽입, the new blank column 2 picked,
// 삭제. The folder is untouched until the save; let go by 저장 안 함, rows and folder are as before; saved,
// every stored picture name names its own test's file.
TEST_F(RockEditState, UniaxialInsertThenDeleteOfTheBlankChangesTheFolderOnlyWithTheSave)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "저장" : "저장 안 함");
        Exec("delete from GEO_ROCK_UNIAXIAL");
        QDir(UniFolder()).removeRecursively();
        UniaxialTests(3);
        const QMap<QString, QString> before = Checksums(UniFolder());
        const QStringList rows = UniRows();
        frmRockUniaxial& page = Open<frmRockUniaxial>();
        ShowActive(page);
        ClickCell(page.fpSpread, 1, 1);
        Press(page.cmInsert);
        ASSERT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
        ClickCell(page.fpSpread, 2, 1);
        Press(page.cmDelete);
        ASSERT_EQ(page.fpSpread.MaxCols(), 3);
        EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "20");
        EXPECT_EQ(Checksums(UniFolder()), before);
        EXPECT_EQ(UniRows(), rows);
        if (save) {
            ASSERT_TRUE(page.Save());
        } else {
            LetGoByTheQuestion(page);
        }
        EXPECT_EQ(UniRows(), rows);
        EXPECT_EQ(Checksums(UniFolder()), before);
        EXPECT_TRUE((*ui)->Transcript().size() <= 1u);
    }
}

// 점하중 with three stored tests, two on show, the active cell in column 1 (a value typed there): a click on
// the header "2" picks column 2, marked in its header and holding the active cell; 삭제 takes that column
// and nothing else, and writes nothing; 저장 안 함 brings it back. The same delete saved leaves test 1 (with
// the value typed) and the cut test 3 goes only when the user says so.
TEST_F(RockEditState, PointLoadDeleteTakesTheColumnPickedByItsHeader)
{
    PointLoadTests(3);
    const QStringList rows = PointRows();
    frmLoadPoint& page = Open<frmLoadPoint>();
    ShowActive(page);
    TypeTestCount(page, "2");
    ASSERT_EQ(page.fpSpread.MaxCols(), 2);
    OpenCellForTyping(page.fpSpread, 1, 3);
    TypeKeys(page.fpSpread, "7.5");
    PressKey(page.fpSpread, Qt::Key_Return);
    ASSERT_EQ(page.fpSpread.ActiveCol(), 1);
    ClickCell(page.fpSpread, 2, 0);
    EXPECT_EQ(page.fpSpread.ActiveCol(), 2);  // the active cell comes into the column picked, in its row
    EXPECT_EQ(page.fpSpread.ActiveRow(), 3);
    EXPECT_EQ(MarkedHeaders(page), std::vector<long>{2});
    Press(page.cmDelete);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(PointRows(), rows);
    ASSERT_EQ(page.fpSpread.MaxCols(), 1);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "10");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "7.5");
    EXPECT_TRUE(MarkedHeaders(page).empty());
    // Nothing picked any more: a second 삭제 takes nothing.
    Press(page.cmDelete);
    EXPECT_EQ(page.fpSpread.MaxCols(), 1);

    LetGoByTheQuestion(page);
    EXPECT_EQ(PointRows(), rows);
    frmLoadPoint& again = Open<frmLoadPoint>();
    EXPECT_EQ(again.fpSpread.MaxCols(), 3);

    // Saved: test 2 goes without a question, test 3 (cut by the count) with the page's question.
    ShowActive(again);
    TypeTestCount(again, "2");
    ClickCell(again.fpSpread, 2, 0);
    Press(again.cmDelete);
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbYes);
    ASSERT_TRUE(again.Save());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "BH001O01 시료의 3번 시험과 그 시험결과, 그림을 삭제하시겠습니까?");
    EXPECT_EQ(PointRows(), QStringList{"1|10|11"});
}

// 암석일축 count 4 → 2 and a save: the page asks first with the real box, naming the tests cut off. 아니요 keeps
// them and stops 다음; 예 deletes them with their picture files after the commit. Tests deleted with 삭제 go
// with the save and no second question.
TEST_F(RockEditState, UniaxialCountLoweredAsksBeforeTheSaveDeletesTheTestsCutOff)
{
    Select({"ROCK_UNIXIAL", "ROCK_TRIAXIAL"});
    UniaxialTests(4);
    const QMap<QString, QString> before = Checksums(UniFolder());
    const QStringList rows = UniRows();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ShowActive(page);
    TypeTestCount(page, "2");
    ASSERT_EQ(page.fpSpread.MaxCols(), 2);
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        Press(page.cmdNext);
        EXPECT_EQ(boxes.Texts(), QStringList{"BH001N01 시료의 3, 4번 시험과 그 시험결과, 그림을 삭제하시겠습니까?"});
    }
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(UniRows(), rows);
    EXPECT_EQ(Checksums(UniFolder()), before);
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(boxes.Texts().size(), 1);
    }
    EXPECT_EQ(UniRows(), QStringList({"1|10|" + UniName(1), "2|20|" + UniName(2)}));
    QMap<QString, QString> kept = before;
    kept.remove(UniName(3));
    kept.remove(UniName(4));
    EXPECT_EQ(Checksums(UniFolder()), kept);

    // 삭제 of test 1: no question, its picture goes and test 2's takes its name.
    ClickCell(page.fpSpread, 1, 1);
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        Press(page.cmDelete);
        EXPECT_TRUE(page.Save());
        EXPECT_TRUE(boxes.Texts().isEmpty());
    }
    EXPECT_EQ(UniRows(), QStringList{"1|20|" + UniName(1)});
    EXPECT_EQ(Checksums(UniFolder()), (QMap<QString, QString>{{UniName(1), before[UniName(2)]}}));
    ExpectStoredRowsConsistent(*gConn);
}

// 암석일축 with three stored tests, the count 3 → 1, test 1 picked, 삽입 twice: each 삽입 inserts a blank test;
// the tests cut off stay cut off and go, with the question, at the save.
TEST_F(RockEditState, UniaxialInsertAfterACountLoweredIsAlwaysABlankTest)
{
    UniaxialTests(3);
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ShowActive(page);
    TypeTestCount(page, "1");
    ASSERT_EQ(page.fpSpread.MaxCols(), 1);
    ClickCell(page.fpSpread, 1, 1);
    Press(page.cmInsert);
    ASSERT_EQ(page.fpSpread.MaxCols(), 2);
    EXPECT_EQ(Column(page, 2), QStringList({"2", "", "", "", "", "", "", "", "", "", "", "", ""}));
    Press(page.cmInsert);
    ASSERT_EQ(page.fpSpread.MaxCols(), 3);
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 3, 1), "");
    EXPECT_EQ(page.txtTestNum.Text(), "3");
    for (long c : {2, 3}) {
        SetCellText(page.fpSpread, c, 1, QString::number(50 + c));
        SetCellText(page.fpSpread, c, 2, QString::number(60 + c));
    }
    (*ui)->AnswerMsgBox(forms::vbYes);
    ASSERT_TRUE(page.Save());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "BH001N01 시료의 2, 3번 시험과 그 시험결과, 그림을 삭제하시겠습니까?");
    EXPECT_EQ(UniRows(), QStringList({"1|10|" + UniName(1), "2|52|~", "3|53|~"}));
    EXPECT_EQ(Checksums(UniFolder()).keys(), QStringList{UniName(1)});
}

// Every count box of every rock page keeps every key typed into it, reached by a click, by Tab or by
// Shift+Tab: "12" typed over the selected text, then Enter, gives 12. The count picks no column.
TEST_F(RockEditState, EveryCountBoxKeepsEveryKeyHoweverItIsReached)
{
    struct Page {
        const char* name;
        std::function<RockTestForm&()> open;
        const char* table;
        const char* code;
        const char* depth;
    };
    const std::vector<Page> pages{
        {"frmRockUniaxial", [] () -> RockTestForm& { return Open<frmRockUniaxial>(); }, "GEO_ROCK_UNIAXIAL", "RUNI_CODE", "RUNI_DEPTH_FROM"},
        {"frmLoadPoint", [] () -> RockTestForm& { return Open<frmLoadPoint>(); }, "GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", "DEPTH_FROM"},
        {"frmRockTriaxial", [] () -> RockTestForm& { return Open<frmRockTriaxial>(); }, "GEO_ROCK_TRIAXIAL", "RTRI_CODE", "RTRI_DEPTH_FROM"},
        {"frmJointShear", [] () -> RockTestForm& { return Open<frmJointShear>(); }, "GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", "RJOINT_DEPTH_FROM"},
    };
    enum class Reach { Click, Tab, BackTab };
    for (const Page& p : pages) {
        for (const bool tests : {false, true}) {
            for (const Reach reach : {Reach::Click, Reach::Tab, Reach::BackTab}) {
                for (const bool stored : {false, true}) {
                SCOPED_TRACE(QString("%1 %2 reach %3 stored %4").arg(p.name).arg(tests ? "txtTestNum" : "txtSampleNum").arg(static_cast<int>(reach)).arg(stored).toStdString());
                Exec(QString("delete from %1").arg(p.table));
                if (stored) {  // a stored sample of two tests: the page opens on it, the grid with the focus
                    for (int order : {1, 2})
                        Exec(QString("insert into %1 (HOLE_CODE, %2, TEST_ORDER, %3) values ('P0142BH001', 'P0142BH001X01', ?, ?)")
                                 .arg(p.table, p.code, p.depth),
                             {order, order * 10});
                }
                RockTestForm& page = p.open();
                ShowActive(page);
                if (stored && !tests) {
                    // Another sample count and test count than the page would load: the switch the first
                    // digit makes loads the code's tests and writes their count.
                    page.txtSampleNum.SetText("2");
                    page.txtTestNum.SetText("5");
                }
                if (stored)
                    page.FocusFirstCell();
                else if (tests)
                    page.txtSampleNum.SetText("1");
                forms::TextBox& box = tests ? page.txtTestNum : page.txtSampleNum;
                QWidget& before = tests ? static_cast<QWidget&>(page.cmbSampleNum) : page.txtHoleNum;
                QWidget& after = tests ? static_cast<QWidget&>(page.cmInsert) : page.cmbSampleNum;
                switch (reach) {
                case Reach::Click:
                    QTest::mouseClick(&box, Qt::LeftButton);
                    break;
                case Reach::Tab:
                    before.setFocus();
                    QApplication::processEvents();
                    QTest::keyClick(&before, Qt::Key_Tab);
                    break;
                case Reach::BackTab:
                    after.setFocus();
                    QApplication::processEvents();
                    QTest::keyClick(&after, Qt::Key_Backtab, Qt::ShiftModifier);
                    break;
                }
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), &box);
                PressKey(box, Qt::Key_A, Qt::ControlModifier);
                for (const QChar ch : QString("12")) {
                    TypeKeys(box, QString(ch));
                    QApplication::processEvents();
                }
                PressKey(box, Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(box.Text(), "12");
                if (tests) {
                    EXPECT_EQ(page.fpSpread.MaxCols(), 12);
                    EXPECT_TRUE(MarkedHeaders(page).empty());  // a count picks no column
                }
                else
                    EXPECT_EQ(page.cmbSampleNum.ListCount(), 12);
                EXPECT_TRUE((*ui)->Transcript().empty());
                LetGoOfPage(page);
                page.Outer().hide();
                QApplication::processEvents();  // the page let go is hidden: nothing reloads it
                }
            }
        }
    }
}

// A word typed into a value cell while no sample code is chosen, then a sample count typed (the switch to
// the first code saves first): the save's reading of the cells agrees with its check, so nothing throws and
// nothing is logged; the page says what is missing and keeps the word.
TEST_F(RockEditState, AWordTypedBeforeASampleIsChosenIsNoFailureOfTheSwitch)
{
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ShowActive(page);
    ASSERT_EQ(page.cmbSampleNum.ListCount(), 0);
    TypeTestCount(page, "1");
    ASSERT_EQ(page.fpSpread.MaxCols(), 1);
    OpenCellForTyping(page.fpSpread, 1, 1);
    TypeKeys(page.fpSpread, "시추공");
    PressKey(page.fpSpread, Qt::Key_Return);
    ASSERT_EQ(GetCellText(page.fpSpread, 1, 1), "시추공");
    (*ui)->AnswerMsgBox(forms::vbOK);
    ClickAndTypeCount(page.txtSampleNum, "1");
    EXPECT_FALSE(LogText().contains("[Err]")) << LogText().toStdString();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "시료번호를 선택하세요!");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "시추공");
    EXPECT_TRUE(Rows("select * from GEO_ROCK_UNIAXIAL").isEmpty());
}

// The page order hands the page over with cell (1, 1) open for typing. A press on it closes it, and on a
// desktop the release then reaches no cell: the press alone picks the column, so 삽입 puts the blank test
// after test 1. The page loaded again has nothing picked.
TEST_F(RockEditState, APressOnTheCellOpenForTypingPicksItsColumn)
{
    UniaxialTests(2);
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ShowActive(page);
    page.FocusFirstCell();
    page.fpSpread.SetEditMode(true);
    QApplication::processEvents();
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : page.fpSpread.viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), "10");
    QTest::mousePress(editor, Qt::LeftButton, {}, editor->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(MarkedHeaders(page), std::vector<long>{1});
    Press(page.cmInsert);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "10");
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 3, 1), "20");

    LetGoByTheQuestion(page);
    frmRockUniaxial& again = Open<frmRockUniaxial>();
    EXPECT_EQ(again.SelectedCol, 0);
    EXPECT_TRUE(MarkedHeaders(again).empty());
}

namespace {

// A blank test column left between tests (삽입 after test 1, nothing typed) is no gap in the numbers: the
// save takes it off as 삭제 would and stores the tests 1 to n, the pictures under their own numbers.
TEST_F(RockEditState, ABlankColumnBetweenTestsLeavesNoGapInTheNumbers)
{
    {
        SCOPED_TRACE("암석일축");
        UniaxialTests(3);
        const QMap<QString, QString> pictures = Checksums(UniFolder());
        const QStringList rows = UniRows();
        frmRockUniaxial& page = Open<frmRockUniaxial>();
        ShowActive(page);
        ClickCell(page.fpSpread, 1, 1);
        Press(page.cmInsert);
        ASSERT_EQ(page.fpSpread.MaxCols(), 4);
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(UniRows(), rows);
        EXPECT_EQ(Checksums(UniFolder()), pictures);
        EXPECT_EQ(page.fpSpread.MaxCols(), 3);
        ExpectStoredRowsConsistent(*gConn);
    }
    {
        SCOPED_TRACE("점하중");
        frmLoadPoint& page = ShownPointLoad(3);
        const QStringList rows = PointRows();
        ClickCell(page.fpSpread, 1, 1);
        Press(page.cmInsert);
        ClickCell(page.fpSpread, 3, 1);
        Press(page.cmInsert);  // two blanks, after test 1 and after test 2
        ASSERT_EQ(page.fpSpread.MaxCols(), 5);
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(PointRows(), rows);
        ExpectStoredRowsConsistent(*gConn);
    }
}

}  // namespace

// The page shows one column picked: the header marked and the active cell in that column. A click on a
// header brings the active cell into its column, and a cell reached with the arrow keys picks its column
// as a click does: 삭제, 삽입 and the picture buttons act on it, never on a column picked before. (The grid
// laid out again puts the active cell at (1, 1) without picking: the marked header tells the pick then.)
TEST_F(RockEditState, TheColumnReachedWithTheKeysIsTheOneTheCommandsActOn)
{
    // The cell left (its editor closed with Escape), then Right `times` times.
    const auto ArrowsRight = [](RockTestForm& page, int times) {
        PressKey(page.fpSpread, Qt::Key_Escape);
        for (int i = 0; i < times; ++i)
            PressKey(page.fpSpread, Qt::Key_Right);
    };
    {
        SCOPED_TRACE("점하중: a header clicked, then the arrows");
        frmLoadPoint& page = ShownPointLoad(3);
        const QStringList rows = PointRows();
        ClickCell(page.fpSpread, 2, 2);
        PressKey(page.fpSpread, Qt::Key_Escape);
        ClickCell(page.fpSpread, 1, 0);
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{1});
        EXPECT_EQ(page.fpSpread.ActiveCol(), 1);  // the active cell follows the header's pick
        EXPECT_EQ(page.fpSpread.ActiveRow(), 2);
        ArrowsRight(page, 2);
        ASSERT_EQ(page.fpSpread.ActiveCol(), 3);
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{3});
        Press(page.cmDelete);
        ASSERT_EQ(page.fpSpread.MaxCols(), 2);
        EXPECT_EQ(Column(page, 1).mid(0, 2), QStringList({"1", "10"}));
        EXPECT_EQ(Column(page, 2).mid(0, 2), QStringList({"2", "20"}));
        EXPECT_EQ(PointRows(), rows);

        // From test 1 to test 2 with the arrow, then 삽입: the blank test comes after test 2.
        ClickCell(page.fpSpread, 1, 1);
        ArrowsRight(page, 1);
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{page.fpSpread.ActiveCol()});
        Press(page.cmInsert);
        ASSERT_EQ(page.fpSpread.MaxCols(), 3);
        EXPECT_EQ(Column(page, 2).mid(0, 2), QStringList({"2", "20"}));
        EXPECT_EQ(Column(page, 3).mid(0, 2), QStringList({"3", ""}));
        // 삽입 makes the blank test's first cell active, where the user types next, and so picks it. A count
        // lays the grid out again with cell (1, 1) active, as the page always did, and picks nothing by it:
        // the header marked stays the column 삽입 and 삭제 act on.
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{3});
        EXPECT_EQ(page.fpSpread.ActiveCol(), 3);
        TypeTestCount(page, "4");
        ASSERT_EQ(page.fpSpread.MaxCols(), 4);
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{3});
        EXPECT_EQ(page.fpSpread.ActiveCol(), 1);

        // A word in test 1, then test 2 picked by its header: the save refuses the word, and the cell it
        // makes active picks its column.
        ClickCell(page.fpSpread, 1, 3);
        TypeKeys(page.fpSpread, "abc");
        PressKey(page.fpSpread, Qt::Key_Return);
        ClickCell(page.fpSpread, 2, 0);
        ASSERT_EQ(MarkedHeaders(page), std::vector<long>{2});
        (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(page.Save());
        EXPECT_EQ(page.fpSpread.ActiveCol(), 1);
        EXPECT_EQ(page.fpSpread.ActiveRow(), 3);
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{1});

        LetGoByTheQuestion(page);
        EXPECT_EQ(PointRows(), rows);
    }
    {
        SCOPED_TRACE("암석일축: test 1 clicked, Right to test 2, its first picture removed");
        UniaxialTests(3);
        const QMap<QString, QString> pictures = Checksums(UniFolder());
        frmRockUniaxial& page = Open<frmRockUniaxial>();
        ShowActive(page);
        ClickCell(page.fpSpread, 1, 3);
        EXPECT_EQ(page.txtImageName(0).Text(), "/p/" + UniName(1));
        ArrowsRight(page, 1);
        ASSERT_EQ(page.fpSpread.ActiveCol(), 2);
        EXPECT_EQ(MarkedHeaders(page), std::vector<long>{2});
        EXPECT_EQ(page.txtImageName(0).Text(), "/p/" + UniName(2));
        Press(page.PicDelete(0));
        EXPECT_EQ(Checksums(UniFolder()), pictures);
        ASSERT_TRUE(page.Save());
        EXPECT_EQ(UniRows(), QStringList({"1|10|" + UniName(1), "2|20|~", "3|30|" + UniName(3)}));
        QMap<QString, QString> kept = pictures;
        kept.remove(UniName(2));
        EXPECT_EQ(Checksums(UniFolder()), kept);
        ExpectStoredRowsConsistent(*gConn);
    }
}
