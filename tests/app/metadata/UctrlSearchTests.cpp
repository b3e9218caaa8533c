// The file-search panel on a copy of the template database with test rows of two holes, over a document
// whose record 1 is current.

#include "MetaTablesDb.h"
#include "SectionFixture.h"

#include "app/foundation/modGlobal.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/filesearch/UctrlSearch.h"
#include "platform/dispatch/Dispatch.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// GoogleTest finds this by the argument's type, so it has to stand in QString's own namespace,
// outside the anonymous one below. With it a failed comparison prints Korean text as UTF-8 instead
// of raw values.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QString kHole = QStringLiteral("P0142BH001");

// Gives a test a panel whose lists are filled from a private database copy, with record 1 current
// in an otherwise empty metadata document. The panel, the connections, the metadata id and the
// record index meet in globals, so a test changes the panel's surroundings by setting those
// globals, and TearDown puts them back.
class UctrlSearchTest : public SectionFixture<UctrlSearch> {
protected:
    void SetUp() override
    {
        // The base creates the section used below, so it runs first. The database has to be open
        // before UserControl_Init, because the class and region lists are read from it; without a
        // connection they would stay empty.
        SectionFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(OpenTemplateCopy(qgetenv("BORVANE_PROGRAM_DIR"), dir.filePath("P.mdb")));
        // Sample and test codes start with the hole code: P0142BH001SS01CU is a test on sample
        // SS01 of hole P0142BH001. For that hole these rows raise three flags: 입도분석, 삼축압축_CU and
        // TCRRQD. The two classification rows still give a flag of 1, not a count of 2.
        for (const char* sql : {
                 "insert into geo_classification (sample_code) values ('P0142BH001SS01')",
                 "insert into geo_classification (sample_code) values ('P0142BH001SS02 ')",
                 "insert into geo_triaxial_cu (tri_code) values ('P0142BH001SS01CU')",
                 "insert into geo_rqd (hole_code) values ('P0142BH001')",
                 // Another hole's rows count for that hole only; a summary row without steps counts nothing.
                 "insert into geo_dsf (hole_code) values ('P0142BH002')",
                 "insert into geo_triaxial_uu (tri_code) values ('P0142BH002SS01UU')",
                 "insert into geo_consolidation_usual (sample_code) values ('P0142BH001SS01')",
             })
            gConn->Execute(QString::fromLatin1(sql));
        // Record numbers start at 1; 0 means that no record is current, and the panel then writes
        // nothing to the document.
        gIDInfoIdx = 1;
        panel = section.get();
        panel->UserControl_Init();
    }
    void TearDown() override
    {
        // These globals outlive the test object and would carry over into the next test. The
        // connections are also dropped here, before the dir member is destroyed and removes the
        // database files.
        gConn.reset();
        gOraConn.reset();
        gMetadataID.clear();
        gIDInfoIdx = 0;
        SectionFixture::TearDown();
    }

    // The first element of that path below the document element; null when it is missing.
    static xml::Element Find(const QStringList& names)
    {
        // Walks down from the document element and takes the first match at each step, without
        // going back to try a later one. The search at a step covers all descendants, so a path
        // may leave levels out: {"식별정보", "소분류코드"} is enough to reach the small class.
        xml::Element at = Root();
        for (const QString& name : names) {
            const auto found = at.GetElementsByTagName(name);
            if (found.empty())
                return {};
            at = found.front();
        }
        return at;
    }
    static QString TextOf(const QStringList& names)
    {
        const xml::Element e = Find(names);
        return e.IsNull() ? QStringLiteral("<none>") : e.Text();
    }
    static QString ValueOf(const QStringList& names)
    {
        const xml::Element e = Find(names);
        return e.IsNull() ? QStringLiteral("<none>") : e.GetAttribute(QStringLiteral("value"));
    }
    // The element that the panel's show and store methods take as their argument. It is null until
    // something has been written for the record.
    static xml::Element Record() { return Find({"식별정보", "자료구조형태"}); }
    // Fills record 1 as the identification wizard does for hole BH001.
    void FillRecord()
    {
        // The expected values in later tests come from here: class 0202, start region 110002 with
        // 태평로, end region 260026 with 중앙동. The end date "2005" is completed to 2005-06-15. The
        // last two calls count rows, so they need the project database open.
        panel->ReLoadProjectInfo("0202", "110002태평로", "260026중앙동");
        panel->ReLoadHoleInfo("Boring", "2004-03-02", "2005");
        panel->ReLabTest(kHole);
        panel->ReSiteTest(kHole);
    }

    QTemporaryDir dir;
    // Points at the object that section owns; it is set in SetUp and must not be deleted here.
    UctrlSearch* panel = nullptr;
};

TEST_F(UctrlSearchTest, TheListsComeFromTheCodeTables)
{
    EXPECT_EQ(panel->cmbClass.ListCount(), 8);
    EXPECT_EQ(panel->cmbClass.List(1), "철도");
    // ItemData holds the code as a number, so class "02" is 2. The region list works alike: 서울특별시
    // has 11, the first two digits of a region such as 110002.
    EXPECT_EQ(panel->cmbClass.ItemData(1), 2);
    EXPECT_EQ(panel->cmbFileSST_RGLCode.ListCount(), panel->cmbFileSET_RGLCode.ListCount());
    EXPECT_EQ(panel->cmbFileSST_RGLCode.List(0), "서울특별시");
    EXPECT_EQ(panel->cmbFileSST_RGLCode.ItemData(0), 11);
    EXPECT_EQ(panel->famFileSST.Caption(), "파일 검색정보(C)");
    EXPECT_EQ(panel->TESTTYPE.Caption(), "시험 여부(M)");
    EXPECT_EQ(panel->lblPressuremeter.Caption(), "공내점재하시험");

    // Without a connection object the lists stay as they are.
    gConn.reset();
    // A new panel is needed, since the fixture's own had its lists filled in SetUp. The init has
    // to return quietly here, without a throw.
    UctrlSearch bare(*host, QStringLiteral("bare"), nullptr);
    bare.UserControl_Init();
    EXPECT_EQ(bare.cmbClass.ListCount(), 0);
}

TEST_F(UctrlSearchTest, ProjectInfoSelectsTheClassAndTheRegionsAndWritesTheirCodes)
{
    // The codes are taken apart by position. In "0202" the first two digits pick the large class
    // 철도 and the whole code picks 일반철도. In "110002태평로" 11 picks 서울특별시, 110002 picks 중구, and what
    // follows the six digits goes to the text box.
    panel->ReLoadProjectInfo("0202", "110002태평로", "");
    EXPECT_EQ(panel->cmbClass.Text(), "철도");
    EXPECT_EQ(panel->cmbDetailClass.Text(), "일반철도");
    EXPECT_EQ(panel->cmbDetailClass.ListCount(), 3);
    EXPECT_EQ(panel->cmbFileSST_RGLCode.Text(), "서울특별시");
    EXPECT_EQ(panel->cmbFileSST_RGSCode.Text(), "중구");
    EXPECT_EQ(panel->txtFileSST_RGTCode.Text(), "태평로");
    // The path is the metadata id followed by ".zip". The id is empty in this test; with "M1" the
    // table test gets "M1.zip".
    EXPECT_EQ(panel->txtFilePath.Text(), ".zip");
    const QStringList project{"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보"};
    EXPECT_EQ(ValueOf(project + QStringList{"대분류코드"}), "02");
    EXPECT_EQ(ValueOf(project + QStringList{"소분류코드"}), "0202");
    EXPECT_EQ(TextOf(project + QStringList{"프로젝트지역범위", "시작지역"}), "110002태평로");
    // An empty region leaves its element out instead of writing an empty one.
    EXPECT_EQ(TextOf(project + QStringList{"프로젝트지역범위", "종료지역"}), "<none>");
    EXPECT_EQ(TextOf({"식별정보", "자료구조형태", "파일경로"}), ".zip");
    EXPECT_EQ(Children(Record()), QStringList({"파일경로", "파일검색정보"}));
    EXPECT_EQ(Children(Find(project)), QStringList({"대분류코드", "소분류코드", "프로젝트지역범위"}));

    // Running it again gives the same document.
    const QString once = gMetaDoc->Xml();
    panel->ReLoadProjectInfo("0202", "110002태평로", "");
    EXPECT_EQ(gMetaDoc->Xml(), once);
}

TEST_F(UctrlSearchTest, TheEndRegionLoadsWithoutAStartRegion)
{
    // Start and end are handled apart from each other: the missing start neither stops the end
    // region nor leaves an empty 시작지역 behind.
    panel->ReLoadProjectInfo("", "", "110001세종로");
    const QStringList region{"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "프로젝트지역범위"};
    EXPECT_EQ(TextOf(region + QStringList{"종료지역"}), "110001세종로");
    EXPECT_EQ(TextOf(region + QStringList{"시작지역"}), "<none>");
    EXPECT_EQ(ValueOf({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "대분류코드"}), "<none>");
    EXPECT_EQ(panel->cmbFileSET_RGSCode.Text(), "종로구");
    EXPECT_EQ(panel->txtFileSET_RGTCode.Text(), "세종로");
    EXPECT_EQ(panel->cmbFileSST_RGLCode.ListIndex(), -1);
}

TEST_F(UctrlSearchTest, ACodeThatMatchesNoEntrySelectsNothingAndWritesNothing)
{
    struct Case {
        const char* classCode;
        const char* region;
    };
    // The pairs cover an empty, a too short, an unknown and a non-numeric class, along with
    // regions that fail in a similar way, one of them with a minus sign. Two regions begin with
    // 11, a real large region, so the checks below look at the middle district and not at the
    // large one.
    for (const Case& c : {Case{"", "99900x"}, Case{"0", "11"}, Case{"9999", "110999x"}, Case{"A2", "1A0001"},
                          Case{"x2", "-10001x"}}) {
        SCOPED_TRACE(c.classCode);
        // A fresh template for each case, so that nothing written by the one before can hide or
        // cause a failure.
        ASSERT_TRUE(gMetaDoc->LoadXML(MetaTemplateText()));
        panel->ReLoadProjectInfo(QString::fromUtf8(c.classCode), QString::fromUtf8(c.region), QString());
        EXPECT_EQ(panel->cmbClass.ListIndex(), -1);
        EXPECT_EQ(panel->cmbDetailClass.ListIndex(), -1);
        EXPECT_EQ(panel->cmbFileSST_RGSCode.ListIndex(), -1);
        const xml::Element project = Find({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보"});
        // Not even an empty parent element may be left. The file path does not depend on the codes
        // and is still written.
        EXPECT_TRUE(project.IsNull()) << Children(project).join(',').toStdString();
        EXPECT_EQ(TextOf({"식별정보", "자료구조형태", "파일경로"}), ".zip");
    }
}

TEST_F(UctrlSearchTest, AClassWithAnUnknownSmallClassWritesOnlyTheLargeClass)
{
    // 02 is a known class but 0299 is not one of its small classes, so the lookup succeeds halfway
    // and just that half is written.
    panel->ReLoadProjectInfo("0299", "", "");
    EXPECT_EQ(panel->cmbClass.Text(), "철도");
    EXPECT_EQ(panel->cmbDetailClass.ListIndex(), -1);
    EXPECT_EQ(ValueOf({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "대분류코드"}), "02");
    EXPECT_EQ(ValueOf({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "소분류코드"}), "<none>");
}

TEST_F(UctrlSearchTest, PickingAClassOrDistrictFillsItsListAndWritesOnlyWithARecord)
{
    // With no current record the pick still has to fill the dependent list; only the writing is
    // held back. The handler is also called directly below, to show that it keeps to the same
    // rule.
    gIDInfoIdx = 0;
    panel->cmbClass.SetListIndex(0);
    EXPECT_EQ(panel->cmbDetailClass.List(0), "고속국도");
    panel->cmbFileSET_RGLCode.SetListIndex(1);
    EXPECT_GT(panel->cmbFileSET_RGSCode.ListCount(), 0);
    panel->cmbFileSET_RGSCode.SetListIndex(0);
    panel->cmbFileSET_RGLCode_Change();
    EXPECT_TRUE(Find({"식별정보"}).IsNull());

    gIDInfoIdx = 1;
    panel->cmbClass.SetListIndex(1);
    EXPECT_EQ(ValueOf({"식별정보", "자료구조형태", "파일검색정보", "프로젝트검색정보", "대분류코드"}), "02");
    // Setting the text alone writes nothing; the region is stored when the box is left. The stored
    // text is the six-digit district code and the typed name put together: 260026 and 광복로.
    panel->txtFileSET_RGTCode.SetText("광복로");
    panel->txtFileSET_RGTCode_LostFocus();
    EXPECT_EQ(TextOf({"식별정보", "프로젝트지역범위", "종료지역"}), "260026광복로");
    // Picking another middle district empties the third-level box and writes nothing.
    panel->cmbFileSET_RGSCode.SetListIndex(1);
    EXPECT_EQ(panel->txtFileSET_RGTCode.Text(), "");
    EXPECT_EQ(TextOf({"식별정보", "프로젝트지역범위", "종료지역"}), "260026광복로");
    // Now the region is written from what the boxes hold: the new district 260027 and an empty
    // third level. Until this call the document kept the old region.
    panel->cmbFileSET_RGSCode_Change();
    EXPECT_EQ(TextOf({"식별정보", "프로젝트지역범위", "종료지역"}), "260027");
}

// The lists were filled from the project; picking from them once that project is closed, or when the
// database open is of another kind, tells the failure of the lookup and leaves nothing to the handler.
TEST_F(UctrlSearchTest, AListPickedAfterItsDatabaseWentIsTold)
{
    // The sink collects whatever a handler lets through. The list has to be empty at the end,
    // because the panel should report a failed lookup itself in a message box.
    QStringList escaped;
    const auto previous = forms::SetHandlerErrorSink(
        [&](const QString& source, const QString& what) { escaped << source + u' ' + what; });
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "another kind");
        gConn = std::make_unique<db::Connection>();
        if (closed) {
            gConn.reset();
        } else {
            // The empty file is opened as a database and given one table, so the connection itself
            // works but the tables for the lookups are missing.
            QFile(dir.filePath(QStringLiteral("other.mdb"))).open(QIODevice::WriteOnly);
            gConn->Open(dir.filePath(QStringLiteral("other.mdb")));
            gConn->Execute(QStringLiteral("create table if not exists GEO_HEADER (HOLE_CODE text)"));
        }
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
        // Both picks fail, and each brings up its own box, hence the two answers queued above. The
        // second round uses another index, so that the pick changes the selection again.
        panel->cmbClass.SetListIndex(closed ? 1 : 2);
        panel->cmbFileSET_RGLCode.SetListIndex(closed ? 1 : 2);
        const std::vector<QString> messages = (*ui)->Messages();
        ASSERT_EQ(messages.size(), 2u);
        for (const QString& message : messages)
            EXPECT_TRUE(message.startsWith("메타데이터 입력 화면에서 오류가 발생했습니다.")) << message.toStdString();
        // The second message belongs to the region pick, so it names geo_district. In the closed
        // round the cause is the missing connection instead.
        EXPECT_TRUE(messages[1].contains(closed ? "No project database is connected" : "no such table: geo_district"))
            << messages[1].toStdString();
        (*ui)->Clear();
    }
    forms::SetHandlerErrorSink(previous);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join(u'\n').toStdString();
}

// A record shown once the project was closed: the class lookup fails while the record is being shown
// and the real box runs its own event loop in the middle of it. Once it is closed the record goes on to be
// shown (hole type, dates), the document is left as it was and nothing escapes a handler.
TEST_F(UctrlSearchTest, ARecordShownAfterItsDatabaseWentIsToldByTheRealBoxAndShownOn)
{
    FillRecord();
    // The record holds both classes, a start date and a hole type. The small class needs a lookup
    // that will fail, and the date and the hole type come after it, so they show whether the
    // display goes on.
    LoadBody(QStringLiteral("<식별정보><자료구조형태><파일검색정보><프로젝트검색정보><대분류코드 value=\"02\"/>"
                            "<소분류코드 value=\"0202\"/></프로젝트검색정보><시추공검색정보><조사기간>"
                            "<조사시작일>2004-03-02</조사시작일></조사기간><시추공타입>Boring</시추공타입>"
                            "</시추공검색정보></파일검색정보></자료구조형태></식별정보>"));
    panel->ClearControls();
    QStringList escaped;
    const auto previous = forms::SetHandlerErrorSink(
        [&](const QString& source, const QString& what) { escaped << source + u' ' + what; });
    // Closed only after the controls were cleared, so the failures below come from showing the
    // record and not from the clearing.
    gConn.reset();
    const QString before = gMetaDoc->Xml();
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        panel->DataStructToMetaUI(Record());
        // The number of boxes is left open, but there has to be at least one, or the loop below
        // would check nothing.
        ASSERT_FALSE(boxes.Texts().isEmpty());
        for (const QString& text : boxes.Texts()) {
            EXPECT_TRUE(text.startsWith("메타데이터 입력 화면에서 오류가 발생했습니다.")) << text.toStdString();
            EXPECT_TRUE(text.contains("No project database is connected")) << text.toStdString();
        }
    }
    forms::SetHandlerErrorSink(previous);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join(u'\n').toStdString();
    EXPECT_EQ(gMetaDoc->Xml(), before);
    // The large class can still be selected, because its list was filled while the connection was
    // open.
    EXPECT_EQ(panel->cmbClass.Text(), "철도");
    EXPECT_EQ(panel->StartDate.Text(), "2004-03-02");
    EXPECT_EQ(panel->txtHoleType.Text(), "Boring");
}

TEST_F(UctrlSearchTest, HoleInfoCompletesTheDatesAndLeavesAnEmptyOneAsItWas)
{
    // A date with missing parts is completed with month 06 and day 15, so "2005" becomes
    // 2005-06-15. A full date stays as it is.
    panel->ReLoadHoleInfo("Boring", "2004-03-02", "2005");
    const QStringList hole{"식별정보", "자료구조형태", "파일검색정보", "시추공검색정보"};
    EXPECT_EQ(TextOf(hole + QStringList{"시추공타입"}), "Boring");
    EXPECT_EQ(TextOf(hole + QStringList{"조사기간", "조사시작일"}), "2004-03-02");
    EXPECT_EQ(TextOf(hole + QStringList{"조사기간", "조사종료일"}), "2005-06-15");
    EXPECT_EQ(panel->EndDate.Text(), "2005-06-15");

    struct Case {
        const char* from;
        const char* to;
        const char* shownFrom;
        const char* shownTo;
    };
    // The cases build on each other, since nothing is reset between them. The first keeps the
    // dates from above. The second completes both: 2005-##-## gives 2005-06-15 and 2006-03 gives
    // 2006-03-15. In the third, month 13 and "x" are no dates, so both stay. In the fourth, four
    // parts are refused, while 2009-02-## becomes 2009-02-15.
    for (const Case& c : {Case{"", "", "2004-03-02", "2005-06-15"}, Case{"2005-##-##", "2006-03", "2005-06-15", "2006-03-15"},
                          Case{"2007-13-40", "x", "2005-06-15", "2006-03-15"}, Case{"2008-1-2-3", "2009-02-##", "2005-06-15", "2009-02-15"}}) {
        SCOPED_TRACE(c.from);
        panel->ReLoadHoleInfo("SB", QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(panel->StartDate.Text(), c.shownFrom);
        EXPECT_EQ(panel->EndDate.Text(), c.shownTo);
        // The box and the document have to agree, also when a date was refused.
        EXPECT_EQ(TextOf(hole + QStringList{"조사기간", "조사시작일"}), c.shownFrom);
        EXPECT_EQ(TextOf(hole + QStringList{"조사기간", "조사종료일"}), c.shownTo);
    }
    EXPECT_EQ(TextOf(hole + QStringList{"시추공타입"}), "SB");
}

TEST_F(UctrlSearchTest, TheTestFlagsTellWhichTablesHoldRowsOfTheHole)
{
    panel->ReLabTest(kHole);
    panel->ReSiteTest(kHole);
    const QStringList set{"입도분석", "삼축압축_CU", "TCRRQD"};
    QStringList shown;
    for (const UctrlSearch::TestFlag& flag : panel->TestFlags()) {
        SCOPED_TRACE(flag.element.toStdString());
        // The three names match the rows inserted in SetUp. 압밀 stays 0 although its summary table
        // has a row for this hole, and DSF stays 0 because its row belongs to P0142BH002.
        const QString expected = set.contains(flag.element) ? "1" : "0";
        EXPECT_EQ(flag.box->Text(), expected);
        EXPECT_EQ(TextOf({"식별정보", "시험타입", flag.group, flag.element}), expected);
        shown << flag.element;
    }
    // Ten laboratory and eight site tests. The two lists below also fix the order in which their
    // elements are written.
    EXPECT_EQ(shown.size(), 18);
    EXPECT_EQ(Children(Find({"식별정보", "시험타입", "실내시험"})),
              QStringList({"입도분석", "압밀", "암석절리면전단", "암석점재하", "암석삼축압축", "암석일축압축", "삼축압축_CU",
                           "삼축압축_UU", "일축압축", "CBR"}));
    EXPECT_EQ(Children(Find({"식별정보", "시험타입", "현장시험"})),
              QStringList({"DSF", "현장투수", "공내재하", "Q", "RMR", "TCRRQD", "절리", "현장수압"}));

    // A hole code holding a quote is a value like any other: it counts nothing.
    for (const QString& code : {QStringLiteral("P0142'BH001"), QStringLiteral("' or ''='"), QString()}) {
        // Three flags stood at 1 from the real hole, so finding 0 everywhere shows that a run
        // overwrites old results and does not merely raise flags.
        EXPECT_NO_THROW(panel->ReLabTest(code));
        EXPECT_NO_THROW(panel->ReSiteTest(code));
        for (const UctrlSearch::TestFlag& flag : panel->TestFlags())
            EXPECT_EQ(TextOf({"식별정보", "시험타입", flag.group, flag.element}), "0") << flag.element.toStdString();
    }
}

TEST_F(UctrlSearchTest, AFailingCountSetsNoBox)
{
    // The "x" is a marker that a finished run would replace with 0 or 1. It is still there after
    // the throw, and no record was made, so the counting has to be complete before the first box
    // or element is touched.
    panel->txtDSF.SetText("x");
    gConn->Execute("drop table geo_field_waterpressure");
    EXPECT_THROW(panel->ReSiteTest(kHole), db::Error);
    EXPECT_EQ(panel->txtDSF.Text(), "x");
    EXPECT_TRUE(Find({"식별정보"}).IsNull());
}

TEST_F(UctrlSearchTest, ShowingAFullRecordFillsEveryControlAndChangesNothing)
{
    FillRecord();
    // With the controls emptied first, the values checked below have to come from the record. The
    // start date is set to another day for the same reason.
    panel->ClearControls();
    EXPECT_EQ(panel->cmbClass.ListIndex(), -1);
    EXPECT_EQ(panel->txtClassification.Text(), "");
    const QString before = gMetaDoc->Xml();
    panel->StartDate.SetValue(QDate(2000, 1, 1));
    panel->DataStructToMetaUI(Record());
    // Selecting an entry from code runs the same handlers as a pick by the user, and those write
    // to the current record. Showing a record must not change it that way.
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_EQ(panel->txtFilePath.Text(), ".zip");
    EXPECT_EQ(panel->cmbClass.Text(), "철도");
    EXPECT_EQ(panel->cmbDetailClass.Text(), "일반철도");
    EXPECT_EQ(panel->cmbFileSST_RGLCode.Text(), "서울특별시");
    EXPECT_EQ(panel->cmbFileSST_RGSCode.Text(), "중구");
    EXPECT_EQ(panel->txtFileSST_RGTCode.Text(), "태평로");
    EXPECT_EQ(panel->cmbFileSET_RGLCode.Text(), "부산광역시");
    // Both cities have a 중구, so the district has to be found by its whole code, 260026 here and
    // 110002 for the start, and not by its name.
    EXPECT_EQ(panel->cmbFileSET_RGSCode.Text(), "중구");
    EXPECT_EQ(panel->txtFileSET_RGTCode.Text(), "중앙동");
    EXPECT_EQ(panel->StartDate.Text(), "2004-03-02");
    EXPECT_EQ(panel->EndDate.Text(), "2005-06-15");
    EXPECT_EQ(panel->txtHoleType.Text(), "Boring");
    EXPECT_EQ(panel->txtClassification.Text(), "1");
    EXPECT_EQ(panel->txtTCRRQD.Text(), "1");
    EXPECT_EQ(panel->txtDSF.Text(), "0");
    EXPECT_EQ(gMetaDoc->Xml(), before);

    // The same record through the dispatch interface, as the identification section calls it.
    panel->ClearControls();
    // Here the method is found by its name at run time, so renaming it or changing its parameters
    // would still compile and fail only when called.
    dispatch::Dispatch late(panel);
    late.Invoke("DataStructToMetaUI", {QVariant::fromValue(Record())});
    EXPECT_EQ(panel->cmbDetailClass.Text(), "일반철도");
    late.Invoke("ReLoadProjectInfo", {QString("0101"), QString(), QString()});
    EXPECT_EQ(ValueOf({"식별정보", "소분류코드"}), "0101");

    // What the panel wrote is a valid document.
    auto check = NewMetaDocument();
    EXPECT_TRUE(check->LoadXML(gMetaDoc->Xml())) << check->ParseErrorInfo().reason.toStdString();
}

TEST_F(UctrlSearchTest, PartialOrUnknownRecordsShowWhatTheyHold)
{
    // body goes below 자료구조형태; the other fields are the texts that the controls should show
    // afterwards.
    struct Case {
        const char* body;
        const char* cls;
        const char* detail;
        const char* startLarge;
        const char* third;
        const char* hole;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        // An unknown class shows no class and no small class.
        {"<파일검색정보><프로젝트검색정보><대분류코드 value=\"77\"/><소분류코드 value=\"0202\"/></프로젝트검색정보></파일검색정보>", "",
         "", "", "", "", "2000-01-01", "2000-01-01"},
        // Regions without a class; "##" dates read as the first; only a start date.
        {"<파일경로>a.zip</파일경로><파일검색정보><프로젝트검색정보><프로젝트지역범위><시작지역>110001XYZ</시작지역>"
         "</프로젝트지역범위></프로젝트검색정보><시추공검색정보><조사기간><조사시작일>2003-##-##</조사시작일></조사기간>"
         "<시추공타입>TB</시추공타입></시추공검색정보></파일검색정보>",
         "", "", "서울특별시", "XYZ", "TB", "2003-01-01", "2000-01-01"},
        // A region written before any district was chosen, and a date that is no date.
        {"<파일검색정보><프로젝트검색정보><대분류코드 value=\"01\"/><프로젝트지역범위><시작지역>태평로</시작지역>"
         "</프로젝트지역범위></프로젝트검색정보><시추공검색정보><조사기간><조사종료일>soon</조사종료일></조사기간>"
         "</시추공검색정보></파일검색정보>",
         "도로", "", "", "", "", "2000-01-01", "2000-01-01"},
        // Nothing below the path.
        {"<파일경로>b.zip</파일경로>", "", "", "", "", "", "2000-01-01", "2000-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Fills the controls with a complete record before each case, so an expected empty text
        // also shows that values left from another record are removed.
        FillRecord();
        LoadBody(QStringLiteral("<식별정보><자료구조형태>") + QString::fromUtf8(c.body) + QStringLiteral("</자료구조형태></식별정보>"));
        // A recognisable start value: where the record has no usable date, the control keeps
        // 2000-01-01. A date such as 2003-##-## is shown as 2003-01-01, unlike in ReLoadHoleInfo,
        // which would complete it to 2003-06-15.
        panel->StartDate.SetValue(QDate(2000, 1, 1));
        panel->EndDate.SetValue(QDate(2000, 1, 1));
        const QString before = gMetaDoc->Xml();
        panel->DataStructToMetaUI(Record());
        EXPECT_EQ(gMetaDoc->Xml(), before);
        EXPECT_EQ(panel->cmbClass.Text(), QString::fromUtf8(c.cls));
        EXPECT_EQ(panel->cmbDetailClass.Text(), QString::fromUtf8(c.detail));
        EXPECT_EQ(panel->cmbFileSST_RGLCode.Text(), QString::fromUtf8(c.startLarge));
        EXPECT_EQ(panel->txtFileSST_RGTCode.Text(), QString::fromUtf8(c.third));
        EXPECT_EQ(panel->txtHoleType.Text(), QString::fromUtf8(c.hole));
        EXPECT_EQ(panel->StartDate.Text(), QString::fromUtf8(c.start));
        EXPECT_EQ(panel->EndDate.Text(), QString::fromUtf8(c.end));
        // The loaded bodies hold no test flags, so the 1 that FillRecord left in this box has to
        // be gone.
        EXPECT_EQ(panel->txtClassification.Text(), "");
    }
}

TEST_F(UctrlSearchTest, LeavingABoxWritesOnlyWhileARecordIsCurrent)
{
    // This test relies on real focus changes and key presses, which need a window that is shown
    // and active.
    host->Show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    for (short record : {0, 2}) {
        SCOPED_TRACE(record);
        gIDInfoIdx = record;
        panel->txtHoleType.SetFocus();
        QTest::keyClicks(&panel->txtHoleType, "BH");
        panel->txtRMR.SetFocus();
        QTest::keyClicks(&panel->txtRMR, "1");
        panel->txtFilePath.SetFocus();
        // The focus moves on through two boxes that hold no text, and the next line leaves the
        // second of them.
        panel->txtPermeability.SetFocus();  // leaves an empty box
        panel->txtHoleType.SetFocus();
    }
    const auto records = Root().GetElementsByTagName("식별정보");
    ASSERT_EQ(records.size(), 2u);  // record 2 made record 1 on its way; record 0 wrote nothing
    EXPECT_TRUE(records[0].ChildElements().empty());
    const xml::Element second = records[1];
    // The boxes are not cleared between the rounds, so the text typed for record 0 is still there
    // and the second round adds to it: "BH" becomes "BHBH" and "1" becomes "11".
    EXPECT_EQ(FirstTextBelow(second, "시추공타입"), "BHBH");
    EXPECT_EQ(FirstTextBelow(second, "RMR"), "11");
    // The focus passing through an empty box writes nothing.
    EXPECT_TRUE(FirstBelow(second, "파일경로").IsNull());
    EXPECT_TRUE(FirstBelow(second, "현장투수").IsNull());
    EXPECT_EQ(second.GetElementsByTagName("자료구조형태").size(), 1u);
    // The first date writer runs when the user changes the start date.
    gIDInfoIdx = 1;
    panel->StartDate.SetFocus();
    // The key steps the date. The check compares with the control's own text, so it does not
    // matter which part of the date moved.
    QTest::keyClick(&panel->StartDate, Qt::Key_Up);
    EXPECT_EQ(FirstTextBelow(records[0], "조사시작일"), panel->StartDate.Text());
}

TEST_F(UctrlSearchTest, TheTableRecordIsInsertedThenUpdatedAndThePanelKeepsItsValues)
{
    ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("mtdt.mdb")));
    // Set before FillRecord, because the file path is built from it.
    gMetadataID = "M1";
    FillRecord();
    panel->DataStructDBUpdate("ID1", Record());
    // class_code takes the small class, and the two spots take the region texts whole, code and
    // name together. The flags go to a second table under the same pair of ids.
    EXPECT_EQ(MetaRows("select idinfoid, metadataid, filepath, class_code, start_date, end_date, start_spot, end_spot, "
                       "hole_type from mtdt_search"),
              QStringList({"ID1|M1|M1.zip|0202|2004-03-02|2005-06-15|110002태평로|260026중앙동|Boring"}));
    EXPECT_EQ(MetaRows("select idinfoid, metadataid, dsf, permeability, pressuremeter, waterpressure, q, rmr, tcr, "
                       "slickenside, classification, cbr, consolidation, unconfined, triaxial_cu, triaxial_uu, "
                       "jointshear, pointload, rocktriaxial, rockuniaxial from mtdt_search_test"),
              QStringList({"ID1|M1|0|0|0|0|0|0|1|0|1|0|0|0|1|0|0|0|0|0"}));
    EXPECT_EQ(panel->cmbClass.Text(), "철도");
    EXPECT_EQ(panel->txtTCRRQD.Text(), "1");

    // A second run updates; an empty or non-numeric flag is stored as NULL.
    panel->txtHoleType.SetText("TB");
    // No focus moves in this test, so the handlers that run when a box is left are called by hand.
    // The test flags share one handler, which is told the box.
    panel->txtHoleType_LostFocus();
    panel->txtDSF.SetText("");
    panel->TestFlag_LostFocus(panel->txtDSF);
    panel->txtRMR.SetText("x");
    panel->TestFlag_LostFocus(panel->txtRMR);
    panel->DataStructDBUpdate("ID1", Record());
    EXPECT_EQ(MetaRows("select idinfoid, hole_type from mtdt_search"), QStringList({"ID1|TB"}));
    // tcr was not touched and has to keep its 1 through the update.
    EXPECT_EQ(MetaRows("select count(*) from mtdt_search_test where dsf is null and rmr is null and tcr = 1"),
              QStringList({"1"}));
    EXPECT_EQ(panel->txtRMR.Text(), "x");

    // Inside the caller's transaction: the caller's rollback takes the rows back.
    {
        // The outer transaction is never committed, so it rolls back at the closing brace. A
        // commit inside DataStructDBUpdate would leave the second row behind, and the last count
        // would be 2.
        db::Transaction outer(*gOraConn);
        panel->DataStructDBUpdate("ID2", Record());
        EXPECT_EQ(MetaRows("select count(*) from mtdt_search"), QStringList({"2"}));
    }
    EXPECT_EQ(MetaRows("select count(*) from mtdt_search"), QStringList({"1"}));
}

TEST_F(UctrlSearchTest, TheTableRecordNeedsTheMetadataTablesAndAnId)
{
    FillRecord();
    // The preconditions fail one after the other: first the metadata tables are not open, then
    // they are open but the metadata id is still empty.
    EXPECT_THROW(panel->DataStructDBUpdate("ID1", Record()), std::runtime_error);
    ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("mtdt.mdb")));
    EXPECT_THROW(panel->DataStructDBUpdate("ID1", Record()), std::runtime_error);
    gMetadataID = "M1";
    gOraConn->Execute("drop table mtdt_search_test");
    // With the id set, the missing second table makes the update fail. mtdt_search has to be empty
    // afterwards, so the rows of both tables are stored together or not at all.
    EXPECT_ANY_THROW(panel->DataStructDBUpdate("ID1", Record()));
    EXPECT_TRUE(MetaRows("select * from mtdt_search").isEmpty());
}

}  // namespace
