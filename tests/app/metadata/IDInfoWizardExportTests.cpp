// The identification wizard run from the start dialog over the project "시험단지" with two boreholes,
// and the export of its records into a new metadata table database.

#include "IDInfoFixture.h"
#include "MetaTablesDb.h"
#include "WizardProjectFixture.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/identification/UctrlIDInfo.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainMDI.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/UserKeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class IDInfoWizardTest : public WizardProjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WizardProjectFixture::SetUp());
        gIDInfoIdx = 5;  // left over from an earlier document
        gIDInfoCnt = 7;
        gConn->Execute("insert into GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, PRO_GOAL, PROJECT_WORK_COMPANY, CLASS_CODE, "
                       "PROJECT_START_SPOT) values ('P0142', '시험단지', '', '보르베인지반', '0102', '110002태평로')");
        gConn->Execute("insert into GEO_TOPO_GEOLOGY (PROJECT_CODE, TGEO_TOPOGRAPHY, TGEO_GEOLOGY) values "
                       "('P0142', '구릉지', '화강암')");
        gConn->Execute("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_TYPE, HOLE_LOCATION_TM_X, "
                       "HOLE_LOCATION_TM_Y, HOLE_EL, HOLE_TOTAL_DEPTH, HOLE_DATE_FROM, HOLE_DATE_TO, HOLE_DB_INPUTDAY, "
                       "HOLE_DB_INPUTBY) values ('P0142', 'P0142BH001', 'BH-1', 'Boring', 451234.5, 198765.25, 12.5, 20, "
                       "'2004-03-02', '2004-07-15', '2006-06-22', '김조사')");
        gConn->Execute("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_DB_INPUTBY) values "
                       "('P0142 ', 'P0142BH002', 'BH-2', '김조사')");
        gHoleNums = QStringList{"P0142BH001", "P0142BH002"};
    }
    void RunWizard()
    {
        (*ui)->AnswerMsgBox(forms::vbOK);
        forms::Instance<frmWizard>().Command1.SetValue(true);
        ASSERT_EQ((*ui)->Messages(), std::vector<QString>({"기본정보가 입력되었습니다. 상세정보를 입력해주세요."}));
        (*ui)->Clear();
    }
    static UctrlIDInfo& Section()
    {
        return *static_cast<UctrlIDInfo*>(forms::Instance<Mainmeta>().Section(kIDInfoTab).Control());
    }
    static xml::Element Record(int n) { return gMetaDoc->DocumentElement().GetElementsByTagName("식별정보").at(static_cast<size_t>(n)); }
    // The text of the first element at the path of first elements below the element.
    static QString At(xml::Element from, std::initializer_list<QString> path)
    {
        for (const QString& name : path)
            from = FirstBelow(from, name);
        return from.IsNull() ? QStringLiteral("<none>") : from.Text();
    }
    static QString CodeAt(const xml::Element& from, std::initializer_list<QString> path, const QString& code)
    {
        xml::Element at = from;
        for (const QString& name : path)
            at = FirstBelow(at, name);
        return CodeOf(FirstBelow(at, code));
    }
    // Every metadata table's rows, in order.
    static QString Tables()
    {
        QString all;
        db::Recordset tables = gOraConn->Execute("select name from sqlite_master where type = 'table' order by name");
        for (; !tables.EOF_(); tables.MoveNext())
            all += tables[0].ToString() + ":" + MetaRows("select * from " + tables[0].ToString() + " order by 1, 2").join(";") + "\n";
        return all;
    }

};

TEST_F(IDInfoWizardTest, OneRecordPerBoreholeFilledFromTheProjectAndSavedValid)
{
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_EQ(gMetaDoc->DocumentElement().GetElementsByTagName("식별정보").size(), 2u);
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_EQ(gIDInfoCnt, 2);
    EXPECT_FALSE(gRs.has_value());
    const xml::Element one = Record(0);
    EXPECT_EQ(At(one, {"참고자료", "제목"}), "시험단지[BH-1]");
    EXPECT_EQ(At(one, {"요약설명"}), ".");
    EXPECT_EQ(At(one, {"참고자료", "참고일자", "일자"}), "20060622");
    EXPECT_EQ(CodeAt(one, {"자원문자셋"}, "문자셋코드"), "023");
    EXPECT_EQ(CodeAt(one, {"참고자료책임담당자", "책임담당자역할"}, "역할코드"), "010");
    EXPECT_EQ(CodeAt(one, {"참고자료책임담당자", "국가"}, "국가코드"), "KR");
    EXPECT_EQ(At(one, {"참고자료책임담당자", "책임기관명"}), "보르베인지반");
    EXPECT_EQ(CodeAt(one, {"공간정보연락처", "책임담당자역할"}, "역할코드"), "008");
    EXPECT_EQ(CodeAt(one, {"공간정보연락처", "국가"}, "국가코드"), "KR");
    EXPECT_EQ(CodeAt(one, {"공간정보연락처", "획득방법"}, "온라인기능코드"), "001");
    EXPECT_EQ(At(one, {"공간정보연락처", "연결위치"}), "http://www.borvane.example.kr/");
    EXPECT_EQ(At(one, {"공간정보연락처", "책임자개인명"}), "김조사");
    EXPECT_EQ(CodeAt(one, {"주제분류"}, "주제분류코드"), "008");
    EXPECT_EQ(CodeAt(one, {"공간표현방식"}, "공간표현방식코드"), "001");
    EXPECT_EQ(CodeAt(one, {"자원언어"}, "언어코드"), "kor");
    EXPECT_EQ(CodeAt(one, {"참고일자유형"}, "일자유형코드"), "001");
    EXPECT_EQ(At(one, {"자원포맷", "포맷명"}), "shp");
    EXPECT_EQ(At(one, {"자원포맷", "포맷버전"}), ".");
    EXPECT_EQ(At(one, {"수직범위요소", "최소값"}), "-7.5");
    EXPECT_EQ(At(one, {"수직범위요소", "최대값"}), "12.5");
    EXPECT_EQ(At(one, {"수직범위요소", "측정단위"}), "미터");
    EXPECT_EQ(At(one, {"시간범위요소", "시간범위"}), "20040302-20040715");
    // X is the easting, Y the northing; echo "198765.25 451234.5" | cs2cs -d 4 EPSG:5174 EPSG:5181 gives
    // 199076.1938 451306.6622 (northing, easting).
    EXPECT_EQ(At(one, {"지리경계", "서쪽경계경도"}), "451,306.662");
    EXPECT_EQ(At(one, {"지리경계", "동쪽경계경도"}), "451,306.662");
    EXPECT_EQ(At(one, {"지리경계", "남쪽경계위도"}), "199,076.194");
    EXPECT_EQ(At(one, {"지리경계", "북쪽경계위도"}), "199,076.194");
    EXPECT_EQ(At(one, {"지리경계", "TMX"}), "451234.5");
    EXPECT_EQ(At(one, {"지리경계", "TMY"}), "198765.25");
    QStringList ids;
    for (const xml::Element& id : one.GetElementsByTagName("식별코드"))
        ids << id.Text();
    EXPECT_EQ(ids, QStringList({"구릉지", "화강암"}));
    EXPECT_EQ(CodeAt(one, {"자료구조형태"}, "소분류코드"), "0102");

    const xml::Element two = Record(1);
    EXPECT_EQ(At(two, {"참고자료", "제목"}), "시험단지[BH-2]");
    EXPECT_EQ(At(two, {"참고자료", "참고일자", "일자"}), "20060622");
    EXPECT_EQ(At(two, {"지리경계"}), "<none>");
    EXPECT_EQ(At(two, {"수직범위요소", "최소값"}), "0");
    EXPECT_EQ(At(two, {"시간범위요소", "시간범위"}), "-");
    EXPECT_EQ(At(two, {"공간정보연락처", "책임자개인명"}), "김조사");

    // The section shows record 1.
    EXPECT_EQ(Section().txtTitle.Text(), "시험단지[BH-1]");
    EXPECT_EQ(Section().txtPos.Text(), "1");

    // Saved: no message, and the file is valid against its document type.
    Mainmeta& editor = forms::Instance<Mainmeta>();
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(3));
    EXPECT_TRUE((*ui)->Messages().empty());
    QProcess lint;
    lint.setWorkingDirectory(project);
    lint.start("xmllint", {"--valid", "--noout", "P.xml"});
    ASSERT_TRUE(lint.waitForFinished(20000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// A title typed and saved at once from the tool bar or the menu, the focus still in its box (neither
// takes the focus): the file holds the title as typed.
TEST_F(IDInfoWizardTest, ATitleTypedAndSavedWithoutLeavingItsBoxIsInTheFile)
{
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    Mainmeta& editor = forms::Instance<Mainmeta>();
    editor.activateWindow();
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "저장 of the menu" : "저장 of the tool bar");
        const QString typed = byMenu ? QStringLiteral(" menu") : QStringLiteral(" bar");
        UctrlIDInfo& section = Section();
        section.txtTitle.SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &section.txtTitle);
        section.txtTitle.setCursorPosition(static_cast<int>(section.txtTitle.Text().size()));
        TypeKeys(section.txtTitle, typed);
        const QString shown = section.txtTitle.Text();
        ASSERT_TRUE(shown.endsWith(typed));
        if (byMenu)
            editor.FileSave.Action().trigger();
        else
            QTest::mouseClick(editor.Toolbar.widgetForAction(&editor.Toolbar.Buttons(3).Action()), Qt::LeftButton);
        EXPECT_TRUE((*ui)->Messages().empty());
        QFile file(project + "/P.xml");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // (the title's end, in the letters every encoding of the file writes alike)
        EXPECT_TRUE(file.readAll().contains(shown.mid(shown.indexOf('[')).toLatin1())) << shown.toStdString();
        // the box keeps the focus and its text
        EXPECT_EQ(QApplication::focusWidget(), &section.txtTitle);
        EXPECT_EQ(section.txtTitle.Text(), shown);
    }
}

TEST_F(IDInfoWizardTest, AnErrorPartWayStopsTheWizardAndTheRecordsMadeAreShown)
{
    // The conversion library cannot be loaded: the first borehole's box fails.
    Section().UseMeridexEx("NoSuchMeridexEx");
    (*ui)->AnswerMsgBox(forms::vbOK);
    forms::Instance<Mainmeta>().Show();
    forms::Instance<Mainmeta>().Wizard("P0142");
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_TRUE((*ui)->Messages()[0].startsWith("메타데이터 입력 화면에서 오류가 발생했습니다."));
    // The first record was made up to its box; the section shows it.
    EXPECT_EQ(gMetaDoc->DocumentElement().GetElementsByTagName("식별정보").size(), 1u);
    EXPECT_EQ(gIDInfoCnt, 1);
    EXPECT_EQ(Section().txtTitle.Text(), "시험단지[BH-1]");
    EXPECT_FALSE(gRs.has_value());
}

TEST_F(IDInfoWizardTest, TheExportWritesEveryRecordOnceAndAFailureWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    UctrlIDInfo& section = Section();
    // Not connected, or no metadata id: an error, nothing written.
    EXPECT_THROW(section.XMLMetaIDInfoDBUpdate(), std::runtime_error);
    ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("meta.db")));
    EXPECT_THROW(section.XMLMetaIDInfoDBUpdate(), std::runtime_error);
    EXPECT_TRUE(MetaRows("select * from mtdt_idinfo").isEmpty());

    gMetadataID = "P0142";
    gIDInfoCnt = 0;  // every record goes, whatever the counters
    ASSERT_NO_THROW(section.XMLMetaIDInfoDBUpdate());
    EXPECT_EQ(MetaRows("select idinfoid, metadataid, title, abstract, charsetcode from mtdt_idinfo order by idinfoid"),
              QStringList({"P0142BB001|P0142|시험단지[BH-1]|.|023", "P0142BB002|P0142|시험단지[BH-2]|.|023"}));
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_geobox"), QStringList({"1|P0142BB001|451306.662|451306.662|199076.194|199076.194"}));
    EXPECT_EQ(MetaRows("select * from mtdt_vertextent order by extentid"),
              QStringList({"1|1|-7.5|12.5|미터|수준점", "1|2|0|0|미터|수준점"}));
    EXPECT_EQ(MetaRows("select idinfoid, extentid from mtdt_extent order by extentid"),
              QStringList({"P0142BB001|1", "P0142BB002|2"}));
    EXPECT_EQ(MetaRows("select rpsbpartyid, idvdname, rolecode from mtdt_rpsbparty"), QStringList({"1|김조사|008"}));
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_rpsbpt order by idinfoid"), QStringList({"P0142BB001|1", "P0142BB002|1"}));
    // The citation party has no individual name: no link.
    EXPECT_TRUE(MetaRows("select * from mtdt_ii_ctt_rpsbpt").isEmpty());
    EXPECT_EQ(MetaRows("select class_code from mtdt_search where idinfoid = 'P0142BB001'"), QStringList({"0102"}));
    EXPECT_EQ(MetaRows("select * from mtdt_ii_ctt_date order by idinfoid"),
              QStringList({"1|P0142BB001|20060622|001", "1|P0142BB002|20060622|001"}));
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_geodesc where idinfoid = 'P0142BB001' order by iigbid"),
              QStringList({"1|P0142BB001|구릉지", "2|P0142BB001|화강암"}));
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_format where idinfoid = 'P0142BB002'"), QStringList({"1|P0142BB002|shp|."}));
    EXPECT_EQ(MetaRows("select * from mtdt_ii_lccd order by idinfoid"), QStringList({"P0142BB001|kor", "P0142BB002|kor"}));
    EXPECT_EQ(MetaRows("select * from mtdt_tempoextent where extentid = 1"), QStringList({"1|1|20040302-20040715"}));

    // A second export changes nothing.
    const QString first = Tables();
    ASSERT_NO_THROW(section.XMLMetaIDInfoDBUpdate());
    EXPECT_EQ(Tables(), first);

    // One geographic identifier deleted: one row is left.
    section.lbxGeoID.SetListIndex(0);
    section.cmdGeoIDDelete_Click();
    ASSERT_NO_THROW(section.XMLMetaIDInfoDBUpdate());
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_geodesc where idinfoid = 'P0142BB001'"),
              QStringList({"1|P0142BB001|화강암"}));

    // A statement refused by the database half-way leaves every table as it was.
    const QString before = Tables();
    gOraConn->Execute("create trigger refuse before insert on mtdt_vertextent begin select raise(abort, 'refused'); end");
    section.txtAbstract.SetText("바뀐 요약");
    section.txtAbstract_LostFocus();
    EXPECT_THROW(section.XMLMetaIDInfoDBUpdate(), std::exception);
    EXPECT_EQ(Tables(), before);
    // So does a failure of the search panel's table, which the export reaches through the control.
    gOraConn->Execute("drop trigger refuse");
    gOraConn->Execute("create trigger refuse before update on mtdt_search begin select raise(abort, 'refused'); end");
    EXPECT_THROW(section.XMLMetaIDInfoDBUpdate(), std::exception);
    EXPECT_EQ(Tables(), before);
}

TEST_F(IDInfoWizardTest, RecordsSharingATitleGetRowsOfTheirOwnAndPartiesFollowTheirNameAndRole)
{
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("meta.db")));
    gMetadataID = "P0142";
    UctrlIDInfo& section = Section();
    section.txtTitle.SetText("같은 제목");
    section.txtTitle_LostFocus();
    section.cmdNext.click();
    section.txtTitle.SetText("같은 제목");
    section.txtTitle_LostFocus();
    ASSERT_NO_THROW(section.XMLMetaIDInfoDBUpdate());
    EXPECT_EQ(MetaRows("select idinfoid, title from mtdt_idinfo order by idinfoid"),
              QStringList({"P0142BB001|같은 제목", "P0142BB002|같은 제목"}));
    EXPECT_EQ(MetaRows("select count(*) from mtdt_idinfo_geobox"), QStringList({"1"}));

    // Record 2's point of contact renamed: a new party, its link moved, the first party's stored
    // organisation kept.
    gOraConn->Execute("update mtdt_rpsbparty set orgname = '저장된 기관' where rpsbpartyid = 1");
    section.IIRT.txtIdvdName.SetText("이검토");
    section.txtIIRT_IdvdName_LostFocus();
    section.IIRT.txtVoice.SetText("02-1");
    section.cmdIIRT_VoiceAdd_Click();
    ASSERT_NO_THROW(section.XMLMetaIDInfoDBUpdate());
    EXPECT_EQ(MetaRows("select rpsbpartyid, idvdname, orgname from mtdt_rpsbparty order by 1"),
              QStringList({"1|김조사|저장된 기관", "2|이검토|"}));
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_rpsbpt order by idinfoid"), QStringList({"P0142BB001|1", "P0142BB002|2"}));
    EXPECT_EQ(MetaRows("select * from mtdt_voice"), QStringList({"2|1|02-1"}));
}

}  // namespace

namespace {

class IDInfoExportValuesTest : public IDInfoFixture {
protected:
    void TearDown() override
    {
        gOraConn.reset();
        gMetadataID.clear();
        IDInfoFixture::TearDown();
    }
    QTemporaryDir dir;
};

TEST_F(IDInfoExportValuesTest, NumberColumnsTakeCommasOutAndStoreNullForNonNumbers)
{
    Open("<식별정보><참고자료><제목>값</제목><참고자료책임담당자><책임자개인명>이름만</책임자개인명></참고자료책임담당자>"
         "</참고자료><지리경계><서쪽경계경도>1,950,000.5</서쪽경계경도><동쪽경계경도>abc</동쪽경계경도>"
         "<남쪽경계위도>&amp;H10</남쪽경계위도><북쪽경계위도>2</북쪽경계위도></지리경계>"
         "<지리경계><서쪽경계경도>1</서쪽경계경도></지리경계>"
         "<공간해상도><상응스케일><분모>abc</분모></상응스케일></공간해상도>"
         "<공간해상도><상응스케일><분모>5,000</분모></상응스케일></공간해상도>"
         "<범위><시간범위요소/><시간범위요소><시간범위>2004</시간범위></시간범위요소>"
         "<수직범위요소><최소값>1</최소값><최대값>2</최대값><수직기준점>EL</수직기준점></수직범위요소></범위></식별정보>");
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("meta.db")));
    gMetadataID = "M1";
    ASSERT_NO_THROW(section->XMLMetaIDInfoDBUpdate());
    EXPECT_EQ(MetaRows("select * from mtdt_idinfo_geobox"), QStringList({"1|M1BB001|1950000.5|||2"}));
    EXPECT_EQ(MetaRows("select * from mtdt_ii_resol order by resolid"), QStringList({"1|M1BB001|", "2|M1BB001|5000"}));
    // Rows keep the position of their element; elements without their values make none.
    EXPECT_EQ(MetaRows("select * from mtdt_tempoextent"), QStringList({"2|1|2004"}));
    EXPECT_TRUE(MetaRows("select * from mtdt_vertextent").isEmpty());
    // A party without a role is not written.
    EXPECT_TRUE(MetaRows("select * from mtdt_rpsbparty").isEmpty());
    EXPECT_TRUE(MetaRows("select * from mtdt_ii_ctt_rpsbpt").isEmpty());
}

// The box of a borehole in GRS80 TM equals PROJ's conversion of its Bessel TM position (Korean 1985
// Modified Central Belt, EPSG:5174, to Korea 2000 Central Belt, EPSG:5181) to 0.01 m. Both systems order
// their axes northing, easting, and so does cs2cs with EPSG codes; the expected values come from
//     echo "<HOLE_LOCATION_TM_Y> <HOLE_LOCATION_TM_X>" | cs2cs -d 4 EPSG:5174 EPSG:5181
// (PROJ 9, no network), which prints the northing, then the easting.
TEST_F(IDInfoWizardTest, TheBoxOfEachBoreholeIsPROJsGRS80TMPosition)
{
    struct Hole {
        const char* code;
        double x, y;                   // HOLE_LOCATION_TM_X (easting), HOLE_LOCATION_TM_Y (northing)
        double easting, northing;      // cs2cs
    };
    const Hole holes[] = {
        {"P0142BH001", 200000.5, 420000.25, 200070.6146, 420305.7135},
        {"P0142BH002", 185432.1, 551234.9, 185500.1962, 551539.0037},
        {"P0142BH003", 230000.0, 300000.0, 230071.7768, 300306.8205},
    };
    gConn->Execute("delete from GEO_HEADER");
    for (const Hole& hole : holes)
        gConn->Execute("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) "
                       "values ('P0142', ?, ?, ?, ?)",
                       hole.code, hole.code, hole.x, hole.y);
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_EQ(gMetaDoc->DocumentElement().GetElementsByTagName("식별정보").size(), 3u);
    const auto number = [](const QString& text) {
        bool ok = false;
        const double value = QString(text).remove(',').toDouble(&ok);
        EXPECT_TRUE(ok) << text.toStdString();
        return value;
    };
    for (int i = 0; i < 3; ++i) {
        const Hole& hole = holes[i];
        SCOPED_TRACE(hole.code);
        const xml::Element record = Record(i);
        EXPECT_NEAR(number(At(record, {"지리경계", "서쪽경계경도"})), hole.easting, 0.01);
        EXPECT_NEAR(number(At(record, {"지리경계", "동쪽경계경도"})), hole.easting, 0.01);
        EXPECT_NEAR(number(At(record, {"지리경계", "남쪽경계위도"})), hole.northing, 0.01);
        EXPECT_NEAR(number(At(record, {"지리경계", "북쪽경계위도"})), hole.northing, 0.01);
        // The position as typed stays beside it.
        EXPECT_EQ(number(At(record, {"지리경계", "TMX"})), hole.x);
        EXPECT_EQ(number(At(record, {"지리경계", "TMY"})), hole.y);
    }
}

}  // namespace
