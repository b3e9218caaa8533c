// The sample page keeps what the user changes on the page until its save: inserts, deletes and counts
// write nothing; 저장 안 함 leaves the database and the pictures as they were; the save writes what the page
// shows, with the renumbering of results and pictures.
#include "tests/app/entry/SamplePageFixture.h"

#include "app/foundation/DataPages.h"
#include "platform/fs/FileSystemObject.h"

namespace {

// The whole stored state the page may touch: samples, results, pictures and the count.
struct Stored {
    QStringList samples, results, consolidation, pictures;
    QString count;
    bool operator==(const Stored&) const = default;
};

}  // namespace

class SampleEditState : public SamplePage {
protected:
    // A consolidation result of UD02 (two load steps), beside the classification results of the fixture.
    static void StoreConsolidationOfUD02()
    {
        Exec("insert into GEO_CONSOLIDATION (SAMPLE_CODE, CONSOL_P) values ('P0142CB001UD02', 1), "
             "('P0142CB001UD02', 2)");
    }
    static QStringList Consolidation()
    {
        return Rows("select SAMPLE_CODE, CONSOL_P from GEO_CONSOLIDATION order by 1, 2");
    }

    Stored Now() const { return {Samples(), Results(), Consolidation(), PictureContents(), SampleNum()}; }

    // The count lowered to 1 with the keys and a new row inserted below row 1, clicked.
    frmSampleInfo& CountOneAndInsertBelowTheFirst()
    {
        StoreConsolidationOfUD02();
        frmSampleInfo& page = ActivePage<frmSampleInfo>();
        page.SettingSampleInfo();
        TypeCount(page, "1");
        EXPECT_EQ(page.fpSpread.MaxRows(), 1);
        ClickCell(page.fpSpread, 2, 1);
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        QCoreApplication::processEvents();
        return page;
    }
};

// The count lowered from 3 to 1 and a row inserted below row 1: the page shows UD01 and the new row, and the
// database, the results (UD02's consolidation steps included), the pictures and SAMPLE_NUM are as stored.
// 저장 안 함 leaves them so and the page loads the three samples again.
TEST_F(SampleEditState, AnInsertAfterALowerCountWritesNothingAndIsDroppedWithDontSave)
{
    frmSampleInfo& page = CountOneAndInsertBelowTheFirst();
    const Stored stored = {
        {"P0142CB001SS03|SS03|SS", "P0142CB001UD01|UD01|UD", "P0142CB001UD02|UD02|UD"},
        {"P0142CB001SS03|30|P0142CB001SS03.jpg", "P0142CB001UD01|10|P0142CB001UD01.jpg",
         "P0142CB001UD02|20|P0142CB001UD02.jpg"},
        {"P0142CB001UD02|1", "P0142CB001UD02|2"},
        {"P0142CB001SS03.jpg=30", "P0142CB001UD01.jpg=10", "P0142CB001UD02.jpg=20"},
        "3"};
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", ""}));
    EXPECT_EQ(page.txtNum.Text(), "2");
    EXPECT_TRUE(Now() == stored);
    EXPECT_EQ(Samples(), stored.samples);
    EXPECT_EQ(Consolidation(), stored.consolidation);
    EXPECT_EQ(SampleNum(), "3");

    (*ui)->AnswerMsgBox(forms::vbNo);  // 저장 안 함
    ASSERT_TRUE(SettleUnsavedInput({&page}));
    EXPECT_TRUE(Now() == stored);
    EXPECT_EQ(Samples(), stored.samples);
    EXPECT_EQ(PictureContents(), stored.pictures);
    page.SettingSampleInfo();
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001SS03"}));
    EXPECT_EQ(page.txtNum.Text(), "3");
}

// The same page saved (저장 of the question): the save asks about the stored samples the count cut off; 예
// deletes them with their results and pictures (UD02's consolidation steps never reach the new sample that takes
// its number), stores the new row and the count; 아니요 writes nothing.
TEST_F(SampleEditState, TheSaveWritesWhatThePageShowsOnceTheCutSamplesAreAgreedTo)
{
    for (const int answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer == forms::vbYes ? "예" : "아니요");
        TearDown();
        SetUp();
        frmSampleInfo& page = CountOneAndInsertBelowTheFirst();
        const Stored before = Now();
        PickInList(page.fpSpread, 2, 2, "불");
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "CB001UD02");
        PickInList(page.fpSpread, 3, 2, "블");
        TypeDepths(page.fpSpread, 2, "4", "5");
        EXPECT_TRUE(Now() == before);
        (*ui)->AnswerMsgBox(answer);
        const bool saved = page.SaveSAMPLE();
        ASSERT_FALSE((*ui)->Transcript().empty());
        EXPECT_EQ((*ui)->Transcript()[0].text, "CB001UD02, CB001SS03 시료와 그 시험결과를 삭제하시겠습니까?");
        EXPECT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ(saved, answer == forms::vbYes);
        if (answer == forms::vbNo) {
            EXPECT_TRUE(Now() == before);
            EXPECT_EQ(Samples(), before.samples);
            continue;
        }
        EXPECT_EQ(Samples(), QStringList({"P0142CB001UD01|UD01|UD", "P0142CB001UD02|~|UD"}));
        EXPECT_EQ(Rows("select SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO from GEO_SAMPLE_INFO order by 1"),
                  QStringList({"P0142CB001UD01|0|1", "P0142CB001UD02|4|5"}));
        EXPECT_EQ(Results(), QStringList({"P0142CB001UD01|10|P0142CB001UD01.jpg"}));
        EXPECT_EQ(Consolidation(), QStringList());
        EXPECT_EQ(PictureContents(), QStringList({"P0142CB001UD01.jpg=10"}));
        EXPECT_EQ(SampleNum(), "2");
        ExpectStoredRowsConsistent(*gConn);
        page.SettingSampleInfo();
        EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02"}));
    }
}

// Insert and delete renumber on the page only; the save moves the results and pictures of the renumbered
// samples, and deletes the sample deleted with 삭제 without asking again.
TEST_F(SampleEditState, InsertThenDeleteAreWrittenByTheSaveWithTheirResultsAndPictures)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    const Stored before = Now();
    ClickCell(page.fpSpread, 2, 1);
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);  // UD01, new, UD03, SS04
    QCoreApplication::processEvents();
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "", "CB001UD03", "CB001SS04"}));
    EXPECT_EQ(page.fpSpread.ActiveRow(), 2);  // the new row is the one picked
    ClickCell(page.fpSpread, 2, 1);
    (*ui)->AnswerMsgBox(forms::vbYes);
    QTest::mouseClick(&page.cmDelete, Qt::LeftButton);  // new, UD02 (was UD02), SS03
    QCoreApplication::processEvents();
    EXPECT_EQ(Codes(page), QStringList({"", "CB001UD02", "CB001SS03"}));
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(Samples(), before.samples);
    PickInList(page.fpSpread, 2, 1, "블");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "CB001BS01");
    PickInList(page.fpSpread, 3, 1, "블");
    TypeDepths(page.fpSpread, 1, "7", "8");
    EXPECT_TRUE(Now() == before);
    ASSERT_TRUE(page.CheckSAMPLE());
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ((*ui)->Transcript().size(), 1u);  // only the question of 삭제
    EXPECT_EQ(Samples(), QStringList({"P0142CB001BS01|~|BS", "P0142CB001SS03|SS03|SS", "P0142CB001UD02|UD02|UD"}));
    EXPECT_EQ(Results(), QStringList({"P0142CB001SS03|30|P0142CB001SS03.jpg", "P0142CB001UD02|20|P0142CB001UD02.jpg"}));
    EXPECT_EQ(PictureContents(), QStringList({"P0142CB001SS03.jpg=30", "P0142CB001UD02.jpg=20"}));
    EXPECT_EQ(SampleNum(), "3");
    ExpectStoredRowsConsistent(*gConn);
}

// The count box keeps every key typed into it, whether it was clicked or reached with Tab or Shift+Tab: its
// text chosen, "1" and "2" typed and Enter give twelve rows, and the focus stays in the box.
TEST_F(SampleEditState, TheCountBoxKeepsEveryDigitTyped)
{
    for (const char* how : {"click", "Tab", "Shift+Tab"}) {
        SCOPED_TRACE(how);
        TearDown();
        SetUp();
        frmSampleInfo& page = ActivePage<frmSampleInfo>();
        page.SettingSampleInfo();
        QApplication::processEvents();
        if (std::string(how) == "click") {
            QTest::mouseClick(&page.txtNum, Qt::LeftButton);
        } else {
            QWidget* before = page.txtNum.previousInFocusChain();
            QWidget* after = page.txtNum.nextInFocusChain();
            QWidget* from = std::string(how) == "Tab" ? before : after;
            ASSERT_NE(from, nullptr);
            from->setFocus();
            QApplication::processEvents();
            PressKey(*from, Qt::Key_Tab, std::string(how) == "Tab" ? Qt::NoModifier : Qt::ShiftModifier);
        }
        QApplication::processEvents();
        ASSERT_TRUE(page.txtNum.hasFocus());
        PressKey(page.txtNum, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(page.txtNum, "1");
        EXPECT_TRUE(page.txtNum.hasFocus());
        TypeKeys(page.txtNum, "2");
        PressKey(page.txtNum, Qt::Key_Return);
        EXPECT_EQ(page.txtNum.Text(), "12");
        EXPECT_EQ(page.fpSpread.MaxRows(), 12);
        EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "불교란시료");
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

// 삽입 and 삭제 act on the row the user picked, with a click or with the keys, and the page shows it as the
// active cell: row 1 clicked, Down to row 2, 삭제 asks about UD02; 삽입 then puts the new row below the row
// shown, and the new row is the one shown.
TEST_F(SampleEditState, TheRowReachedWithTheKeysIsTheOneInsertAndDeleteActOn)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    QApplication::processEvents();
    ClickCell(page.fpSpread, 1, 1);
    PressKey(page.fpSpread, Qt::Key_Down);
    ASSERT_EQ(page.fpSpread.ActiveRow(), 2);
    (*ui)->AnswerMsgBox(forms::vbYes);
    QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "CB001UD02 시료와 그 시험결과를 삭제하시겠습니까?");
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001SS02"}));
    EXPECT_EQ(page.fpSpread.ActiveRow(), 2);  // the row now in its place is the one picked
    PressKey(page.fpSpread, Qt::Key_Up);
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "", "CB001SS03"}));
    EXPECT_EQ(page.fpSpread.ActiveRow(), 2);
    EXPECT_EQ(Samples(), QStringList({"P0142CB001SS03|SS03|SS", "P0142CB001UD01|UD01|UD", "P0142CB001UD02|UD02|UD"}));
}

// A picture of a renumbered sample that cannot be set aside (no temporary name free) stops the save before
// anything is written: told, the rows, results and pictures as they were, the page as it was. With the way
// free again the next save writes the page: the picture under its new name, the deleted sample's removed.
TEST_F(SampleEditState, APictureThatCannotMoveStopsTheSaveBeforeAnythingIsWritten)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    const Stored before = Now();
    ClickCell(page.fpSpread, 1, 1);
    (*ui)->AnswerMsgBox(forms::vbYes);
    QTest::mouseClick(&page.cmDelete, Qt::LeftButton);  // UD02 -> UD01, SS03 -> SS02
    QCoreApplication::processEvents();
    const QString folder = gImagePath + "/SOIL_CLASSIFICATION/";
    for (int i = 0; i < fs::FileSystemObject::kTempNameTries; ++i)
        PutPicture("SOIL_CLASSIFICATION", QStringLiteral(".~%1.P0142CB001UD02.jpg").arg(i), "");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveSAMPLE());
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_TRUE((*ui)->Transcript()[1].text.startsWith("시료채취정보를 저장할 수 없습니다.\r\n"));
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(Samples(), before.samples);
    EXPECT_EQ(PictureContents(), before.pictures);
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001SS02"}));
    for (int i = 0; i < fs::FileSystemObject::kTempNameTries; ++i)
        QFile::remove(folder + QStringLiteral(".~%1.P0142CB001UD02.jpg").arg(i));
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Samples(), QStringList({"P0142CB001SS02|SS02|SS", "P0142CB001UD01|UD01|UD"}));
    EXPECT_EQ(Results(), QStringList({"P0142CB001SS02|30|P0142CB001SS02.jpg", "P0142CB001UD01|20|P0142CB001UD01.jpg"}));
    EXPECT_EQ(PictureContents(), QStringList({"P0142CB001SS02.jpg=30", "P0142CB001UD01.jpg=20"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"P0142CB001SS02.jpg", "P0142CB001UD01.jpg"}));
    EXPECT_EQ(SampleNum(), "2");
}

// A count typed into the box reached by Tab and not applied to the grid (no Enter, the box left by a click
// on 다음) takes effect at the save as its Enter would: a lower one asks before the samples it cuts off go,
// a higher one gives rows the check asks to be filled; the count stored is always the samples stored.
TEST_F(SampleEditState, ACountTypedAndNotAppliedTakesEffectAtTheSave)
{
    struct Case {
        const char* typed;
        int answer;           // the box's answer
        const char* message;  // the box asked
        long rows;            // the rows the page shows after
        const char* stored;   // SAMPLE_NUM after
    };
    const Case cases[] = {
        {"1", forms::vbNo, "CB001UD02, CB001SS03 시료와 그 시험결과를 삭제하시겠습니까?", 1, "3"},
        {"1", forms::vbYes, "CB001UD02, CB001SS03 시료와 그 시험결과를 삭제하시겠습니까?", 1, "1"},
        {"5", forms::vbOK, "4번째 시료채취 시료종류를 입력하세요!", 5, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.answer));
        TearDown();
        SetUp();
        frmSampleInfo& page = ActivePage<frmSampleInfo>();
        page.SettingSampleInfo();
        QApplication::processEvents();
        QWidget* before = page.txtNum.previousInFocusChain();
        before->setFocus();
        QApplication::processEvents();
        PressKey(*before, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(page.txtNum.hasFocus());
        PressKey(page.txtNum, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(page.txtNum, c.typed);
        (*ui)->AnswerMsgBox(c.answer);
        QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_FALSE((*ui)->Transcript().empty());
        EXPECT_EQ((*ui)->Transcript().front().text, QString(c.message));
        EXPECT_EQ(page.fpSpread.MaxRows(), c.rows);
        EXPECT_EQ(SampleNum(), c.stored);
        ExpectStoredRowsConsistent(*gConn);
    }
}

// 삭제 of a stored sample moved down by an insert above it asks about the sample as it is stored, not by
// the code its row takes with the save.
TEST_F(SampleEditState, TheDeleteQuestionNamesTheSampleAsStored)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    ClickCell(page.fpSpread, 2, 1);
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);  // UD01, new, UD03 (stored UD02), SS04 (stored SS03)
    QCoreApplication::processEvents();
    ASSERT_EQ(Codes(page), QStringList({"CB001UD01", "", "CB001UD03", "CB001SS04"}));
    ClickCell(page.fpSpread, 2, 4);
    (*ui)->AnswerMsgBox(forms::vbNo);
    QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript().back().text, QString("CB001SS03 시료와 그 시험결과를 삭제하시겠습니까?"));
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "", "CB001UD03", "CB001SS04"}));
}

// After a count the row the grid shows picked is the row 삽입 acts on: the last row the grid had before (the
// count's own pick), or the last row left when the count cut it off; the new row comes right below it.
TEST_F(SampleEditState, AfterACountTheRowShownPickedIsTheRowInsertActsOn)
{
    struct Case {
        const char* count;
        long picked;
        QStringList codes;  // after 삽입
    };
    const Case cases[] = {
        {"4", 3, {"CB001UD01", "CB001UD02", "CB001SS03", "", ""}},
        {"2", 2, {"CB001UD01", "CB001UD02", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        frmSampleInfo& page = ActivePage<frmSampleInfo>();
        page.SettingSampleInfo();
        QApplication::processEvents();
        ClickCell(page.fpSpread, 1, 1);
        TypeCount(page, c.count);
        QApplication::processEvents();
        EXPECT_EQ(page.fpSpread.ActiveRow(), c.picked);
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(Codes(page), c.codes);
        EXPECT_EQ(page.fpSpread.ActiveRow(), c.picked + 1);
        EXPECT_EQ(Samples(), QStringList({"P0142CB001SS03|SS03|SS", "P0142CB001UD01|UD01|UD", "P0142CB001UD02|UD02|UD"}));
        LetGoOfPage(page);
    }
}
