// The metadata table writers of the object-information and reference-system sections, on a SQLite
// database made from the shipped schema of the mtdt_* tables.

#include "MetaTablesDb.h"
#include "SectionFixture.h"

#include "app/foundation/modGlobal.h"
#include "app/metadata/UctrlObjectInfo.h"
#include "app/metadata/UctrlRefSystem.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Fills two section controls as a user would, calls their database writers and reads the mtdt_*
// tables back with SQL. The controls share one host, and the writers work against two globals, the
// connection gOraConn and the record id gMetadataID, which SetUp sets to an empty database and
// "M1". Two of the tests change the lists and call a writer again, to see that rows are updated or
// removed rather than piled up.
class MetaTableWriterTest : public MetaDocFixture {
protected:
    void SetUp() override
    {
        MetaDocFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ui.emplace();
        // An ASSERT in the helper returns only from the helper; the wrapper makes SetUp stop too,
        // so no control is built on a half-made schema.
        ASSERT_NO_FATAL_FAILURE(OpenNewMetaTables(dir.filePath("mtdt.mdb")));
        gMetadataID = "M1";
        host = std::make_unique<frmSectionHost>();
        refs = std::make_unique<UctrlRefSystem>(*host, "UctrlRefSystem", nullptr);
        info = std::make_unique<UctrlObjectInfo>(*host, "UctrlObjectInfo", nullptr);
        refs->UserControl_Init();
        info->UserControl_Init();
    }
    void TearDown() override
    {
        // Both sections were constructed on *host, so they go before it.
        info.reset();
        refs.reset();
        host.reset();
        // The connection is a global and outlives the fixture object; it is let go here, before
        // dir removes the database file in its destructor.
        gOraConn.reset();
        gMetadataID.clear();
        ui.reset();
        MetaDocFixture::TearDown();
    }
    static QStringList Rows(const QString& sql) { return MetaRows(sql); }
    void AddReferenceSystem(const QString& id, const QString& name)
    {
        refs->txtRSID.SetText(id);
        refs->txtRSName.SetText(name);
        refs->cmdRefSystemAdd_Click();
    }

    QTemporaryDir dir;
    std::optional<ScriptedInteraction::Guard> ui;
    std::unique_ptr<frmSectionHost> host;
    std::unique_ptr<UctrlRefSystem> refs;
    std::unique_ptr<UctrlObjectInfo> info;
};

TEST_F(MetaTableWriterTest, ReferenceSystemsFormatsAndOptionsAreWrittenByRow)
{
    // The test adds only "B" itself; the GRS80 row, the shp format and the link expected below are
    // already in the lists by then.
    refs->Wizard();
    // The apostrophe would end an SQL string literal if the name were pasted in unescaped.
    AddReferenceSystem("B", "O'Brien \"좌표\"");
    refs->XMLMetaRefSystemDBUpdate();
    EXPECT_EQ(Rows("select refsystemid, metadataid, rsid, name from mtdt_refsystem order by refsystemid"),
              QStringList({"1|M1|세계기준계|GRS80", "2|M1|B|O'Brien \"좌표\""}));
    EXPECT_EQ(Rows("select mtdtfmid, name, ver from mtdt_format"), QStringList({"1|shp|."}));
    EXPECT_EQ(Rows("select dgttfotsid, linkage, funcode from mtdt_dgttfots"), QStringList({"1|http://geoinfo.borvane.example.kr/|001"}));

    // Row 1 deleted: the former row 2 is written as 1, and the row above the count goes.
    refs->lstvwRefSystem.SetSelectedItem(refs->lstvwRefSystem.ListItems(1));
    refs->cmdRefSystemDelete_Click();
    refs->XMLMetaRefSystemDBUpdate();
    EXPECT_EQ(Rows("select refsystemid, rsid from mtdt_refsystem"), QStringList({"1|B"}));
}

TEST_F(MetaTableWriterTest, AWriterWithoutConnectionOrIdOrFailingHalfWayWritesNothing)
{
    refs->Wizard();
    gMetadataID.clear();
    EXPECT_THROW(refs->XMLMetaRefSystemDBUpdate(), std::runtime_error);
    EXPECT_THROW(info->XMLMetaObjectToDBUpdate(), std::runtime_error);
    // With the id back, the next failure can come only from the dropped table.
    gMetadataID = "M1";
    // The last of the three tables is missing: the first two keep nothing either.
    gOraConn->Execute("drop table mtdt_dgttfots");
    EXPECT_ANY_THROW(refs->XMLMetaRefSystemDBUpdate());
    // The lists were filled by Wizard(), so an empty table means nothing was kept, not that there
    // was nothing to write.
    EXPECT_TRUE(Rows("select * from mtdt_refsystem").isEmpty());
    EXPECT_TRUE(Rows("select * from mtdt_format").isEmpty());
    // Moved aside rather than closed: gOraConn is null for one call, then the same database
    // returns.
    std::unique_ptr<db::Connection> kept = std::move(gOraConn);
    EXPECT_THROW(refs->XMLMetaRefSystemDBUpdate(), std::runtime_error);
    gOraConn = std::move(kept);
}

TEST_F(MetaTableWriterTest, TheObjectInformationGoesIntoItsTablesWithANewPartyAboveTheHighestId)
{
    // Id 5 leaves a gap, so highest plus one gives 6 while a row count plus one would give 2.
    gOraConn->Execute("insert into mtdt_rpsbparty (rpsbpartyid, idvdname) values (5, 'other')");
    info->txtFieldID.SetText("P0142");
    info->cmbLangCode.SetListIndex(GetCodeIndex(kLangCodes, "kor"));
    info->txtIdvdName.SetText("O'Brien");
    info->txtOrgName.SetText("기관");
    info->txtPstName.SetText("과장");
    info->cmbRoleCode.SetListIndex(GetCodeIndex(kRoleCodes, "002"));
    info->txtCity.SetText("중구");
    info->cmbGSTCode.SetListIndex(GetCodeIndex(kGstCodes, "2"));
    // List index 1 counts from zero and is the entry that Item(2), counting from one, names below.
    info->cmbBasicPtCode.SetListIndex(1);
    info->cmbHrchyLevel.SetListIndex(GetCodeIndex(kScopeCodes, "005"));
    info->txtHrchyLevelName.SetText("현장");
    for (const char* voice : {"1", "2"}) {
        info->txtVoice.SetText(voice);
        info->cmdVoiceAdd_Click();
    }
    info->XMLMetaObjectToDBUpdate();
    EXPECT_EQ(Rows("select rpsbpartyid, idvdname, orgname, pstname, rolecode, city from mtdt_rpsbparty where rpsbpartyid = 6"),
              QStringList({"6|O'Brien|기관|과장|002|중구"}));
    // contactid 6 links the metadata record to the party just written.
    EXPECT_EQ(Rows("select metadataid, metafileid, langcode, contactid, gstcode, basicptcode from mtdt_metadata"),
              QStringList({"M1|P0142|kor|6|2|" + gCodeLists.ByNumber(kTmBasicPtCodes)->Item(2).KEY}));
    EXPECT_EQ(Rows("select scopecode from mtdt_hrchylevel"), QStringList({"005"}));
    EXPECT_EQ(Rows("select name from mtdt_hrchylevelname"), QStringList({"현장"}));
    EXPECT_EQ(Rows("select rpsbpartyid, voiceid, voicenum from mtdt_voice order by voiceid"), QStringList({"6|1|1", "6|2|2"}));

    // Again: the same party is found and updated; the second voice deleted goes from the table.
    info->lbxVoice.SetListIndex(1);
    info->spnVoiceDelete_Click();
    info->txtCity.SetText("종로구");
    info->XMLMetaObjectToDBUpdate();
    // The two are 'other' and party 6; three would mean the second write inserted the party again.
    EXPECT_EQ(Rows("select count(*) from mtdt_rpsbparty"), QStringList({"2"}));
    EXPECT_EQ(Rows("select city from mtdt_rpsbparty where rpsbpartyid = 6"), QStringList({"종로구"}));
    EXPECT_EQ(Rows("select voiceid, voicenum from mtdt_voice"), QStringList({"1|1"}));
}

}  // namespace
