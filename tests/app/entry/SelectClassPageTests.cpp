/*
 * Ticks and unticks a borehole's tests on their page and checks what Next and Previous make of it:
 * the stored selection row, the laboratory results, the messages, the project tree and the page
 * shown afterwards. A test stores rows, loads the page, changes boxes, queues answers to the
 * messages it expects and then presses a button by setting its value to true. That order matters,
 * because the page reads the selection when loaded and a message takes an answer queued
 * beforehand. Box number k is also the position of its flag column and, shifted by two, of its
 * field in the stored row.
 */
#include "tests/app/entry/EntryFixture.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSelectClass.h"
#include "app/foundation/ErrorLog.h"


namespace {

// Box numbers in the order of the flag columns.
constexpr int kRmr = 4, kWaterPressure = 6, kGrain = 9, kCbr = 10, kUnconfinedSoil = 12, kTriaxialSoil = 13,
              kUniaxialRock = 14, kPointLoad = 16;

}  // namespace

// CB001 is the borehole under test; CB002 is there to show that nothing spills over. The Stored
// helpers write straight to the database, so tests call them before Load, or the page would still
// show the earlier state.
class SelectClassPage : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        StoredProject({2});  // CB001, CB002
        // The 2 in HOLE_LAYER_NUM comes back as the two rows of the layer page in
        // NoBoxTickedAsksBeforeGoingOn.
        Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM) values "
             "('P0142', 'P0142CB001', 'BH-1', 20, 2)");
        // Built once the boreholes are stored, since a later test looks up tree nodes named after
        // CB001.
        LoadProjectTree("None");
        gProjectName = "Site";
        // Must precede Load: the page keeps the borehole that was current when it was loaded.
        SetCurrentHole("P0142CB001", "BH-1");
    }

    // The form instance is shared, so a second call in one test gets the same page back. The
    // explicit SettingSelectClass makes it read the database again, and Show brings it back after
    // a button has hidden it.
    static frmSelectClass& Load()
    {
        frmSelectClass& page = forms::Instance<frmSelectClass>();
        page.SettingSelectClass();
        page.Show();
        return page;
    }

    // Box values by box number, so that one comparison with a vector of 18 covers the ticked boxes
    // and the unticked ones alike.
    static std::vector<int> Boxes(const frmSelectClass& page)
    {
        std::vector<int> values;
        for (int k = 0; k < 18; ++k)
            values.push_back(page.Box(k).Value());
        return values;
    }

    // A stored selection of CB001 with the given boxes ticked.
    static void StoredSelection(std::initializer_list<int> ticked)
    {
        // The row is inserted with its key alone, so a flag that is not listed keeps its column
        // default. Each number must be a valid index into FlagColumns.
        Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE) values ('P0142CB001')");
        for (int k : ticked)
            Exec(QStringLiteral("update GEO_SELECTCLASS_INFO set %1 = 1")
                     .arg(QString::fromLatin1(frmSelectClass::FlagColumns()[static_cast<std::size_t>(k)])));
    }

    // Results of CB001 (and of CB002, which must never be touched) in every laboratory table.
    static void StoredResults()
    {
        // Three kinds of key are in use: sample code (P0142CB001UD01), triaxial code
        // (P0142CB001UD01T1) and the plain hole code. The first two begin with the hole code,
        // which lets TablesWithRows find them by prefix.
        for (const char* hole : {"P0142CB001", "P0142CB002"}) {
            const QString sample = QString::fromLatin1(hole) + "UD01";
            for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL",
                                      "GEO_CONSOLIDATION", "GEO_UNCONFINED_USUAL"})
                Exec(QStringLiteral("insert into %1 (SAMPLE_CODE) values (?)").arg(table), {sample});
            // The CU and UU rows are stored with the triaxial code alone; this row is what links
            // that code to its sample.
            Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE) values (?, ?)", {sample, sample + "T1"});
            for (const char* table : {"GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
                Exec(QStringLiteral("insert into %1 (TRI_CODE) values (?)").arg(table), {sample + "T1"});
            for (const char* table : {"GEO_ROCK_UNIAXIAL", "GEO_ROCK_TRIAXIAL", "GEO_ROCK_POINTLOAD",
                                      "GEO_ROCK_JOINTSHEAR"})
                Exec(QStringLiteral("insert into %1 (HOLE_CODE) values (?)").arg(table), {QString::fromLatin1(hole)});
            Exec("insert into GEO_SITETEST (HOLE_CODE, SPT_NUM) values (?, 2)", {QString::fromLatin1(hole)});
        }
    }

    // The tables that still hold rows of CB001.
    static QStringList TablesWithRows()
    {
        // Tables are appended in the order of AllTables, because the tests compare the two lists
        // with their order. A table added here has to be added at the same place there, and to
        // StoredResults.
        QStringList tables;
        // The pattern ends right after the hole number, so CB001UD01 and CB001UD02 match while the
        // rows of CB002 do not.
        for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION",
                                  "GEO_UNCONFINED_USUAL", "GEO_TRIAXIAL_USUAL"})
            if (!Rows(QStringLiteral("select * from %1 where SAMPLE_CODE like 'P0142CB001%'").arg(table)).isEmpty())
                tables << table;
        for (const char* table : {"GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
            if (!Rows(QStringLiteral("select * from %1 where TRI_CODE like 'P0142CB001%'").arg(table)).isEmpty())
                tables << table;
        for (const char* table : {"GEO_ROCK_UNIAXIAL", "GEO_ROCK_TRIAXIAL", "GEO_ROCK_POINTLOAD", "GEO_ROCK_JOINTSHEAR",
                                  "GEO_SITETEST"})
            if (!Rows(QStringLiteral("select * from %1 where HOLE_CODE = 'P0142CB001'").arg(table)).isEmpty())
                tables << table;
        return tables;
    }

    // The expected result of TablesWithRows while nothing has been removed.
    static QStringList AllTables()
    {
        return {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC",    "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION",
                "GEO_UNCONFINED_USUAL", "GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU",      "GEO_TRIAXIAL_UU",
                "GEO_ROCK_UNIAXIAL",  "GEO_ROCK_TRIAXIAL", "GEO_ROCK_POINTLOAD",      "GEO_ROCK_JOINTSHEAR",
                "GEO_SITETEST"};
    }

    static QStringList Selection()
    {
        // A row comes back as one string with its fields joined by '|': hole code, laboratory
        // check, then the 18 flags. Box k is therefore field k + 2 after a split, for example
        // field 12 for kCbr (10).
        return Rows("select * from GEO_SELECTCLASS_INFO where HOLE_CODE = 'P0142CB001'");
    }
};

TEST_F(SelectClassPage, ControlsAndHeader)
{
    frmSelectClass& page = Load();
    EXPECT_EQ(page.Caption(), "시험항목 선택");
    EXPECT_EQ(page.txtPName.Text(), "Site");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB001");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    EXPECT_EQ(page.Label1.Caption(), "데이터를 입력 할 시험항목을 선택하십시요.");
    // Boxes 12 and 14 share a caption, as do 13 and 15; the frame, soil or rock, is what tells
    // them apart. The removal question puts the frame caption before the test for the same reason.
    const QStringList captions{"표준관입 시험", "절리간격",   "TCR/RQD",    "DSF",          "RMR",
                               "Q",             "현장수압 시험", "현장투수 시험", "공내재하 시험", "입도시험",
                               "CBR시험",       "압밀시험",   "일축압축시험", "삼축압축시험", "일축압축시험",
                               "삼축압축시험",  "점하중시험", "절리면전단시험"};
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(page.Box(k).Caption(), captions[k]) << k;
    EXPECT_EQ(page.fraSite.Caption(), "기본현장시험");
    EXPECT_EQ(page.fraStandard.Caption(), "기본측정");
    EXPECT_EQ(page.fraField.Caption(), "현장시험");
    EXPECT_EQ(page.fraSoil.Caption(), "토사시험");
    EXPECT_EQ(page.fraRock.Caption(), "암석시험");
    EXPECT_EQ(page.cmdPrev.Caption(), "이전");
    EXPECT_EQ(page.cmdNext.Caption(), "다음");
    // Without a row every box is unticked.
    EXPECT_EQ(Boxes(page), std::vector<int>(18, 0));
    EXPECT_FALSE(page.HasPublicSave());
}

TEST_F(SelectClassPage, FlagsAreStoredAndReloaded)
{
    struct Case {
        std::vector<int> ticked;
        int labCheck;
    };
    // labCheck is the field after the hole code. RMR or water pressure alone gives 1, while grain
    // size with point load gives 0, so it does not simply mean that some box is ticked.
    const Case cases[] = {
        {{kRmr}, 1},
        {{kWaterPressure}, 1},
        {{kGrain, kPointLoad}, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 1},
    };
    for (const Case& c : cases) {
        frmSelectClass& page = Load();
        // Load has just shown the row saved by the previous case. Without this reset the second
        // case would start with kRmr still ticked and store two flags instead of one.
        for (int k = 0; k < 18; ++k)
            page.Box(k).SetValue(0);
        std::vector<int> expected(18, 0);
        for (int k : c.ticked) {
            page.Box(k).SetValue(1);
            expected[static_cast<std::size_t>(k)] = 1;
        }
        page.cmdNext.SetValue(true);
        // Boxes of the previous case are unticked here too, but no results are stored, so no
        // removal question appears.
        EXPECT_TRUE((*ui)->Transcript().empty());
        QStringList row{"P0142CB001", QString::number(c.labCheck)};
        for (int v : expected)
            row << QString::number(v);
        // Comparing the whole list also proves that repeated saves keep a single row. The first
        // case gives P0142CB001, then 1, then a 1 in field 6 and 0 in the other flags.
        EXPECT_EQ(Selection(), QStringList{row.join('|')});
        // Loaded again into boxes that showed something else.
        for (int k = 0; k < 18; ++k)
            page.Box(k).SetValue(1 - expected[static_cast<std::size_t>(k)]);
        // As every box holds the opposite value, the load has to write zeros as well as ones to
        // pass.
        page.SettingSelectClass();
        EXPECT_EQ(Boxes(page), expected);
    }
}

TEST_F(SelectClassPage, ANullFlagReadsAsUntickedAndTheLoadGoesOn)
{
    // The null stands in the first flag column, ahead of both ticked ones. If reading it ended the
    // load, boxes 1 and 17 would stay unticked.
    Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, STAN_SPT, STAN_SLICKENSIDE, ROCK_JOINTSHEAR) values "
         "('P0142CB001', null, 1, 1)");
    frmSelectClass& page = Load();
    std::vector<int> expected(18, 0);
    expected[1] = 1;
    expected[17] = 1;
    EXPECT_EQ(Boxes(page), expected);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(SelectClassPage, NoBoxTickedAsksBeforeGoingOn)
{
    frmSelectClass& page = Load();
    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "시험 항목을 선택하지 않으셨습니다.\r\n현재상태로 진행하시겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbYesNo);
    EXPECT_EQ((*ui)->Transcript()[0].title, QCoreApplication::applicationName());
    // No stores nothing at all, not even a row of zeros.
    EXPECT_TRUE(Selection().isEmpty());
    EXPECT_TRUE(page.Visible());

    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    // Yes does write a row: the key, a laboratory check of 0 and 18 zero flags. An empty selection
    // is thus distinguishable from one never saved.
    EXPECT_EQ(Selection(), QStringList{"P0142CB001|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"});
    EXPECT_FALSE(page.Visible());
    frmLayerInfo* layer = forms::IfLoaded<frmLayerInfo>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->Visible());
    EXPECT_EQ(layer->fpSpread.MaxRows(), 2);
    EXPECT_EQ(layer->fpSpread.ActiveCol(), 1);
    EXPECT_EQ(layer->fpSpread.ActiveRow(), 1);
}

TEST_F(SelectClassPage, UntickingATestWithResultsAsksAndRemovesOnlyThoseTests)
{
    // Grain size was never ticked: its results stay whatever the boxes say.
    StoredSelection({kRmr, kCbr, kUnconfinedSoil, kTriaxialSoil, kUniaxialRock, kPointLoad});
    // Fills the tables of ticked and never ticked tests alike, so that a removal reaching too far
    // shows up.
    StoredResults();
    frmSelectClass& page = Load();
    page.Box(kCbr).SetValue(0);
    page.Box(kUnconfinedSoil).SetValue(0);
    page.Box(kPointLoad).SetValue(0);
    page.Box(kRmr).SetValue(0);  // a field test: its data are never removed

    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    // The lines follow box order (10, 12, 16), each with its frame caption first. RMR was unticked
    // as well but is missing, since no data go with it.
    EXPECT_EQ((*ui)->Transcript()[0].text, "선택을 해제한 다음 시험의 결과 데이터가 삭제됩니다.\r\n"
                                           "토사시험 CBR시험\r\n토사시험 일축압축시험\r\n암석시험 점하중시험\r\n"
                                           "계속하시겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].title, "확인");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbYesNo + forms::vbQuestion);
    // No cancels the whole save: results, stored flags and the visible page stay as they were.
    EXPECT_EQ(TablesWithRows(), AllTables());
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(Selection().front().split('|')[6], "1");  // RMR still stored

    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    // Ten of the thirteen tables must survive: those of tests still ticked, those of tests never
    // ticked, and GEO_SITETEST.
    QStringList kept = AllTables();
    for (const char* gone : {"GEO_CBR_COMPAC", "GEO_UNCONFINED_USUAL", "GEO_ROCK_POINTLOAD"})
        kept.removeAll(gone);
    EXPECT_EQ(TablesWithRows(), kept);
    // The RMR flag is cleared by the same save, although the question did not mention it.
    EXPECT_EQ(Selection().front().split('|')[6], "0");
    // The other borehole keeps everything.
    EXPECT_EQ(Rows("select count(*) from GEO_CBR_COMPAC where SAMPLE_CODE like 'P0142CB002%'"), QStringList{"1"});
    EXPECT_EQ(Rows("select count(*) from GEO_ROCK_POINTLOAD where HOLE_CODE = 'P0142CB002'"), QStringList{"1"});
    EXPECT_FALSE(page.Visible());

    // Saving again removes nothing more: the unticked tests were removed once.
    Exec("insert into GEO_CBR_COMPAC (SAMPLE_CODE) values ('P0142CB001UD02')");
    // A removal is decided by comparing the boxes with the stored selection. CBR is now stored as
    // 0, so it no longer counts as newly unticked: the added sample survives and the transcript
    // stays at two messages.
    page.SettingSelectClass();
    page.cmdNext.SetValue(true);
    EXPECT_EQ(Rows("select count(*) from GEO_CBR_COMPAC where SAMPLE_CODE like 'P0142CB001%'"), QStringList{"1"});
    EXPECT_EQ((*ui)->Transcript().size(), 2u);
}

TEST_F(SelectClassPage, UntickingWithoutResultsAsksNothing)
{
    // The triaxial box stays ticked so that the question about an empty selection cannot appear in
    // place of the one under test.
    StoredSelection({kCbr, kTriaxialSoil});
    frmSelectClass& page = Load();
    page.Box(kCbr).SetValue(0);
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Selection().front().split('|')[12], "0");
}

TEST_F(SelectClassPage, AFailedSaveIsToldAndChangesNothing)
{
    StoredSelection({kCbr, kTriaxialSoil});
    StoredResults();
    const QStringList before = Selection();
    frmSelectClass& page = Load();
    page.Box(kCbr).SetValue(0);
    // Armed after the results are stored, this makes the removal itself fail once the user has
    // agreed to it. Two answers are queued, Yes for the removal question and OK for the error
    // message, and they are used in that order.
    FailOn("GEO_CBR_COMPAC", "delete", "1");
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_TRUE((*ui)->Transcript()[1].text.startsWith("시험항목 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ((*ui)->Transcript()[1].title, "오류");
    // Selection and results are both as before, so the flags and the removals take effect together
    // or not at all. Otherwise a flag could read 0 while its results still exist.
    EXPECT_EQ(Selection(), before);
    EXPECT_EQ(TablesWithRows(), AllTables());
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(forms::IfLoaded<frmLayerInfo>(), nullptr);
    EXPECT_TRUE(LogText().contains(" [Err]SelectClass -> SaveSelectClass "));
}

TEST_F(SelectClassPage, NextRebuildsTheTreeAndExpandsTheBorehole)
{
    frmSelectClass& page = Load();
    // Collapsed first, so that finding it expanded at the end proves that Next did it.
    ProjectTreeView().Nodes("CB001Hole").SetExpanded(false);
    // The image of the class node goes from 2 without a stored selection to 1 once Next has saved
    // one.
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Class").Image(), 2);
    page.Box(kCbr).SetValue(1);
    page.cmdNext.SetValue(true);
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Class").Image(), 1);
    EXPECT_TRUE(ProjectTreeView().Nodes("CB001Hole").Expanded());
}

TEST_F(SelectClassPage, PreviousSavesWhenTickedAndAsksOtherwise)
{
    // CBR is the sole stored flag, so unticking it leaves the page with no box ticked.
    StoredSelection({kCbr});
    frmSelectClass& page = Load();
    // Nothing ticked: Previous asks its own question; No stays.
    page.Box(kCbr).SetValue(0);
    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmdPrev.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text,
              "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n저장하지않고 진행하겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].title, "정보");
    EXPECT_TRUE(page.Visible());
    // Yes goes back without saving: the earlier row stays.
    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdPrev.SetValue(true);
    EXPECT_EQ(Selection().front().split('|')[12], "1");
    EXPECT_FALSE(page.Visible());
    frmHole* hole = forms::IfLoaded<frmHole>();
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->Visible());
    EXPECT_EQ(hole->txtHoleNum.Text(), "BH-1");

    // A ticked box: Previous saves and goes back.
    page.SettingSelectClass();
    page.Show();
    // The reload ticked CBR again from the stored row, so there is a selection and no removal:
    // Previous saves without a question. Grain size is box 9, hence field 11 below.
    page.Box(kGrain).SetValue(1);
    page.cmdPrev.SetValue(true);
    EXPECT_EQ(Selection().front().split('|')[11], "1");
    EXPECT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(hole->focusWidget(), &hole->txtHoleNum);
}

TEST_F(SelectClassPage, NextAfterAnotherBoreholeWasChosenSavesTheBoreholeShown)
{
    StoredSelection({kCbr, kTriaxialSoil});
    // CB002 has the same two tests ticked and the same results, so a save aimed at the wrong
    // borehole would find something to change there.
    Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, SAND_CBR, SAND_TRIAXIAL) values ('P0142CB002', 1, 1)");
    StoredResults();
    const QStringList other = Rows("select * from GEO_SELECTCLASS_INFO where HOLE_CODE = 'P0142CB002'");
    frmSelectClass& page = Load();
    // A click on another borehole of the tree makes it the current one while the page still shows CB001.
    SetCurrentHoleFromHeader("P0142CB002");
    // From here the current borehole and the one on the page differ. The question, the flags and
    // the removal must all follow the page.
    page.Box(kCbr).SetValue(0);
    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.contains(page.Box(kCbr).Caption()));
    EXPECT_EQ(Selection().front().split('|')[12], "0");
    EXPECT_FALSE(TablesWithRows().contains("GEO_CBR_COMPAC"));
    EXPECT_EQ(Rows("select * from GEO_SELECTCLASS_INFO where HOLE_CODE = 'P0142CB002'"), other);
    // The CBR result of CB002 is still there, so the removal did not follow the current borehole
    // either.
    EXPECT_EQ(Rows("select count(*) from GEO_CBR_COMPAC where SAMPLE_CODE = 'P0142CB002UD01'"), QStringList{"1"});
}
