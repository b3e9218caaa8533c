#include "tests/app/entry/SamplePageFixture.h"

namespace {

struct Case {
    const char* what;
    bool insert;
    long row;  // the row clicked; 0: none
    QStringList grid;
    QStringList samples;
    QStringList results;
    QStringList pictures;
    QString count;
};

// The commands that give samples new codes: an insert above the first row, a delete of the first row
// (asked first) and a kind change of the third row; each with the box that refuses it.
struct RenamingCommand {
    const char* what;
    std::function<void(frmSampleInfo&)> command;
    int boxes;  // the question of a delete comes first
    const char* refusal;
};
std::vector<RenamingCommand> RenamingCommands()
{
    return {
        {"insert above the first row", [](frmSampleInfo& page) { page.fpSpread.Click(2, 1); page.cmInsert.SetValue(true); },
         1, "시료를 삽입할 수 없습니다.\r\n"},
        {"delete of the first row", [](frmSampleInfo& page) { page.fpSpread.Click(2, 1); page.cmDelete.SetValue(true); },
         2, "시료를 삭제할 수 없습니다.\r\n"},
        {"kind of the third row changed", [](frmSampleInfo& page) {
             SetCellText(page.fpSpread, 2, 3, "불교란시료");
             page.fpSpread.ComboSelChange(2, 3);
         }, 1, "시료종류를 변경할 수 없습니다.\r\n"},
    };
}

}  // namespace

TEST_F(SamplePage, LoadsTheSamplesOfTheHole)
{
    frmSampleInfo& page = Load();
    EXPECT_EQ(page.Caption(), "시료채취정보");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB001");
    EXPECT_EQ(page.txtNum.Text(), "3");
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001SS03"}));
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "불교란시료");
    EXPECT_EQ(GetCellText(page.fpSpread, 3, 1), "얇은관 샘플러");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 0), "시료코드");
    EXPECT_EQ(GetCellText(page.fpSpread, 5, 2), "3");
}

TEST_F(SamplePage, InsertAndDeleteMoveCodesResultsAndPicturesTogether)
{
    const std::vector<Case> cases = {
        {"insert below row 2", true, 2, {"CB001UD01", "CB001UD02", "", "CB001SS04"},
         {"P0142CB001SS04|SS04|SS", "P0142CB001UD01|UD01|UD", "P0142CB001UD02|UD02|UD", "P0142CB001UD03|~|UD"},
         {"P0142CB001SS04|30|P0142CB001SS04.jpg", "P0142CB001UD01|10|P0142CB001UD01.jpg",
          "P0142CB001UD02|20|P0142CB001UD02.jpg"},
         {"P0142CB001SS04.jpg=30", "P0142CB001UD01.jpg=10", "P0142CB001UD02.jpg=20"}, "4"},
        {"insert before any click", true, 0, {"", "CB001UD02", "CB001UD03", "CB001SS04"},
         {"P0142CB001SS04|SS04|SS", "P0142CB001UD01|~|UD", "P0142CB001UD02|UD02|UD", "P0142CB001UD03|UD03|UD"},
         {"P0142CB001SS04|30|P0142CB001SS04.jpg", "P0142CB001UD02|10|P0142CB001UD02.jpg",
          "P0142CB001UD03|20|P0142CB001UD03.jpg"},
         {"P0142CB001SS04.jpg=30", "P0142CB001UD02.jpg=10", "P0142CB001UD03.jpg=20"}, "4"},
        {"delete row 1: the next sample of the same kind takes its code, not its results", false, 1,
         {"CB001UD01", "CB001SS02"},
         {"P0142CB001SS02|SS02|SS", "P0142CB001UD01|UD01|UD"},
         {"P0142CB001SS02|30|P0142CB001SS02.jpg", "P0142CB001UD01|20|P0142CB001UD01.jpg"},
         {"P0142CB001SS02.jpg=30", "P0142CB001UD01.jpg=20"}, "2"},
        {"delete row 2", false, 2, {"CB001UD01", "CB001SS02"},
         {"P0142CB001SS02|SS02|SS", "P0142CB001UD01|UD01|UD"},
         {"P0142CB001SS02|30|P0142CB001SS02.jpg", "P0142CB001UD01|10|P0142CB001UD01.jpg"},
         {"P0142CB001SS02.jpg=30", "P0142CB001UD01.jpg=10"}, "2"},
        {"delete the last row", false, 3, {"CB001UD01", "CB001UD02"},
         {"P0142CB001UD01|UD01|UD", "P0142CB001UD02|UD02|UD"},
         {"P0142CB001UD01|10|P0142CB001UD01.jpg", "P0142CB001UD02|20|P0142CB001UD02.jpg"},
         {"P0142CB001UD01.jpg=10", "P0142CB001UD02.jpg=20"}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        frmSampleInfo& page = Load();
        if (c.row > 0)
            page.fpSpread.Click(2, c.row);
        if (!c.insert)
            (*ui)->AnswerMsgBox(forms::vbYes);
        const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
        (c.insert ? page.cmInsert : page.cmDelete).SetValue(true);
        EXPECT_EQ((*ui)->Transcript().size(), c.insert ? 0u : 1u);
        EXPECT_EQ(Codes(page), c.grid);
        EXPECT_EQ(page.txtNum.Text(), c.count);
        // Nothing is written before the save.
        EXPECT_EQ(Samples(), samples);
        EXPECT_EQ(Results(), results);
        EXPECT_EQ(PictureContents(), pictures);
        EXPECT_EQ(SampleNum(), "3");
        if (c.insert) {  // the new row filled, its kind set without the list: the save gives it a free number
            const long row = c.grid.indexOf(QString()) + 1;
            SetCellText(page.fpSpread, 2, row, "불교란시료");
            SetCellText(page.fpSpread, 3, row, "얇은관 샘플러");
            SetCellText(page.fpSpread, 4, row, "30");
            SetCellText(page.fpSpread, 5, row, "31");
        }
        ASSERT_TRUE(page.CheckSAMPLE());
        ASSERT_TRUE(page.SaveSAMPLE());
        EXPECT_EQ((*ui)->Transcript().size(), c.insert ? 0u : 1u);
        EXPECT_EQ(Samples(), c.samples);
        EXPECT_EQ(Results(), c.results);
        EXPECT_EQ(PictureContents(), c.pictures);
        EXPECT_EQ(page.txtNum.Text(), c.count);
        EXPECT_EQ(SampleNum(), c.count);
    }
}

TEST_F(SamplePage, DeleteWithoutADataRowIsRefused)
{
    for (long col : {0L, 2L}) {  // nothing clicked; a header cell clicked
        SCOPED_TRACE(col);
        TearDown();
        SetUp();
        frmSampleInfo& page = Load();
        if (col != 0)
            page.fpSpread.Click(col, 0);
        const QStringList before = Samples();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmDelete.SetValue(true);
        ExpectCheckMessage("컬럼을 선택하세요!");
        EXPECT_EQ(Samples(), before);
        EXPECT_EQ(Codes(page).size(), 3);
        EXPECT_EQ(SampleNum(), "3");
    }
}

// A save whose commit fails after an insert, a delete or a kind change is told and leaves the rows, results,
// pictures and the count as they were; the page keeps what it shows, and the next save writes it: every
// sample with its own result and picture under its new code.
TEST_F(SamplePage, AFailedSaveChangesNothingAndTheNextSaveWritesThePage)
{
    for (const RenamingCommand& c : RenamingCommands()) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        frmSampleInfo& page = Load();
        const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
        if (c.boxes == 2)
            (*ui)->AnswerMsgBox(forms::vbYes);
        c.command(page);
        for (long row = 1; row <= page.fpSpread.MaxRows(); ++row)
            if (GetCellText(page.fpSpread, 2, row).isEmpty())
                for (const auto& [col, text] : {std::pair{2L, "교란시료"}, {3L, "코어배럴"}, {4L, "40"}, {5L, "41"}})
                    SetCellText(page.fpSpread, col, row, QString::fromUtf8(text));
        const QStringList codes = Codes(page);
        FailCommitOn("GEO_SAMPLE_INFO", "update", "1");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(page.SaveSAMPLE());
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("시료채취정보를 저장할 수 없습니다.\r\n"));
        EXPECT_EQ(Samples(), samples);
        EXPECT_EQ(Results(), results);
        EXPECT_EQ(PictureContents(), pictures);
        EXPECT_EQ(SampleNum(), "3");
        EXPECT_EQ(Codes(page), codes);
        Exec("drop trigger if exists fail_at_commit");
        ASSERT_TRUE(page.SaveSAMPLE());
        QStringList stored;
        for (const QString& code : Codes(page))
            stored << "P0142" + code;
        stored.sort();
        EXPECT_EQ(Rows("select SAMPLE_CODE from GEO_SAMPLE_INFO order by 1"), stored);
        for (const QString& result : Results()) {  // each result under a stored code, its picture named after it
            const QString code = result.section('|', 0, 0);
            EXPECT_TRUE(stored.contains(code)) << result.toStdString();
            EXPECT_EQ(result.section('|', 2), code + ".jpg");
            EXPECT_TRUE(PictureContents().contains(code + ".jpg=" + result.section('|', 1, 1))) << result.toStdString();
        }
        EXPECT_EQ(PictureContents().size(), Results().size());
        ExpectStoredRowsConsistent(*gConn);
    }
}

TEST_F(SamplePage, AKindChangeRenamesTheSampleAndItsResults)
{
    frmSampleInfo& page = Load();
    const QStringList samples = Samples();
    SetCellText(page.fpSpread, 2, 3, "불교란시료");
    page.fpSpread.ComboSelChange(2, 3);
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001UD03"}));
    EXPECT_EQ(Samples(), samples);  // written by the save
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Samples(), QStringList({"P0142CB001UD01|UD01|UD", "P0142CB001UD02|UD02|UD", "P0142CB001UD03|UD03|UD"}));
    EXPECT_EQ(Results().last(), "P0142CB001UD03|30|P0142CB001UD03.jpg");
    // The method column writes nothing.
    const QStringList before = Samples();
    SetCellText(page.fpSpread, 3, 1, "코어배럴");
    page.fpSpread.ComboSelChange(3, 1);
    EXPECT_EQ(Samples(), before);
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001UD03"}));
}

// A refused kind change leaves rows, results, pictures and the code as they were, and the row shows the
// kind of its code again: a save afterwards stores what was there, not the refused kind under the old code.
TEST_F(SamplePage, ARefusedKindChangeKeepsRowsPicturesCodeAndKind)
{
    struct Case {
        const char* what;
        std::function<void()> refuse;
        const char* reason;
    };
    const std::vector<Case> cases = {
        // A result left under the new code (of a sample dropped elsewhere) would merge with this one's.
        {"the new code holds results", [] {
             Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, CLASSI_SAND) values ('P0142CB001UD03', 99)");
         }, "GEO_CLASSIFICATION 표에 이미 P0142CB001UD03의 시험결과가 있어, P0142CB001SS03의 시험결과를 옮길 수 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.refuse();
        frmSampleInfo& page = Load();
        const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
        SetCellText(page.fpSpread, 2, 3, "불교란시료");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.fpSpread.ComboSelChange(2, 3);
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        const QString told = (*ui)->Transcript()[0].text;
        EXPECT_TRUE(told.startsWith("시료종류를 변경할 수 없습니다.")) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.reason))) << told.toStdString();
        if (*c.reason)  // a refusal; a failed commit gives the database's own words
            ExpectKorean(told);
        EXPECT_EQ(Samples(), samples);
        EXPECT_EQ(Results(), results);
        // The picture keeps the name its stored row gives it.
        EXPECT_EQ(PictureContents(), pictures);
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "CB001SS03");
        EXPECT_EQ(GetCellText(page.fpSpread, 2, 3), "표준관입시료");
        Exec("drop trigger if exists fail_at_commit");
        ASSERT_TRUE(page.SaveSAMPLE());
        EXPECT_EQ(Samples(), samples);
    }
}

// The same refusal picked in the kind cell's list as a user does: the real box runs in the middle of the
// pick, and the kind of the kept code is still shown once the list is left.
TEST_F(SamplePage, AKindPickedInTheListAndRefusedIsToldByTheRealBoxAndTheListShowsTheKeptKind)
{
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, CLASSI_SAND) values ('P0142CB001UD03', 99)");
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    grid::SpreadGrid& grid = page.fpSpread;
    const QStringList samples = Samples();
    {
        RealMessageBoxes boxes;
        OpenCellForTyping(grid, 2, 3);
        ASSERT_NE(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);
        TypeKeys(grid, QStringLiteral("불"));  // 표준관입시료 -> 불교란시료, by its first letter
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(boxes.Texts()[0], "시료종류를 변경할 수 없습니다.\r\nGEO_CLASSIFICATION 표에 이미 P0142CB001UD03의 "
                                    "시험결과가 있어, P0142CB001SS03의 시험결과를 옮길 수 없습니다.");
        OpenCellForTyping(grid, 4, 1);  // the list is left
        EXPECT_EQ(boxes.Texts().size(), 1);
    }
    EXPECT_EQ(GetCellText(grid, 1, 3), "CB001SS03");
    EXPECT_EQ(GetCellText(grid, 2, 3), "표준관입시료");
    EXPECT_EQ(Samples(), samples);
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Samples(), samples);
}

TEST_F(SamplePage, ANewRowTakesItsCodeWithItsKindAndIsStoredBySave)
{
    frmSampleInfo& page = Load();
    page.fpSpread.Click(2, 3);
    ASSERT_FALSE(forms::InputTyped(page));
    page.cmInsert.SetValue(true);
    EXPECT_TRUE(forms::InputTyped(page));  // the new row is not stored yet: leaving asks about it
    SetCellText(page.fpSpread, 2, 4, "교란시료");
    page.fpSpread.ComboSelChange(2, 4);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 4), "CB001DS04");
    EXPECT_EQ(Samples().size(), 3);
    SetCellText(page.fpSpread, 3, 4, "핸드오거");
    SetCellText(page.fpSpread, 4, 4, "7.5");
    SetCellText(page.fpSpread, 5, 4, "8");
    ASSERT_TRUE(page.CheckSAMPLE());
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Rows("select SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE "
                   "from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001DS04'"),
              QStringList{"P0142CB001DS04|7.5|8|M6|DS"});
    EXPECT_EQ(SampleNum(), "4");
    EXPECT_EQ(gSampleCode, "P0142CB001UD01");
}

TEST_F(SamplePage, TheCheckNamesTheFirstMissingValue)
{
    struct Check {
        long column;
        const char* text;
        const char* message;
    };
    const std::vector<Check> checks = {
        {2, "", "2번째 시료채취 시료종류를 입력하세요!"},
        {3, " ", "2번째 시료채취 샘플링방법을 입력하세요!"},
        {4, "", "2번째 시료채취 심도(From)를 입력하세요!"},
        {4, "1,5", "숫자를 입력하세요"},
        {5, "", "2번째 시료채취 심도(To)를 입력하세요!"},
        {5, "x", "숫자를 입력하세요"},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.message);
        TearDown();
        SetUp();
        frmSampleInfo& page = Load();
        SetCellText(page.fpSpread, c.column, 2, QString::fromUtf8(c.text));
        (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(page.CheckSAMPLE());
        ExpectCheckMessage(QString::fromUtf8(c.message));
    }
}

// Two rows of one sample code would be stored as one sample: a row kept by the count box whose code
// names another place, and a row of that place and kind. The check names both and nothing is saved.
TEST_F(SamplePage, TwoRowsOfOneCodeAreRefusedAndNothingIsSaved)
{
    frmSampleInfo& page = Load();
    auto stored = [] {
        return Rows("select SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SHAPE from GEO_SAMPLE_INFO "
                    "order by SAMPLE_CODE");
    };
    const QStringList before = stored();
    SetCellText(page.fpSpread, 1, 2, "CB001SS03");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.CheckSAMPLE());
    ExpectCheckMessage("2번째 시료와 3번째 시료의 시료코드가 같습니다: CB001SS03");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    EXPECT_EQ(stored(), before);
}

TEST_F(SamplePage, ASaveWithACountThatIsNoNumberIsRefusedAndWritesNothing)
{
    frmSampleInfo& page = Load();
    page.txtNum.SetText("");
    SetCellText(page.fpSpread, 4, 1, "0.5");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveSAMPLE());
    EXPECT_EQ(Rows("select SAMPLE_DEPTH_FROM from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
              QStringList{"0"});
    EXPECT_EQ(SampleNum(), "3");
}

// Insert and delete need the count of the box: while it holds no number they are refused with a box and
// nothing changes.
TEST_F(SamplePage, InsertOrDeleteWhileTheCountBoxHoldsNoNumberIsToldAndChangesNothing)
{
    struct Case {
        const char* what;
        forms::CommandButton frmSampleInfo::*button;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"insert", &frmSampleInfo::cmInsert, "시료를 삽입할 수 없습니다.\r\n"},
        {"delete", &frmSampleInfo::cmDelete, "시료를 삭제할 수 없습니다.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        frmSampleInfo& page = Load();
        const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
        page.fpSpread.Click(2, 2);
        page.txtNum.SetText("");
        (*ui)->AnswerMsgBox(forms::vbOK);
        (page.*c.button).SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        const QString told = (*ui)->Transcript().back().text;
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.refusal))) << told.toStdString();
        EXPECT_TRUE(told.contains("시료채취 수가 숫자가 아닙니다")) << told.toStdString();
        EXPECT_EQ(Samples(), samples);
        EXPECT_EQ(Results(), results);
        EXPECT_EQ(PictureContents(), pictures);
        EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001SS03"}));
        EXPECT_EQ(SampleNum(), "3");
    }
}

// A sample row the page does not show (here one of CB001's codes stored under another borehole, as a row
// the count box kept under a code of another place is saved) holds the code an insert, delete or kind
// change would give one of the page's samples: the command is refused with its box, and no two sample rows
// share a code.
TEST_F(SamplePage, ACommandThatWouldGiveASampleTheCodeOfAnotherStoredSampleIsRefused)
{
    // the other row's code: insert SS03 -> SS04, delete UD01 (SS03 -> SS02), kind of SS03 -> UD03
    const char* const hiddenCodes[] = {"P0142CB001SS04", "P0142CB001SS02", "P0142CB001UD03"};
    const std::vector<RenamingCommand> commands = RenamingCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RenamingCommand& c = commands[i];
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const QString hidden = QString::fromLatin1(hiddenCodes[i]);
        Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
             "SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE) values ('P0142CB002', ?, ?, 7, 8, 'M2', ?)",
             {hidden, hidden.right(4), hidden.mid(10, 2)});
        frmSampleInfo& page = Load();
        const QStringList codes = Codes(page);
        const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
        if (c.boxes == 2)
            (*ui)->AnswerMsgBox(forms::vbYes);
        (*ui)->AnswerMsgBox(forms::vbOK);
        c.command(page);
        ASSERT_EQ((*ui)->Transcript().size(), static_cast<std::size_t>(c.boxes));
        const QString told = (*ui)->Transcript().back().text;
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.refusal))) << told.toStdString();
        EXPECT_TRUE(told.contains(hidden)) << told.toStdString();
        ExpectKorean(told);
        EXPECT_EQ(Samples(), samples);
        EXPECT_EQ(Results(), results);
        EXPECT_EQ(PictureContents(), pictures);
        EXPECT_EQ(Codes(page), codes);
        EXPECT_EQ(Rows("select SAMPLE_CODE from GEO_SAMPLE_INFO group by SAMPLE_CODE having count(*) > 1"), QStringList());
    }
}

// A project made elsewhere names a sample by hand ("SPT-3"): such a code has no number the page can
// change. A command that would renumber or rename it is refused with its box naming the code; the
// rows, results, pictures and what was typed into the grid stay.
TEST_F(SamplePage, ACommandThatWouldRenumberAHandNamedSampleIsRefusedAndChangesNothing)
{
    for (const RenamingCommand& c : RenamingCommands()) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const char* table : {"GEO_SAMPLE_INFO", "GEO_CLASSIFICATION"})
            Exec(QStringLiteral("update %1 set SAMPLE_CODE = 'P0142CB001SPT-3' where SAMPLE_CODE = 'P0142CB001SS03'").arg(table));
        frmSampleInfo& page = Load();
        ASSERT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001SPT-3"}));
        const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
        SetCellText(page.fpSpread, 5, 2, "9.5");  // typed, not saved yet
        if (c.boxes == 2)
            (*ui)->AnswerMsgBox(forms::vbYes);
        (*ui)->AnswerMsgBox(forms::vbOK);
        c.command(page);
        ASSERT_EQ((*ui)->Transcript().size(), static_cast<std::size_t>(c.boxes));
        const QString told = (*ui)->Transcript().back().text;
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.refusal))) << told.toStdString();
        EXPECT_TRUE(told.contains("SPT-3")) << told.toStdString();
        ExpectKorean(told);
        EXPECT_EQ(Samples(), samples);
        EXPECT_EQ(Results(), results);
        EXPECT_EQ(PictureContents(), pictures);
        EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02", "CB001SPT-3"}));
        EXPECT_EQ(GetCellText(page.fpSpread, 5, 2), "9.5");
        EXPECT_EQ(page.txtNum.Text(), "3");
        EXPECT_EQ(SampleNum(), "3");
    }
}

TEST_F(SamplePage, AHoleWithoutSamplesAsksOnNextAndYesStays)
{
    SetCurrentHoleFromHeader("P0142CB002");
    frmSampleInfo& page = Load();
    EXPECT_EQ(page.fpSpread.MaxRows(), 0);
    EXPECT_EQ(page.txtNum.Text(), "0");
    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "입력된 시료채취정보가 없습니다.\r\n입력하시겠습니까?.");
    EXPECT_TRUE(page.Visible());
}

TEST_F(SamplePage, TheCountBoxSetsTheRowsAndWritesNothing)
{
    frmSampleInfo& page = Load();
    page.txtNum.SetText("5");
    QTest::keyClick(&page.txtNum, Qt::Key_Return);
    EXPECT_EQ(page.fpSpread.MaxRows(), 5);
    page.txtNum.SetText("2");
    QTest::keyClick(&page.txtNum, Qt::Key_Return);
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02"}));
    EXPECT_EQ(Samples().size(), 3);
}

// A borehole without samples, the count box clicked, typed and left with Tab as a user gives it: the grid laid out
// for the count shows its headers and its list entries whole ("심도_FR…", "스플릿스…" were cut).
TEST_F(SamplePage, ATypedCountShowsTheHeadersAndTheListEntriesWhole)
{
    SetCurrentHoleFromHeader("P0142CB002");
    frmSampleInfo& page = Load();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QTest::mouseClick(&page.txtNum, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(&page.txtNum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&page.txtNum, "3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(page.fpSpread.MaxRows(), 3);
    int widestMethod = 0;
    for (const QString& item : page.fpSpread.EffectiveFormat(page.fpSpread.PhysicalRow(1), page.fpSpread.PhysicalCol(3)).items.value_or(QStringList()))
        widestMethod = std::max(widestMethod, page.fpSpread.fontMetrics().horizontalAdvance(item));
    EXPECT_GT(widestMethod, 0) << "the sampling methods are listed";
    for (const layout_audit::Violation& v : layout_audit::Audit(page))
        EXPECT_TRUE(v.kind != layout_audit::Kind::HeaderCut && v.kind != layout_audit::Kind::CellCut)
            << layout_audit::Describe(v).toStdString();
    EXPECT_GT(page.fpSpread.columnWidth(page.fpSpread.PhysicalCol(3)), widestMethod) << "샘플링 방법";
}

TEST_F(SamplePage, DeleteAsksFirstAndNoKeepsEverything)
{
    frmSampleInfo& page = Load();
    const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
    page.fpSpread.Click(2, 1);
    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmDelete.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "CB001UD01 시료와 그 시험결과를 삭제하시겠습니까?");
    EXPECT_EQ(Samples(), samples);
    EXPECT_EQ(Results(), results);
    EXPECT_EQ(PictureContents(), pictures);
    EXPECT_EQ(Codes(page).size(), 3);
}

TEST_F(SamplePage, ASaveAfterAnotherBoreholeWasChosenWritesTheBoreholeShown)
{
    Exec("insert into GEO_SITETEST (HOLE_CODE, SAMPLE_NUM) values ('P0142CB002', 5)");
    frmSampleInfo& page = Load();
    // A click on another borehole of the tree makes it the current one while the page still shows CB001.
    SetCurrentHoleFromHeader("P0142CB002");
    SetCellText(page.fpSpread, 4, 1, "0.5");
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Rows("select distinct HOLE_CODE from GEO_SAMPLE_INFO"), QStringList{"P0142CB001"});
    EXPECT_EQ(Rows("select SAMPLE_DEPTH_FROM from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
              QStringList{"0.5"});
    EXPECT_EQ(Rows("select HOLE_CODE, SAMPLE_NUM from GEO_SITETEST order by HOLE_CODE"),
              QStringList({"P0142CB001|3", "P0142CB002|5"}));
    // A kind change renames the sample within its own borehole.
    SetCellText(page.fpSpread, 2, 3, "불교란시료");
    page.fpSpread.ComboSelChange(2, 3);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "CB001UD03");
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Samples().last(), "P0142CB001UD03|UD03|UD");
    EXPECT_EQ(Rows("select distinct HOLE_CODE from GEO_SAMPLE_INFO"), QStringList{"P0142CB001"});
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// With the program's real message box, shown in the middle of the key press that typed the letter: the
// cell and its editor keep the text as typed, and the editing goes on for the user to mend it.
TEST_F(SamplePage, ALetterTypedIntoADepthIsToldByTheRealBoxAndTheCorrectedDepthIsSaved)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    grid::SpreadGrid& grid = page.fpSpread;
    ASSERT_EQ(GetCellText(grid, 5, 1), "1");
    RealMessageBoxes boxes;
    OpenCellForTyping(grid, 5, 1);
    PressKey(grid, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(grid, "2x");
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    EXPECT_EQ(GetCellText(grid, 5, 1), "2x");
    PressKey(grid, Qt::Key_Backspace);
    TypeKeys(grid, ".5");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, 5, 1), "2.5");
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_TRUE(page.CheckSAMPLE());
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Rows("select SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
              QStringList{"0|2.5"});
}

// A depth corrected as a user corrects it, with clicks and keys: a click on the cell just entered (the
// page opens it again after every change) and the new value typed replaces the old one, whether the
// click reaches the grid beneath or the open cell itself; a value refused as too deep or as a From below
// its To, told by the real box, gives the cell back the value it held.
TEST_F(SamplePage, ADepthCorrectedByAClickAndTypingIsReplacedAndARefusedOneGivesTheValueBack)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    grid::SpreadGrid& grid = page.fpSpread;
    ASSERT_EQ(GridRow(grid, 1).mid(3), QStringList({"0", "1"}));
    RealMessageBoxes boxes;
    const auto enter = [&](long col, const char* typed, const std::function<void()>& click) {
        click();
        TypeKeys(grid, typed);
        PressKey(grid, Qt::Key_Return);
    };
    enter(5, "29.0", [&] { ClickCell(grid, 5, 1); });
    EXPECT_EQ(GetCellText(grid, 5, 1), "29.0");
    enter(5, "30.0", [&] { ClickCell(grid, 5, 1); });   // on the grid's viewport at the cell
    EXPECT_EQ(GetCellText(grid, 5, 1), "30.0");
    enter(5, "31.5", [&] { ClickCell(grid, 5, 1); });   // on the cell opened again
    EXPECT_EQ(GetCellText(grid, 5, 1), "31.5");
    EXPECT_TRUE(boxes.Texts().isEmpty());

    enter(5, "1314", [&] { ClickCell(grid, 5, 1); });
    EXPECT_EQ(boxes.Texts(), QStringList{"입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 "});
    EXPECT_EQ(GetCellText(grid, 5, 1), "31.5");
    enter(4, "40", [&] { ClickCell(grid, 4, 1); });
    EXPECT_EQ(boxes.Texts().value(1), "심도(From)의 값이 심도(To)의 값보다 큽니다.\r\n 다시 입력하세요.");
    EXPECT_EQ(GridRow(grid, 1).mid(3), QStringList({"0", "31.5"}));
    EXPECT_EQ(boxes.Texts().size(), 2);
    ASSERT_TRUE(page.CheckSAMPLE());
    ASSERT_TRUE(page.SaveSAMPLE());
    EXPECT_EQ(Rows("select SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
              QStringList{"0|31.5"});
}

TEST_F(SamplePage, AStoredPictureNameThatIsNoPlainNameNeverBlocksTheDeletion)
{
    // An older or hand-edited project names a picture with a folder part: it names no picture of the
    // folder, is passed over (logged) and left where it is, and the sample goes all the same.
    const std::vector<QString> names{"sub/x.jpg", "..\\x.jpg", ".."};
    for (const QString& stored : names) {
        SCOPED_TRACE(stored.toStdString());
        TearDown();
        SetUp();
        Exec("update GEO_CLASSIFICATION set GRAPH_IMAGE = ? where SAMPLE_CODE = 'P0142CB001UD01'", {stored});
        PutPicture("SOIL_CLASSIFICATION/sub", "x.jpg", "kept");
        frmSampleInfo& page = Load();
        page.fpSpread.Click(2, 1);
        (*ui)->AnswerMsgBox(forms::vbYes);
        page.cmDelete.SetValue(true);
        ASSERT_TRUE(page.SaveSAMPLE());
        ASSERT_EQ((*ui)->Transcript().size(), 1u);  // the question only: no failure told
        EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001SS02"}));
        EXPECT_EQ(Samples(), QStringList({"P0142CB001SS02|SS02|SS", "P0142CB001UD01|UD01|UD"}));
        EXPECT_EQ(Results(), QStringList({"P0142CB001SS02|30|P0142CB001SS02.jpg", "P0142CB001UD01|20|P0142CB001UD01.jpg"}));
        EXPECT_EQ(SampleNum(), "2");
        EXPECT_TRUE(QFile::exists(gImagePath + "/SOIL_CLASSIFICATION/sub/x.jpg"));
        EXPECT_TRUE(LogText().contains(" [Err]Sample-> SaveSAMPLE ")) << LogText().toStdString();
        EXPECT_TRUE(LogText().contains(stored)) << LogText().toStdString();
    }
}

namespace {

// Counts the cell editors of a grid that go after the grid's own part is gone (their last focus change
// then reaches the grid's item delegate, which asks a grid that is no longer one).
class LateEditors : public QObject {
public:
    explicit LateEditors(grid::SpreadGrid& grid) : grid_(&grid) { qApp->installEventFilter(this); }
    ~LateEditors() override { qApp->removeEventFilter(this); }
    int Count() const { return *late_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded || !grid_ || !watched->isWidgetType())
            return false;
        auto* parent = static_cast<QWidget*>(watched);
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (!child->isWidgetType() || !(parent == grid_ || grid_->isAncestorOf(parent)))
            return false;
        grid::SpreadGrid* grid = grid_;
        auto late = late_;
        QObject::connect(child, &QObject::destroyed, [grid, late] {
            if (!qobject_cast<grid::SpreadGrid*>(grid))
                ++*late;
        });
        return false;
    }

private:
    QPointer<grid::SpreadGrid> grid_;
    std::shared_ptr<int> late_ = std::make_shared<int>(0);
};

}  // namespace

// The page closed by its close box right after the real box about a letter typed into a depth was
// answered, the cell still open: every cell editor goes while the grid is whole.
TEST_F(SamplePage, ThePageClosedRightAfterTheBoxAboutALetterTakesItsCellEditorsWhileTheGridIsWhole)
{
    for (const bool keyAfterBox : {false, true}) {
        SCOPED_TRACE(keyAfterBox ? "Left pressed after the box" : "closed at once");
        frmSampleInfo& page = ActivePage<frmSampleInfo>();
        page.SettingSampleInfo();
        grid::SpreadGrid& grid = page.fpSpread;
        LateEditors late(grid);
        RealMessageBoxes boxes;
        OpenCellForTyping(grid, 4, 1);
        PressKey(grid, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(grid, "x");
        ASSERT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
        if (keyAfterBox)
            PressKey(grid, Qt::Key_Left);
        QPointer<QWidget> window = page.window();
        QCloseEvent close;
        QCoreApplication::sendEvent(window->windowHandle(), &close);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(late.Count(), 0);
    }
}

// The count lowered to 2 drops CR03 from the grid (its table row stays); raised to 3 again, the grid shows
// CR03 as stored, and a new sample is a row past it: picked, typed and saved with 다음, it takes the number
// 04, and CR03 keeps its depths, method and basic properties.
TEST_F(SamplePage, ARaisedCountShowsTheDroppedStoredSampleAgainAndANewSampleComesPastIt)
{
    for (const NewKind& kind : kNewKinds) {
        SCOPED_TRACE(kind.name);
        TearDown();
        SetUp();
        frmSampleInfo& page = CoreBoreholeLoweredToTwo();
        grid::SpreadGrid& grid = page.fpSpread;
        TypeCount(page, "3");
        ASSERT_EQ(grid.MaxRows(), 3);
        EXPECT_EQ(GridRow(grid, 3), QStringList({"CB001CR03", "암석코어", "코어배럴", "12", "12.8"}));
        TypeCount(page, "4");
        ASSERT_EQ(grid.MaxRows(), 4);
        EXPECT_EQ(GridRow(grid, 3), QStringList({"CB001CR03", "암석코어", "코어배럴", "12", "12.8"}));
        EXPECT_EQ(GridRow(grid, 4), QStringList({"", "", "", "", ""}));
        PickInList(grid, 2, 4, QString::fromUtf8(kind.letter));
        PickInList(grid, 3, 4, "블");
        TypeDepths(grid, 4, "21.0", "21.6");
        const QString code = "CB001" + QString::fromLatin1(kind.code) + "04";
        EXPECT_EQ(GridRow(grid, 4), QStringList({code, QString::fromUtf8(kind.name), "블록 채취", "21.0", "21.6"}));
        QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_FALSE(page.Visible());
        QStringList expected = kCoreBoreholeStored;
        expected << QStringLiteral("P0142%1|~|21|21.6|M7|%2|~|~|~|~|~|~").arg(code, QString::fromLatin1(kind.code));
        EXPECT_EQ(CoreBoreholeRows(), expected);
        EXPECT_EQ(SampleNum(), "4");
    }
}

// With CR03 cut off the grid by the count, a new row inserted below the second row moves CR03 on to 04 with the rows
// shown (it stays on the page, cut off; nothing is written before the save), and the new row takes the number that frees, 03, whatever its kind: picked
// in its list the row shows it at once, set without the list it is given at the save. With the count raised, CR04
// comes back, and 다음 stores the new row beside it, CR04 with its depths, method and basic properties; no box comes.
TEST_F(SamplePage, ANewRowInsertedBeforeASampleCutOffTakesTheNumberItFrees)
{
    for (const NewKind& kind : kNewKinds)
        for (const bool picked : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (picked ? " picked in the list" : " set without the list"));
            TearDown();
            SetUp();
            frmSampleInfo& page = CoreBoreholeLoweredToTwo();
            grid::SpreadGrid& grid = page.fpSpread;
            ClickCell(grid, 2, 2);
            QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(grid.MaxRows(), 3);
            EXPECT_EQ(page.txtNum.Text(), "3");
            EXPECT_EQ(CoreBoreholeRows(), kCoreBoreholeStored);  // written by the save
            const QString code = "CB001" + QString::fromLatin1(kind.code) + "03";
            RealMessageBoxes boxes;
            if (picked) {
                PickInList(grid, 2, 3, QString::fromUtf8(kind.letter));
                EXPECT_EQ(GetCellText(grid, 1, 3), code);
            } else {
                SetCellText(grid, 2, 3, QString::fromUtf8(kind.name));
            }
            PickInList(grid, 3, 3, "블");
            TypeDepths(grid, 3, "21.0", "21.6");
            TypeCount(page, "4");
            EXPECT_EQ(GridRow(grid, 4), QStringList({"CB001CR04", "암석코어", "코어배럴", "12", "12.8"}));
            QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(boxes.Texts(), QStringList());
            EXPECT_FALSE(page.Visible());
            QStringList expected = kCoreBoreholeStored.mid(0, 2);
            expected << QStringLiteral("P0142%1|~|21|21.6|M7|%2|~|~|~|~|~|~").arg(code, QString::fromLatin1(kind.code))
                     << "P0142CB001CR04|CR04|12|12.8|M5|CR|CL|21.5|35|12|1.85|2.65";
            EXPECT_EQ(CoreBoreholeRows(), expected);
            EXPECT_EQ(SampleNum(), "4");
            ExpectStoredRowsConsistent(*gConn);
        }
}

// An insert or a delete renumbers a stored sample the count cut off the grid with the rows shown: inserted above
// SS02, SS02 and the cut CR03 take 03 and 04 on the page; deleting UD01, SS02 and the cut CR03 take 01 and 02. The
// count raised again shows the cut sample under its new code; the save writes it, and the database holds no
// number twice.
TEST_F(SamplePage, InsertAndDeleteRenumberTheSamplesTheCountCutOffWithTheRowsShown)
{
    {
        SCOPED_TRACE("insert");
        frmSampleInfo& page = CoreBoreholeLoweredToTwo();
        page.fpSpread.Click(2, 1);
        page.cmInsert.SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "", "CB001SS03"}));
        EXPECT_EQ(CoreBoreholeRows(), kCoreBoreholeStored);
        TypeCount(page, "4");
        EXPECT_EQ(GridRow(page.fpSpread, 4), QStringList({"CB001CR04", "암석코어", "코어배럴", "12", "12.8"}));
        for (const auto& [col, text] : {std::pair{2L, "교란시료"}, {3L, "코어배럴"}, {4L, "2"}, {5L, "2.5"}})
            SetCellText(page.fpSpread, col, 2, QString::fromUtf8(text));
        ASSERT_TRUE(page.SaveSAMPLE());
        EXPECT_EQ(Rows("select SAMPLE_CODE, SAMPLE_DEPTH_FROM from GEO_SAMPLE_INFO order by 1"),
                  QStringList({"P0142CB001CR04|12", "P0142CB001DS02|2", "P0142CB001SS03|3", "P0142CB001UD01|0"}));
        ExpectStoredRowsConsistent(*gConn);
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("delete");
        frmSampleInfo& page = CoreBoreholeLoweredToTwo();
        page.fpSpread.Click(2, 1);
        (*ui)->AnswerMsgBox(forms::vbYes);
        page.cmDelete.SetValue(true);
        EXPECT_EQ(Codes(page), QStringList({"CB001SS01"}));
        EXPECT_EQ(CoreBoreholeRows(), kCoreBoreholeStored);
        TypeCount(page, "2");
        EXPECT_EQ(GridRow(page.fpSpread, 2), QStringList({"CB001CR02", "암석코어", "코어배럴", "12", "12.8"}));
        ASSERT_TRUE(page.SaveSAMPLE());
        EXPECT_EQ((*ui)->Transcript().size(), 1u);  // the question of 삭제 only
        EXPECT_EQ(Rows("select SAMPLE_CODE, SAMPLE_DEPTH_FROM from GEO_SAMPLE_INFO order by 1"),
                  QStringList({"P0142CB001CR02|12", "P0142CB001SS01|3"}));
        ExpectStoredRowsConsistent(*gConn);
    }
}

// Rows typed and not saved, and a stored row typed over, are kept by a lower count: 3, then 1, then 3 shows them as
// they were, and 다음 stores what they show.
TEST_F(SamplePage, ALowerCountThenAHigherOneKeepsTheRowsTyped)
{
    Exec("insert into GEO_SITETEST (HOLE_CODE, SAMPLE_NUM) values ('P0142CB002', 0)");
    SetCurrentHoleFromHeader("P0142CB002");
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    grid::SpreadGrid& grid = page.fpSpread;
    TypeCount(page, "3");
    ASSERT_EQ(grid.MaxRows(), 3);
    for (long row = 1; row <= 3; ++row) {
        PickInList(grid, 2, row, "불");
        PickInList(grid, 3, row, "블");
        TypeDepths(grid, row, QString::number(row * 2), QString::number(row * 2 + 1));
    }
    QList<QStringList> typed;
    for (long row = 1; row <= 3; ++row)
        typed << GridRow(grid, row);
    TypeCount(page, "1");
    ASSERT_EQ(grid.MaxRows(), 1);
    TypeCount(page, "3");
    ASSERT_EQ(grid.MaxRows(), 3);
    for (long row = 1; row <= 3; ++row)
        EXPECT_EQ(GridRow(grid, row), typed[row - 1]) << row;
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Rows("select SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO from GEO_SAMPLE_INFO where HOLE_CODE = 'P0142CB002' "
                   "order by 1"),
              QStringList({"P0142CB002UD01|2|3", "P0142CB002UD02|4|5", "P0142CB002UD03|6|7"}));
    ExpectStoredRowsConsistent(*gConn);

    // A stored sample typed over keeps what was typed.
    ActivePage<frmSampleInfo>().SettingSampleInfo();
    TypeDepths(grid, 3, "6.5", "7");
    TypeCount(page, "1");
    TypeCount(page, "3");
    EXPECT_EQ(GetCellText(grid, 4, 3), "6.5");
}

// A lowered count and 다음: the stored sample the count cut off is named in the question of the page's own delete.
// 아니요 saves nothing and the page stays; 예 deletes it with its results and picture, and the page moves on.
TEST_F(SamplePage, ASaveAsksBeforeItDeletesTheSamplesTheCountCutOff)
{
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    TypeCount(page, "2");
    ASSERT_EQ(page.fpSpread.MaxRows(), 2);
    const QStringList samples = Samples(), results = Results(), pictures = PictureContents();
    (*ui)->AnswerMsgBox(forms::vbNo);
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "CB001SS03 시료와 그 시험결과를 삭제하시겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].title, "확인");
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(Samples(), samples);
    EXPECT_EQ(Results(), results);
    EXPECT_EQ(PictureContents(), pictures);
    EXPECT_EQ(SampleNum(), "3");

    (*ui)->AnswerMsgBox(forms::vbYes);
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(Samples(), samples.mid(1, 2));  // (in code order: SS03 first)
    EXPECT_EQ(Results(), results.mid(1, 2));
    EXPECT_EQ(PictureContents(), pictures.mid(1, 2));
    EXPECT_EQ(SampleNum(), "2");
    ExpectStoredRowsConsistent(*gConn, PagesSaved{"frmSampleInfo"});
    page.SettingSampleInfo();
    EXPECT_EQ(Codes(page), QStringList({"CB001UD01", "CB001UD02"}));
}

// A borehole whose numbers have gaps. 블록시료 picked in CR03's list (row 2) shows it as BS03 at once, and the save
// stores it so: the sample keeps its number, its basic properties and its result. With the count at 5, the kinds picked for rows 5 and 4 give
// them the lowest numbers no sample holds, 02 and 04. No box comes, and 다음 stores the five samples.
TEST_F(SamplePage, AKindPickedInABoreholeWithGapsKeepsTheNumberAndNewRowsTakeFreeNumbers)
{
    StoreGapBorehole();
    frmSampleInfo& page = ActivePage<frmSampleInfo>();
    page.SettingSampleInfo();
    grid::SpreadGrid& grid = page.fpSpread;
    ASSERT_EQ(Codes(page), QStringList({"CB001UD01", "CB001CR03", "CB001BS05"}));
    TypeCount(page, "5");
    ASSERT_EQ(grid.MaxRows(), 5);
    RealMessageBoxes boxes;
    PickInList(grid, 2, 2, "블");
    EXPECT_EQ(GridRow(grid, 2), QStringList({"CB001BS03", "블록시료", "코어배럴", "12", "12.8"}));
    QStringList stored = {
        "P0142CB001UD01|UD01|0|1|M2|UD|~|~|~|~|~|~",
        "P0142CB001BS03|BS03|12|12.8|M5|BS|CL|21.5|35|12|1.85|2.65",
        "P0142CB001BS05|BS05|20|20.5|M7|BS|~|~|~|~|~|~",
    };
    EXPECT_EQ(Results(), QStringList{"P0142CB001CR03|30|~"});  // written by the save
    PickInList(grid, 2, 5, "교");
    EXPECT_EQ(GetCellText(grid, 1, 5), "CB001DS02");
    PickInList(grid, 2, 4, "불");
    EXPECT_EQ(GetCellText(grid, 1, 4), "CB001UD04");
    EXPECT_EQ(boxes.Texts(), QStringList());
    for (const long row : {4L, 5L}) {
        PickInList(grid, 3, row, "핸");
        TypeDepths(grid, row, QString::number(row * 5 + 1), QString::number(row * 5 + 1) + ".5");
    }
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(Results(), QStringList{"P0142CB001BS03|30|~"});
    stored.insert(1, "P0142CB001DS02|~|26|26.5|M6|DS|~|~|~|~|~|~");
    stored.insert(3, "P0142CB001UD04|~|21|21.5|M6|UD|~|~|~|~|~|~");
    EXPECT_EQ(CoreBoreholeRows(), stored);
    EXPECT_EQ(SampleNum(), "5");
}

// A sample row inserted with 삽입 looks as the rows the page loads: its cells centred as the layout centres
// every cell, and its list columns as wide as their widest entry, also in a borehole without samples,
// whose layout found no list cell to fit. The row was left-aligned, and in a borehole without samples its
// lists were cut, until the page was loaded again.
TEST_F(SamplePage, AnInsertedSampleRowLooksAsTheLoadedRows)
{
    // the widths of the list columns as a page with samples loads them
    std::vector<int> listWidths;
    {
        frmSampleInfo& page = Load();
        for (long col : {2L, 3L})
            listWidths.push_back(page.fpSpread.columnWidth(page.fpSpread.PhysicalCol(col)));
        LetGoOfPage(page);
        forms::Unload(page);
    }
    struct Case {
        const char* what;
        bool samples;   // the borehole's three samples stored
        long row;       // the row clicked before 삽입 (0: none)
    };
    const Case cases[] = {
        {"after the second of three samples", true, 2},
        {"the first of a borehole without samples", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.samples)
            Exec("delete from GEO_SAMPLE_INFO");
        frmSampleInfo& page = Load();
        grid::SpreadGrid& grid = page.fpSpread;
        if (c.row >= 1)
            ClickCell(grid, 2, c.row);
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        QCoreApplication::processEvents();
        const long inserted = c.row + 1;
        ASSERT_EQ(grid.MaxRows(), c.samples ? 4 : 1);
        for (long col = 1; col <= grid.MaxCols(); ++col) {
            SCOPED_TRACE("column " + std::to_string(col));
            EXPECT_EQ(grid.EffectiveFormat(grid.PhysicalRow(inserted), grid.PhysicalCol(col)).hAlign.value_or(grid::TypeHAlignLeft),
                      grid::TypeHAlignCenter);
            if (c.samples) {
                EXPECT_EQ(grid.EffectiveFormat(grid.PhysicalRow(1), grid.PhysicalCol(col)).hAlign, grid::TypeHAlignCenter);
            }
        }
        for (std::size_t k = 0; k < 2; ++k) {
            const long col = static_cast<long>(k) + 2;
            EXPECT_EQ(grid.columnWidth(grid.PhysicalCol(col)), listWidths[k]) << "list column " << col;
            grid.SetCol(col);
            grid.SetRow(inserted);
            for (const QString& entry : grid.TypeComboBoxItems())
                EXPECT_GE(grid.columnWidth(grid.PhysicalCol(col)), grid.CellTextWidth(entry, grid::CellTypeComboBox))
                    << entry.toStdString();
        }
        EXPECT_TRUE((*ui)->Messages().empty());
        LetGoOfPage(page);
        forms::Unload(page);
    }
}
