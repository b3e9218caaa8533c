#include "tests/app/entry/EntryFixture.h"
#include "tests/support/UserKeys.h"
#include "tests/support/LayoutAudit.h"
#include "tests/support/RealMessageBoxes.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSampleInfo.h"
#include "app/entry/frmSelectClass.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/pagekit/ColorTable.h"
#include "platform/forms/SSTab.h"
#include "platform/forms/TypedInput.h"

#include <QKeyEvent>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace {

QStringList& Journal()
{
    static QStringList journal;
    return journal;
}

// The field test page until it lands: nine tabs with a grid each; records its loads.
class FakeLabInfo : public forms::Form, public DataPage, public FieldTestPage {
public:
    FakeLabInfo() : Form(QStringLiteral("frmLabInfo"))
    {
        for (int k = 0; k < 9; ++k) {
            grids[static_cast<std::size_t>(k)] = std::make_unique<grid::SpreadGrid>(SSTab.Page(k));
            grids[static_cast<std::size_t>(k)]->SetMaxCols(3);
            grids[static_cast<std::size_t>(k)]->SetMaxRows(2);
        }
    }
    void InitArray() override { Journal() << "frmLabInfo.InitArray"; }
    void Setting() override { Journal() << "frmLabInfo.Setting"; }
    forms::SSTab& TestTabs() override { return SSTab; }
    grid::SpreadGrid& TestGrid(int tab) override { return *grids[static_cast<std::size_t>(tab)]; }

    forms::SSTab SSTab{*this, QStringLiteral("SSTab"), nullptr, 9};
    std::array<std::unique_ptr<grid::SpreadGrid>, 9> grids;
};

struct Layer {
    const char* from;
    const char* to;
    const char* name;
    const char* uscs;
    const char* color;
    const char* desc;
};

}  // namespace

class LayerPage : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        StoredProject({2, 0, 0, 0, 0, 1});  // CB001, CB002, TP001
        LoadProjectTree("None");
        gProjectName = "Site";
        SetCurrentHole("P0142CB001", "BH-1");
        RegisterDataPage<FakeLabInfo>(QStringLiteral("frmLabInfo"));
    }

    void TearDown() override
    {
        forms::UnloadAll();
        // The real field test page takes its place again for the tests that follow.
        RegisterDataPage<frmLabInfo>(QStringLiteral("frmLabInfo"));
        Journal().clear();
        EntryProject::TearDown();
    }

    static void Header(const QString& depth, int layers, const QString& hole = "P0142CB001")
    {
        Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM) values "
             "('P0142', ?, 'BH-1', ?, ?)",
             {hole, depth, layers});
        LoadProjectTree("None");  // the borehole's branch comes with its header
    }

    static void StoredLayer(int number, double from, double to, const QString& engName = "5")
    {
        const QString code = QStringLiteral("P0142CB001L%1").arg(number, 2, 10, QLatin1Char('0'));
        Exec("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO, LAYER_THICKNESS, LAYER_CODE, "
             "LAYER_ENG_NAME, LAYER_SCIENCE_NAME, LAYER_SOIL_COLOR, LAYER_DESC) values ('P0142CB001', ?, ?, ?, ?, ?, "
             "'SM', '갈색', '모래')",
             {from, to, to - from, code, engName});
    }

    static frmLayerInfo& Load()
    {
        frmLayerInfo& page = forms::Instance<frmLayerInfo>();
        page.SettingLayerInfo();
        page.Show();
        return page;
    }

    static void Fill(frmLayerInfo& page, const std::vector<Layer>& layers)
    {
        long r = 1;
        for (const Layer& layer : layers) {
            const char* cells[] = {layer.from, layer.to, layer.name, layer.uscs, layer.color, nullptr, layer.desc};
            for (long c = 1; c <= 7; ++c)
                if (cells[c - 1])
                    SetCellText(page.fpSpread, c, r, QString::fromUtf8(cells[c - 1]));
            ++r;
        }
    }

    // The active page of a borehole of two layers as typing begins: the first layer's top given, its
    // bottom (the second one's top) empty, the total depth 20 as the last bottom.
    static frmLayerInfo& TwoLayersToType(const char* top)
    {
        Header("20", 2);
        frmLayerInfo& page = ActivePage<frmLayerInfo>();
        page.SettingLayerInfo();
        Fill(page, {{top, "", "잔적토층", "SM", "암갈색", "실트질 모래"}, {"", "20", "경암층", "HR", "회색", "경암"}});
        return page;
    }

    // The active page of a borehole of 20 m whose stored layers alone are `layers` (from, to), loaded after
    // `descriptions` (SQL) wrote their descriptions.
    static frmLayerInfo& StoredLayersAnew(std::initializer_list<std::pair<double, double>> layers, const char* descriptions)
    {
        Exec("delete from GEO_LAYER_INFO");
        Exec("delete from GEO_HEADER");
        Header("20", static_cast<int>(layers.size()));
        int number = 0;
        for (const auto& [from, to] : layers)
            StoredLayer(++number, from, to);
        Exec(descriptions);
        frmLayerInfo& page = ActivePage<frmLayerInfo>();
        page.SettingLayerInfo();
        return page;
    }

    // The active page of a borehole of two stored layers, 0 to `bottom` and `nextTop` (`bottom` when not
    // given) to 20, as loaded.
    static frmLayerInfo& TwoStoredLayers(double bottom, std::optional<double> nextTop = std::nullopt)
    {
        Header("20", 2);
        StoredLayer(1, 0, bottom);
        StoredLayer(2, nextTop.value_or(bottom), 20);
        frmLayerInfo& page = ActivePage<frmLayerInfo>();
        page.SettingLayerInfo();
        return page;
    }

    static QStringList Layers()
    {
        return Rows("select LAYER_CODE, HOLE_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO, LAYER_THICKNESS, LAYER_ENG_NAME, "
                    "LAYER_SCIENCE_NAME, LAYER_SOIL_COLOR, LAYER_DESC from GEO_LAYER_INFO order by LAYER_CODE");
    }

    static QStringList HeaderRow()
    {
        return Rows("select HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM from GEO_HEADER where HOLE_CODE = 'P0142CB001'");
    }

    static void Select(const QString& flags)
    {
        QString columns = "HOLE_CODE, LAB_CHECK", values = "'P0142CB001', 0";
        for (const char* column : frmSelectClass::FlagColumns()) {
            columns += QStringLiteral(", ") + column;
            values += ", 0";
        }
        Exec("insert into GEO_SELECTCLASS_INFO (" + columns + ") values (" + values + ")");
        for (const QString& flag : flags.split(',', Qt::SkipEmptyParts))
            Exec("update GEO_SELECTCLASS_INFO set " + flag + " = 1");
        LoadProjectTree("None");  // the layer node comes with the selection
    }

    const std::vector<Layer> kTwo{{"0", "5", "풍화토층", "SM", "갈색", "모래"},
                                  {"5", "20", "연암층", "SR", "회색", "암반"}};
};

TEST_F(LayerPage, GridLayoutAndAnEmptyBorehole)
{
    Header("20", 3);
    frmLayerInfo& page = Load();
    EXPECT_EQ(page.Caption(), "지층 정보");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB001");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    EXPECT_EQ(page.txtPName.Text(), "Site");
    EXPECT_TRUE(page.txtHoleCode.Locked());
    EXPECT_EQ(page.cmd_USCS.Caption(), "USCS 분류표 보기");
    EXPECT_EQ(page.nLayer(), 3);
    EXPECT_EQ(page.fpSpread.MaxRows(), 3);
    EXPECT_EQ(page.fpSpread.MaxCols(), 7);
    const QStringList headers{"번호", "심도 FROM(m)", "심도 TO(m)", "지층명", "USCS코드", "지층색", "", "현장기술"};
    for (long c = 0; c <= 7; ++c)
        EXPECT_EQ(GetCellText(page.fpSpread, c, 0), headers[static_cast<int>(c)]) << c;
    page.fpSpread.SetCol(3);
    page.fpSpread.SetRow(2);
    EXPECT_EQ(page.fpSpread.CellType(), grid::CellTypeComboBox);
    EXPECT_EQ(page.fpSpread.TypeComboBoxItems(),
              QStringList({"경암층", "보통암층", "연암층", "풍화암층", "풍화토층", "잔적토층", "충적토층", "붕적토층",
                           "퇴적토층", "매립토층"}));
    EXPECT_EQ(page.fpSpread.TypeComboBoxMaxDrop(), 7);
    page.fpSpread.SetCol(4);
    EXPECT_EQ(page.fpSpread.TypeComboBoxItems().size(), 22);
    EXPECT_EQ(page.fpSpread.TypeComboBoxItems().front(), "ET");
    EXPECT_EQ(page.fpSpread.TypeComboBoxItems().back(), "GW");
    page.fpSpread.SetCol(6);
    EXPECT_EQ(page.fpSpread.CellType(), grid::CellTypeButton);
    EXPECT_EQ(page.fpSpread.TypeButtonText(), "...");
    EXPECT_GE(page.fpSpread.ColWidth(6), 4.0);
    EXPECT_EQ(page.fpSpread.ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread.ActiveRow(), 1);
    for (long r = 1; r <= 3; ++r)
        EXPECT_EQ(GetCellText(page.fpSpread, 1, r), "");

    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ExpectCheckMessage("1 번 심도(From)를 입력 하세요!");
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(Layers().isEmpty());
}

TEST_F(LayerPage, CheckMessagesFromATable)
{
    struct Case {
        long col, row;
        const char* text;
        const char* message;  // nullptr: the check passes
    };
    const Case cases[] = {
        {1, 1, "0", nullptr},
        {1, 2, "", "2 번 심도(From)를 입력 하세요!"},
        {2, 1, "  ", "1 번 심도(To)를 입력 하세요!"},
        {3, 2, "", "2 번 지층명을 입력 하세요!"},
        {4, 1, "", "1 번 USCS코드를 입력 하세요!"},
        {5, 2, " ", "2 번 지층색을 입력 하세요!"},
        {7, 1, "", "1 번 현장기술을 입력 하세요!"},
    };
    Header("20", 2);
    for (const Case& c : cases) {
        frmLayerInfo& page = Load();
        Fill(page, kTwo);
        SetCellText(page.fpSpread, c.col, c.row, QString::fromUtf8(c.text));
        (*ui)->Clear();
        if (c.message) {
            (*ui)->AnswerMsgBox(forms::vbOK);
            EXPECT_FALSE(page.CheckLayerInfo()) << c.message;
            ExpectCheckMessage(QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(page.CheckLayerInfo());
            EXPECT_TRUE((*ui)->Transcript().empty());
        }
    }
    EXPECT_TRUE(Layers().isEmpty());
}

TEST_F(LayerPage, ADescriptionWithAnApostropheIsRefusedBeforeAnythingIsWritten)
{
    Header("20", 2);
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    SetCellText(page.fpSpread, 7, 2, "it's");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text,
              "지층 현장기술란에 사용할 수 없는 문자(')가 포함되어 있습니다. 수정하여 주십시오.");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly);
    EXPECT_TRUE(Layers().isEmpty());
    EXPECT_TRUE(page.Visible());
}

TEST_F(LayerPage, TheSaveWritesLayerCodesThicknessAndNamesAndTheyLoadAgain)
{
    Header("20", 3);
    frmLayerInfo& page = Load();
    Fill(page, {{"0", "3.2", "잔적토층", "SM", "암갈색", "실트질 모래"},
                {"3.2", "12.5", "풍화암층", "WR", "갈색", "풍화암"},
                {"12.5", "20", "경암층", "HR", "회색", "경암"}});
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Layers(), QStringList({"P0142CB001L01|P0142CB001|0|3.2|3.2|6|SM|암갈색|실트질 모래",
                                     "P0142CB001L02|P0142CB001|3.2|12.5|9.3|4|WR|갈색|풍화암",
                                     "P0142CB001L03|P0142CB001|12.5|20|7.5|1|HR|회색|경암"}));
    EXPECT_EQ(HeaderRow(), QStringList{"20|3"});

    frmLayerInfo& again = Load();
    EXPECT_EQ(GetCellText(again.fpSpread, 3, 1), "잔적토층");
    EXPECT_EQ(GetCellText(again.fpSpread, 2, 2), "12.5");
    EXPECT_EQ(GetCellText(again.fpSpread, 7, 1), "실트질 모래");
    EXPECT_EQ(GetCellText(again.fpSpread, 5, 1), "암갈색");
}

TEST_F(LayerPage, LayerCodesFollowTheHoleCode)
{
    Header("7", 3, "P0142TP001");
    Header("20", 2);
    StoredLayer(1, 0, 20);  // CB001 keeps its layer
    SetCurrentHoleFromHeader("P0142TP001");
    frmLayerInfo& page = Load();
    EXPECT_EQ(page.txtHoleCode.Text(), "TP001");
    Fill(page, {{"0", "1", "매립토층", "SM", "갈색", "매립"},
                {"1", "2.5", "충적토층", "CL", "회색", "점토"},
                {"2.5", "7", "풍화토층", "SM", "황갈색", "풍화토"}});
    EXPECT_TRUE(page.CheckLayerInfo());
    EXPECT_TRUE(page.SaveLayerInfo());
    EXPECT_EQ(Rows("select LAYER_CODE, HOLE_CODE, LAYER_THICKNESS from GEO_LAYER_INFO order by LAYER_CODE"),
              QStringList({"P0142CB001L01|P0142CB001|20", "P0142TP001L01|P0142TP001|1",
                           "P0142TP001L02|P0142TP001|1.5", "P0142TP001L03|P0142TP001|4.5"}));
}

TEST_F(LayerPage, ALastBottomThatDiffersFromTheTotalDepthAsks)
{
    Header("20", 2);
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    SetCellText(page.fpSpread, 2, 2, "20.5");
    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text,
              "시추공의 총심도와 지층의 최종심도가 일치하지 않습니다. 시추공 총심도를 변경하시겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].title, "알림");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbYesNo);
    EXPECT_TRUE(Layers().isEmpty());
    EXPECT_TRUE(page.Visible());

    // Yes: the typed bottom becomes the total depth, with the layers, in one save.
    SetCellText(page.fpSpread, 2, 2, "25");
    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    EXPECT_EQ(HeaderRow(), QStringList{"25|2"});
    EXPECT_EQ(Layers().size(), 2);
    EXPECT_FALSE(page.Visible());
}

// The bottom and the total depth are compared as numbers: 25.0 typed is the borehole's 25, and once a
// Yes has made the typed bottom the total depth the next check asks no more.
TEST_F(LayerPage, TheLastBottomAndTheTotalDepthAreComparedAsNumbers)
{
    struct Case {
        const char* total;   // as the borehole page stored it
        const char* bottom;  // as typed into the last row
        bool asks;
    };
    const Case cases[] = {
        {"25", "25.0", false}, {"25.0", "25", false}, {"20", "20.000", false}, {"12.25", "12.250", false},
        {"20", " 20", false},  {"20", "20.5", true},  {"20", "2", true},         {"20", "200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.bottom);
        Exec("delete from GEO_HEADER");
        Header(c.total, 2);
        frmLayerInfo& page = Load();
        Fill(page, kTwo);
        SetCellText(page.fpSpread, 2, 2, c.bottom);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbNo);
        EXPECT_EQ(page.CheckLayerInfo(), !c.asks);
        EXPECT_EQ((*ui)->Messages().size(), c.asks ? 1u : 0u);
        (*ui)->Clear();
    }

    // 25.0 typed on a 20 m borehole: Yes makes it 25, and the save and the next check agree with it.
    Exec("delete from GEO_HEADER");
    Header("20", 2);
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    SetCellText(page.fpSpread, 2, 2, "25.0");
    (*ui)->AnswerMsgBox(forms::vbYes);
    EXPECT_TRUE(page.CheckLayerInfo());
    EXPECT_TRUE(page.SaveLayerInfo());
    EXPECT_EQ(HeaderRow(), QStringList{"25|2"});
    (*ui)->Clear();
    EXPECT_TRUE(page.CheckLayerInfo());
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(LayerPage, AYesToTheDepthQuestionWritesNothingWhenALaterCheckFails)
{
    Header("20", 2);
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    SetCellText(page.fpSpread, 2, 2, "25");
    SetCellText(page.fpSpread, 5, 2, "");
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    EXPECT_EQ((*ui)->Messages().back(), "2 번 지층색을 입력 하세요!");
    EXPECT_EQ(HeaderRow(), QStringList{"20|2"});
    EXPECT_TRUE(Layers().isEmpty());
}

TEST_F(LayerPage, LayersBeyondALoweredCountAreRemovedAfterTheQuestion)
{
    Header("9", 3);
    for (int n = 1; n <= 5; ++n)
        StoredLayer(n, 3.0 * (n - 1), 3.0 * n);
    frmLayerInfo& page = Load();
    EXPECT_EQ(page.fpSpread.MaxRows(), 3);
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 3), "9");
    for (long r = 1; r <= 3; ++r)
        EXPECT_EQ(GetCellText(page.fpSpread, 3, r), "풍화토층");

    (*ui)->AnswerMsgBox(forms::vbNo);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "지층 수(3)보다 많이 저장된 지층(4, 5 번)이 삭제됩니다.\r\n계속하시겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].title, "확인");
    EXPECT_EQ(Layers().size(), 5);
    EXPECT_TRUE(page.Visible());

    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    EXPECT_EQ(Rows("select LAYER_CODE from GEO_LAYER_INFO order by LAYER_CODE"),
              QStringList({"P0142CB001L01", "P0142CB001L02", "P0142CB001L03"}));
}

TEST_F(LayerPage, FewerStoredLayersThanTheCountShowTheTotalDepthAsTheLastBottom)
{
    Header("20", 4);
    StoredLayer(1, 0, 5);
    StoredLayer(2, 5, 18);
    frmLayerInfo& page = Load();
    EXPECT_EQ(page.fpSpread.MaxRows(), 4);
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "5");
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 2), "20");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "");
}

TEST_F(LayerPage, TypingABottomMakesItTheNextTop)
{
    Header("20", 4);
    frmLayerInfo& page = Load();
    SetCellText(page.fpSpread, 2, 2, "12.5");
    page.fpSpread.EditChange(2, 2);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "12.5");
    SetCellText(page.fpSpread, 2, 4, "20");
    page.fpSpread.EditChange(2, 4);  // the last row has no next row
    EXPECT_EQ(page.fpSpread.MaxRows(), 4);
    EXPECT_TRUE((*ui)->Transcript().empty());
    SetCellText(page.fpSpread, 1, 2, "1a");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.fpSpread.EditChange(1, 2);
    ExpectCheckMessage("숫자를 입력하세요");
}

TEST_F(LayerPage, NextOpensTheFieldTestPageAtTheFirstSelectedTest)
{
    struct Case {
        const char* flags;
        int tab;
    };
    const Case cases[] = {
        {"STAN_SPT,STAN_Q", 0},
        {"STAN_SLICKENSIDE,STAN_DSF", 2},
        {"STAN_SLICKENSIDE", 3},
        {"STAN_Q,FIELD_PERMEABLITY", 5},
        {"FIELD_PRESSUREMETER", 6},
        {"STAN_Q", 7},
        {"STAN_RMR,SAND_CBR", 8},
    };
    Header("20", 2);
    for (const Case& c : cases) {
        Exec("delete from GEO_SELECTCLASS_INFO");
        Select(QString::fromLatin1(c.flags));
        Journal().clear();
        frmLayerInfo& page = Load();
        Fill(page, kTwo);
        page.cmdNext.SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        auto* lab = dynamic_cast<FakeLabInfo*>(LoadedDataPage("frmLabInfo"));
        ASSERT_NE(lab, nullptr);
        EXPECT_TRUE(lab->Visible()) << c.flags;
        EXPECT_FALSE(page.Visible());
        EXPECT_EQ(Journal(), QStringList({"frmLabInfo.InitArray", "frmLabInfo.Setting"}));
        EXPECT_EQ(lab->SSTab.Tab(), c.tab) << c.flags;
        EXPECT_EQ(lab->focusWidget(), &lab->TestGrid(c.tab)) << c.flags;
        if (c.tab >= 4 && c.tab <= 6) {
            EXPECT_EQ(lab->TestGrid(c.tab).ActiveCol(), 2);
            EXPECT_EQ(lab->TestGrid(c.tab).ActiveRow(), 1);
        }
        lab->Hide();
    }
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Layer").Image(), 1);
}

TEST_F(LayerPage, NextWithoutFieldTestsOpensTheSamplePage)
{
    Header("20", 2);
    Select("SAND_CBR,ROCK_UNIXIAL");
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    page.cmdNext.SetValue(true);
    auto* sample = dynamic_cast<frmSampleInfo*>(LoadedDataPage("frmSampleInfo"));
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(sample->Visible());
    // The borehole has no sample yet: its grid shows no cell, and the keys go to the sample count.
    ASSERT_EQ(sample->fpSpread.MaxRows(), 0);
    EXPECT_EQ(sample->focusWidget(), &sample->txtNum);
    EXPECT_EQ(sample->txtHoleCode.Text(), "CB001");
    EXPECT_EQ(LoadedDataPage("frmLabInfo"), nullptr);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Layer").Image(), 1);
}

TEST_F(LayerPage, AFailedSaveIsToldAndKeepsTheOldLayers)
{
    Header("20", 2);
    StoredLayer(1, 0, 4);
    StoredLayer(2, 4, 20);
    const QStringList before = Layers();
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    FailOn("GEO_LAYER_INFO", "insert", "new.LAYER_CODE = 'P0142CB001L02'");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("지층 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(Layers(), before);
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(LoadedDataPage("frmSampleInfo"), nullptr);
    EXPECT_TRUE(LogText().contains(" [Err]Layer-> SaveLayerInfo "));
}

TEST_F(LayerPage, ADepthThatIsNotANumberIsRefusedBeforeAnythingIsWritten)
{
    Header("20", 2);
    StoredLayer(1, 0, 4);
    frmLayerInfo& page = Load();
    Fill(page, kTwo);
    SetCellText(page.fpSpread, 1, 2, "5m");
    // The check only asks for text; the save refuses it.
    EXPECT_TRUE(page.CheckLayerInfo());
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveLayerInfo());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.contains("2 번 심도의 값이 숫자가 아닙니다: '5m'"));
    EXPECT_EQ(Layers().size(), 1);
}

TEST_F(LayerPage, PreviousGoesBackToTheTestSelection)
{
    Header("20", 2);
    Select("SAND_CBR");
    frmLayerInfo& page = Load();
    // Incomplete: the question; No stays, Yes goes back without saving.
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbNo);
    page.cmdPrev.SetValue(true);
    EXPECT_TRUE(page.Visible());
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbYes);
    page.cmdPrev.SetValue(true);
    EXPECT_FALSE(page.Visible());
    frmSelectClass* selection = forms::IfLoaded<frmSelectClass>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->Visible());
    EXPECT_EQ(selection->Box(10).Value(), 1);
    EXPECT_EQ(selection->focusWidget(), &selection->ChkStandard(0));
    EXPECT_TRUE(Layers().isEmpty());

    // Complete: saved, and back.
    frmLayerInfo& again = Load();
    Fill(again, kTwo);
    (*ui)->Clear();
    again.cmdPrev.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Layers().size(), 2);
    EXPECT_FALSE(again.Visible());
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Layer").Image(), 1);
}

TEST_F(LayerPage, TheColourButtonFillsTheColourCellOfItsRow)
{
    Header("20", 2);
    frmLayerInfo& page = Load();
    SetCellText(page.fpSpread, 5, 2, "암갈색");
    page.fpSpread.ButtonClicked(6, 2, 0);
    ColorTable* composer = forms::IfLoaded<ColorTable>();
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->Visible());
    // Owned by the page (stays above it), modeless.
    EXPECT_EQ(composer->parentWidget(), &page);
    EXPECT_TRUE(composer->isWindow());
    EXPECT_EQ(composer->windowType(), Qt::Dialog);
    EXPECT_EQ(composer->windowModality(), Qt::NonModal);
    EXPECT_EQ(composer->TargetCol(), 5);
    EXPECT_EQ(composer->TargetRow(), 2);
    EXPECT_EQ(composer->txtLayerColor.Text(), "암갈색");
    composer->txtLayerColor.SetText("담황색");
    composer->cmdInput.SetValue(true);
    EXPECT_EQ(GetCellText(page.fpSpread, 5, 2), "담황색");
    EXPECT_EQ(GetCellText(page.fpSpread, 5, 1), "");

    // The longest colour the composer makes shows whole in the colour column of a new grid.
    page.fpSpread.ButtonClicked(6, 1, 0);
    composer->txtLayerColor.SetText("암갈황색");
    composer->cmdInput.SetValue(true);
    EXPECT_EQ(GetCellText(page.fpSpread, 5, 1), "암갈황색");
    QApplication::processEvents();
    for (const layout_audit::Violation& v : layout_audit::Audit(page.Outer(), QStringLiteral("frmLayerInfo")))
        EXPECT_NE(v.kind, layout_audit::Kind::CellCut) << layout_audit::Describe(v).toStdString();
}

namespace {

// Whether the colour composer shows no colour at all: nothing marked in any group, its text box empty.
bool ShowsNoColour(ColorTable& composer)
{
    for (int i = 0; i < 7; ++i)
        if (composer.Option1(i).Value() || composer.Check2(i).Value() != forms::vbUnchecked ||
            (i < 2 && composer.Check1(i).Value() != forms::vbUnchecked))
            return false;
    return composer.txtLayerColor.Text().isEmpty();
}

}  // namespace

// The colour composer opened for a layer without a colour, after it showed another layer's: it shows
// none, the keys go into its text box, and Return writes what was typed into that layer's colour, which
// the page's save stores; the keyboard is back on the page's grid then.
TEST_F(LayerPage, TheComposerOpenedForALayerWithoutAColourShowsNoneAndTakesTheTypedOne)
{
    Header("20", 3);
    frmLayerInfo& page = ActivePage<frmLayerInfo>();
    page.SettingLayerInfo();
    Fill(page, {{"0", "5", "풍화토층", "SM", "갈색", "모래"},
                {"5", "10", "연암층", "SR", "황색", "암반"},
                {"10", "20", "경암층", "HR", nullptr, "경암"}});
    grid::SpreadGrid& grid = page.fpSpread;
    ClickCell(grid, 6, 2);
    ColorTable* composer = forms::IfLoaded<ColorTable>();
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(composer));
    EXPECT_EQ(composer->txtLayerColor.Text(), "황색");
    QTest::mouseClick(&composer->cmdCancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    ClickCell(grid, 6, 3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(composer));
    EXPECT_TRUE(ShowsNoColour(*composer)) << composer->txtLayerColor.Text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), &composer->txtLayerColor);
    TypeKeys(*composer, "회색");
    PressKey(*composer, Qt::Key_Return);
    EXPECT_FALSE(composer->Visible());
    EXPECT_EQ(GetCellText(grid, 5, 3), "회색");
    EXPECT_EQ(GetCellText(grid, 5, 2), "황색");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(std::make_pair(grid.ActiveCol(), grid.ActiveRow()), std::make_pair(6L, 3L));

    page.cmdNext.SetValue(true);
    EXPECT_EQ(Rows("select LAYER_SOIL_COLOR from GEO_LAYER_INFO order by LAYER_CODE"),
              QStringList({"갈색", "황색", "회색"}));
}

// Space, F2 and Return on a layer's colour or on its "..." open the colour composer for that layer, as a
// click on the "..." does, with the keyboard in its text box; on the other cells F2 and Return keep what
// the grid does with them.
TEST_F(LayerPage, SpaceF2AndReturnOnTheColourOrItsButtonOpenTheComposer)
{
    struct Case {
        const char* what;
        long col;   // reached with the arrows from the layer's bottom
        Qt::Key key;
        bool opens;
    };
    const Case cases[] = {
        {"Space on the colour", 5, Qt::Key_Space, true},   {"F2 on the colour", 5, Qt::Key_F2, true},
        {"Return on the colour", 5, Qt::Key_Return, true}, {"Space on the ...", 6, Qt::Key_Space, true},
        {"F2 on the ...", 6, Qt::Key_F2, true},            {"Return on the ...", 6, Qt::Key_Return, true},
        {"F2 on the bottom", 2, Qt::Key_F2, false},        {"Return on the USCS code", 4, Qt::Key_Return, false},
    };
    Header("20", 3);
    frmLayerInfo& page = ActivePage<frmLayerInfo>();
    grid::SpreadGrid& grid = page.fpSpread;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.SettingLayerInfo();
        Fill(page, {{"0", "5", "풍화토층", "SM", "갈색", "모래"},
                    {"5", "10", "연암층", "SR", "암갈색", "암반"},
                    {"10", "20", "경암층", "HR", nullptr, "경암"}});
        ClickCell(grid, 2, 2);
        for (long col = 2; col < c.col; ++col)
            PressKey(grid, Qt::Key_Right);
        ASSERT_EQ(std::make_pair(grid.ActiveCol(), grid.ActiveRow()), std::make_pair(c.col, 2L));
        PressKey(grid, c.key);
        ColorTable* composer = forms::IfLoaded<ColorTable>();
        const bool opened = composer && composer->Visible();
        EXPECT_EQ(opened, c.opens);
        if (!opened) {
            PressKey(grid, Qt::Key_Escape);
            continue;
        }
        EXPECT_EQ(std::make_pair(composer->TargetCol(), composer->TargetRow()), std::make_pair(5L, 2L));
        EXPECT_EQ(composer->txtLayerColor.Text(), "암갈색");
        ASSERT_TRUE(QTest::qWaitForWindowActive(composer));
        EXPECT_EQ(QApplication::focusWidget(), &composer->txtLayerColor);
        QTest::mouseClick(&composer->cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(composer->Visible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
}

// The description box below the grid edits the layer it shows: a click on any cell of a layer shows that
// layer's description there, typing into the box changes it, also after the box lost the focus once, and
// the box is emptied with its page (another borehole never shows the last one's text).
TEST_F(LayerPage, TheDescriptionBoxEditsTheLayerItShows)
{
    Header("20", 2);
    StoredLayer(1, 0, 5);
    StoredLayer(2, 5, 20);
    Exec("update GEO_LAYER_INFO set LAYER_DESC = '실트' where LAYER_CODE = 'P0142CB001L02'");
    frmLayerInfo& page = ActivePage<frmLayerInfo>();
    page.SettingLayerInfo();
    grid::SpreadGrid& grid = page.fpSpread;
    auto typeIntoBox = [&page](const QString& text) {
        QTest::mouseClick(&page.txtDesc, Qt::LeftButton);
        PressKey(page.txtDesc, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(page.txtDesc, text);
    };
    EXPECT_EQ(page.txtDesc.Text(), "");

    // A click on the top of layer 2 shows its description; what is typed is layer 2's.
    ClickCell(grid, 1, 2);
    EXPECT_EQ(page.txtDesc.Text(), "실트");
    typeIntoBox("갈색 실트질 모래, 느슨함");
    EXPECT_EQ(GetCellText(grid, 7, 2), "갈색 실트질 모래, 느슨함");

    // A click on layer 1's description moves the box there; typed again after the box lost the focus.
    ClickCell(grid, 7, 1);
    EXPECT_EQ(page.txtDesc.Text(), "모래");
    EXPECT_EQ(QApplication::focusWidget(), &page.txtDesc);
    typeIntoBox("자갈");
    page.cmdPrev.setFocus();  // (Tab would go back to the grid, on to the next layer)
    QApplication::processEvents();
    QTest::mouseClick(&page.txtDesc, Qt::LeftButton);
    PressKey(page.txtDesc, Qt::Key_End);
    TypeKeys(page.txtDesc, " 섞임");
    EXPECT_EQ(GetCellText(grid, 7, 1), "자갈 섞임");
    EXPECT_EQ(GetCellText(grid, 7, 2), "갈색 실트질 모래, 느슨함");
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    EXPECT_EQ(Rows("select LAYER_DESC from GEO_LAYER_INFO order by LAYER_CODE"),
              QStringList({"자갈 섞임", "갈색 실트질 모래, 느슨함"}));

    // Another borehole's page: the box is empty and takes nothing until one of its layers is clicked.
    Header("10", 1, "P0142CB002");
    SetCurrentHole("P0142CB002", "BH-2");
    page.SettingLayerInfo();
    ActivePage<frmLayerInfo>();
    EXPECT_EQ(page.txtDesc.Text(), "");
    QTest::mouseClick(&page.txtDesc, Qt::LeftButton);
    TypeKeys(page.txtDesc, "x");
    EXPECT_EQ(page.txtDesc.Text(), "");
    ClickCell(grid, 7, 1);
    TypeKeys(page.txtDesc, "점토");
    EXPECT_EQ(GetCellText(grid, 7, 1), "점토");
}

// Tab moves along a layer's row, past its colour and "..." to its description, and on to the next layer;
// the keys on the description cell go into the description box for that layer, as a click on the cell
// does, and Tab or Shift+Tab in the box go back to the grid, on from the description cell: a letter or a Hangul syllable typed replaces the text (the key is no longer lost), F2 puts the
// cursor at its end, Return or Space only takes the box there. Nothing is written before the save, and
// the save stores what the box made of the cell.
TEST_F(LayerPage, TabReachesTheDescriptionAndTheKeysOnItGoIntoTheBox)
{
    struct Case {
        const char* what;
        Qt::Key key;            // on the description cell of layer 2
        const char* text;       // the key's text, if it types one
        const char* thenTyped;  // typed into the box afterwards
        const char* stored;     // layer 2's description stored
    };
    const Case cases[] = {
        {"a letter", Qt::Key_X, "x", "y", "xy"},
        {"a Hangul syllable", Qt::Key_unknown, "점", "토", "점토"},
        {"F2", Qt::Key_F2, nullptr, " 섞임", "실트 섞임"},
        {"Return", Qt::Key_Return, nullptr, "모래", "모래"},
        {"Space", Qt::Key_Space, nullptr, "모래", "모래"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLayerInfo& page =
            StoredLayersAnew({{0, 5}, {5, 20}}, "update GEO_LAYER_INFO set LAYER_DESC = '실트' where LAYER_CODE = 'P0142CB001L02'");
        grid::SpreadGrid& grid = page.fpSpread;
        // From layer 1's USCS code Tab goes along the row ("...", description; the colour, which only the
        // "..." writes, passed over) and on to layer 2.
        ClickCell(grid, 4, 1);
        for (const long col : {6L, 7L}) {
            PressKey(grid, Qt::Key_Tab);
            ASSERT_EQ(grid.ActiveCol(), col);
            ASSERT_EQ(grid.ActiveRow(), 1);
            ASSERT_NE(QApplication::focusWidget(), &page.txtDesc) << "Tab left the grid for the box";
        }
        PressKey(grid, Qt::Key_Tab);
        ASSERT_EQ(grid.ActiveCol(), 1);
        ASSERT_EQ(grid.ActiveRow(), 2);
        PressKey(grid, Qt::Key_End);
        ASSERT_EQ(grid.ActiveCol(), 7);
        EXPECT_EQ(page.txtDesc.Text(), "실트");
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == &grid || grid.isAncestorOf(focus));
        if (c.key == Qt::Key_unknown) {
            // A syllable as the input method gives it: a key with its text and no key code.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(c.text));
            QApplication::sendEvent(focus, &press);
        } else {
            QTest::keyClick(focus, c.key, Qt::NoModifier);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &page.txtDesc) << "the key did not take the box";
        TypeKeys(page.txtDesc, QString::fromUtf8(c.thenTyped));
        EXPECT_EQ(GetCellText(grid, 7, 2), QString::fromUtf8(c.stored));
        EXPECT_EQ(GetCellText(grid, 7, 1), "모래");
        EXPECT_EQ(Rows("select LAYER_DESC from GEO_LAYER_INFO order by LAYER_CODE"), QStringList({"모래", "실트"}));
        EXPECT_TRUE(forms::InputTyped(page));
        ASSERT_TRUE(page.SaveLayerInfo());
        EXPECT_EQ(Rows("select LAYER_DESC from GEO_LAYER_INFO order by LAYER_CODE"),
                  QStringList({"모래", QString::fromUtf8(c.stored)}));

        // Shift+Tab in the box goes back to the grid, to the layer's "..."; Tab to the next layer's top.
        PressKey(page.txtDesc, Qt::Key_Backtab);
        focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == &grid || grid.isAncestorOf(focus)) << "Shift+Tab left the keys in the box";
        EXPECT_EQ(grid.ActiveCol(), 6);
        EXPECT_EQ(grid.ActiveRow(), 2);
        PressKey(grid, Qt::Key_Up);
        PressKey(grid, Qt::Key_End);
        PressKey(grid, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), &page.txtDesc);
        EXPECT_EQ(page.txtDesc.Text(), "모래");
        PressKey(page.txtDesc, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == &grid || grid.isAncestorOf(focus)) << "Tab left the keys in the box";
        EXPECT_EQ(grid.ActiveCol(), 1);
        EXPECT_EQ(grid.ActiveRow(), 2);
        EXPECT_EQ(page.txtDesc.Text(), QString::fromUtf8(c.stored));
    }
}

// The box shows the layer the grid shows picked: a layer reached with the arrow keys, Tab or Enter shows its
// description as a click on it does, and what is typed into the box then is that layer's.
TEST_F(LayerPage, TheDescriptionBoxFollowsTheLayerReachedWithTheKeys)
{
    struct Case {
        const char* what;
        std::vector<Qt::Key> keys;  // after a click on the bottom of layer 1 and Escape
        long layer;                 // the layer picked then
    };
    const Case cases[] = {
        {"Down", {Qt::Key_Down}, 2},
        {"Down, Down, Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 2},
        {"Down to the last layer", {Qt::Key_Down, Qt::Key_Down}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLayerInfo& page = StoredLayersAnew({{0, 5}, {5, 10}, {10, 20}},
                                              "update GEO_LAYER_INFO set LAYER_DESC = 'L' || substr(LAYER_CODE, 12, 2)");
        grid::SpreadGrid& grid = page.fpSpread;
        ClickCell(grid, 2, 1);
        EXPECT_EQ(page.txtDesc.Text(), "L01");
        PressKey(grid, Qt::Key_Escape);
        for (const Qt::Key key : c.keys)
            PressKey(grid, key);
        ASSERT_EQ(grid.ActiveRow(), c.layer);
        const QString shown = QStringLiteral("L%1").arg(c.layer, 2, 10, QChar(u'0'));
        EXPECT_EQ(page.txtDesc.Text(), shown);
        QTest::mouseClick(&page.txtDesc, Qt::LeftButton);
        PressKey(page.txtDesc, Qt::Key_End);
        TypeKeys(page.txtDesc, "x");
        for (long r = 1; r <= 3; ++r)
            EXPECT_EQ(GetCellText(grid, 7, r), QStringLiteral("L%1").arg(r, 2, 10, QChar(u'0')) + (r == c.layer ? "x" : ""));
        // Nothing is written before the save.
        EXPECT_EQ(Rows("select LAYER_DESC from GEO_LAYER_INFO order by LAYER_CODE"), QStringList({"L01", "L02", "L03"}));
        LetGoOfPage(page);
    }
}

// Keys typed fast reach the grid in one batch. Enter ends the cell's editing there and then: an Escape
// right behind it has no editing left to undo, a digit right behind it starts a new one, and no end of
// an editing reaches the grid late (Qt warns of an editor that is no longer the grid's).
TEST_F(LayerPage, EnterEndsTheEditingAtOnceWhenMoreKeysFollowInTheSameBatch)
{
    struct Case {
        const char* what;
        std::initializer_list<Qt::Key> batch;  // after "5" was typed into the bottom of layer 1
        const char* bottom;
    };
    const Case cases[] = {
        {"Enter, Escape", {Qt::Key_Return, Qt::Key_Escape}, "5"},
        {"Enter, 7", {Qt::Key_Return, Qt::Key_7}, "7"},
        {"Enter on the keypad, Escape", {Qt::Key_Enter, Qt::Key_Escape}, "5"},
    };
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && text.startsWith("QAbstractItemView::"))
            warnings << text;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        frmLayerInfo& page = TwoLayersToType("0");
        grid::SpreadGrid& grid = page.fpSpread;
        OpenCellForTyping(grid, 2, 1);
        TypeKeys(grid, "5");
        PressKeysInOneBatch(grid, c.batch);
        QCoreApplication::processEvents();
        PressKey(grid, Qt::Key_Return);  // whatever editing is still open ends
        EXPECT_EQ(GetCellText(grid, 2, 1), c.bottom);
        EXPECT_EQ(GetCellText(grid, 1, 2), c.bottom);  // the next layer's top follows the typing
        EXPECT_EQ(warnings, QStringList());
        warnings.clear();
        page.cmdNext.SetValue(true);
        EXPECT_EQ(Rows("select LAYER_DEPTH_FROM, LAYER_DEPTH_TO from GEO_LAYER_INFO order by LAYER_CODE"),
                  QStringList({QStringLiteral("0|%1").arg(c.bottom), QStringLiteral("%1|20").arg(c.bottom)}));
    }
    qInstallMessageHandler(previous);
}

// Enter ends the editing inside its own key press: the Change it raises shows the program's real box
// there, and the typing goes on once the box is closed.
TEST_F(LayerPage, ADepthRefusedOnEnterIsToldByTheRealBoxAndTheNextDepthIsKept)
{
    frmLayerInfo& page = TwoLayersToType("10");
    grid::SpreadGrid& grid = page.fpSpread;
    RealMessageBoxes boxes;
    OpenCellForTyping(grid, 2, 1);
    TypeKeys(grid, "5");
    PressKeysInOneBatch(grid, {Qt::Key_Return});
    EXPECT_EQ(boxes.Texts(), QStringList{"심도(From)의 값이 심도(To)의 값보다 큽니다.\r\n 다시 입력하세요."});
    EXPECT_EQ(GetCellText(grid, 2, 1), "");
    TypeKeys(grid, "15");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(GetCellText(grid, 2, 1), "15");
    page.cmdNext.SetValue(true);
    EXPECT_EQ(Rows("select LAYER_DEPTH_FROM, LAYER_DEPTH_TO from GEO_LAYER_INFO order by LAYER_CODE"),
              QStringList({"10|15", "15|20"}));
}

TEST_F(LayerPage, ABoreholeWithoutAHeaderRowHasNoRows)
{
    StoredLayer(1, 0, 4);
    frmLayerInfo& page = Load();
    EXPECT_EQ(page.fpSpread.MaxRows(), 0);
    EXPECT_EQ(page.nLayer(), 0);
    EXPECT_TRUE(LogText().contains(" [Err]Layer-> SetGrid "));
}

// Runs after the layer page tests, which stand a fake field test page in for the real one.
TEST(LayerPageCleanup, LeavesTheRealFieldTestPageRegistered)
{
    EXPECT_NE(dynamic_cast<frmLabInfo*>(DataPageForm(QStringLiteral("frmLabInfo"))), nullptr);
    forms::UnloadAll();
}

// With the program's real message box, shown in the middle of the key press that typed the letter.
TEST_F(LayerPage, ALetterTypedIntoADepthIsToldByTheRealBoxAndTheCorrectedDepthIsSaved)
{
    frmLayerInfo& page = TwoLayersToType("0");
    grid::SpreadGrid& grid = page.fpSpread;
    RealMessageBoxes boxes;
    OpenCellForTyping(grid, 2, 1);
    TypeKeys(grid, "x");
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    PressKey(grid, Qt::Key_Backspace);
    TypeKeys(grid, "5");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, 1, 2), "5");
    EXPECT_EQ(boxes.Texts().size(), 1);
    page.cmdNext.SetValue(true);
    EXPECT_EQ(Rows("select LAYER_DEPTH_FROM, LAYER_DEPTH_TO from GEO_LAYER_INFO order by LAYER_CODE"),
              QStringList({"0|5", "5|20"}));
}

// A bottom typed over a stored depth and refused by the real box (too many digits, as its cell is left)
// gives the cell back its value; the next layer's top, which followed the typing, shows again what
// it showed before, the bottom or a top stored apart from it (it never keeps a value the page would drop
// without a question). The page holds no input then, and nothing is asked about it.
TEST_F(LayerPage, ADepthGivenBackAfterItsRefusalIsNoInput)
{
    struct Case {
        const char* what;
        std::function<void(grid::SpreadGrid&)> type;
        const char* box;
        bool toldAtTheKey;  // else as the cell is left
    };
    const Case cases[] = {
        {"99999 typed over", [](grid::SpreadGrid& grid) { TypeKeys(grid, "99999"); },
         "입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 ", false},
        {"1234.5 typed over", [](grid::SpreadGrid& grid) { TypeKeys(grid, "1234.5"); },
         "입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 ", false},
    };
    for (const double nextTop : {5.0, 5.25}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, the next top stored as %2").arg(c.what).arg(nextTop).toStdString());
            TearDown();
            SetUp();
            frmLayerInfo& page = TwoStoredLayers(5, nextTop);
            ASSERT_FALSE(forms::InputTyped(page));
            grid::SpreadGrid& grid = page.fpSpread;
            const QString top = QString::number(nextTop);
            ASSERT_EQ(GetCellText(grid, 1, 2), top);
            RealMessageBoxes boxes;
            OpenCellForTyping(grid, 2, 1);
            c.type(grid);
            EXPECT_EQ(boxes.Texts().size(), c.toldAtTheKey ? 1 : 0);
            PressKey(grid, Qt::Key_Return);
            EXPECT_EQ(boxes.Texts(), QStringList{c.box});
            EXPECT_EQ(GetCellText(grid, 2, 1), "5");
            EXPECT_EQ(GetCellText(grid, 1, 2), top);
            EXPECT_FALSE(forms::InputTyped(page));
            // A depth typed afterwards is input again, and the next top follows it.
            OpenCellForTyping(grid, 2, 1);
            TypeKeys(grid, "6");
            PressKey(grid, Qt::Key_Return);
            EXPECT_TRUE(forms::InputTyped(page));
            EXPECT_EQ(GetCellText(grid, 1, 2), "6");
            EXPECT_EQ(boxes.Texts().size(), 1);
        }
    }
}
