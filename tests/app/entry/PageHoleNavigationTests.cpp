// Next and Previous of every page that moves or asks, after a single click in the tree has made another
// borehole current while the page still shows its own: the page saves, asks about and opens its own
// borehole.
#include "tests/app/entry/EntryFixture.h"

#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"

namespace {

// CB001 (A, the page's borehole): field tests (SPT), CBR and joint shear selected; no layers, no
// samples. CB002 (B, clicked in the tree): nothing selected, one sample.
class PageHoleNavigation : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        StoredProject({2});
        gProjectName = "Site";
        for (const char* code : {"P0142CB001", "P0142CB002"})
            Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_LAYER_NUM) values ('P0142', ?, ?, 0)",
                 {QString::fromLatin1(code), QString::fromLatin1(code).right(5)});
        Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, STAN_SPT, SAND_CBR, ROCK_JOINTSHEAR) "
             "values ('P0142CB001', 1, 1, 1, 1)");
        Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, STAN_SPT, SAND_CBR, ROCK_JOINTSHEAR) "
             "values ('P0142CB002', 0, 0, 0, 0)");
        Exec("insert into GEO_SITETEST (HOLE_CODE, SAMPLE_NUM) values ('P0142CB001', 0)");
        Exec("insert into GEO_SITETEST (HOLE_CODE, SAMPLE_NUM) values ('P0142CB002', 1)");
        Sample("P0142CB002SS01", 1.5);
        LoadProjectTree("None");
    }

    // Opens a page on A as the tree's double click does, then a single click makes B current.
    static forms::Form& OpenOnAThenClickB(const QString& name)
    {
        SetCurrentHoleFromHeader("P0142CB001");
        forms::Form& form = *DataPageForm(name);
        dynamic_cast<DataPage&>(form).Setting();
        form.Show();
        forms::TreeView& tree = ProjectTreeView();
        tree.SetSelectedItem(tree.Nodes("CB002Hole"));
        forms::Instance<MainInfo>().TreeViewClick();
        EXPECT_EQ(gHoleCode, "P0142CB002");
        return form;
    }

    static void Press(forms::Form& form, const QString& button)
    {
        auto* control = dynamic_cast<forms::CommandButton*>(form.FindControl(button));
        ASSERT_NE(control, nullptr) << button.toStdString();
        control->SetValue(true);
    }

    // The data pages on show.
    static QStringList Visible()
    {
        QStringList shown;
        for (const QString& name : DataPageNames())
            if (forms::Form* page = LoadedDataPage(name); page && page->Visible())
                shown << name;
        return shown;
    }
};

const QString kNoSamples = QStringLiteral("입력된 시료채취정보가 없습니다.\r\n입력하시겠습니까?.");
const QString kEndOfA = QStringLiteral("CB001 의 시험 데이터 입력을 마쳣습니다.\r\n다음 시추공 데이터를 입력하시겠습니까?");

}  // namespace

TEST_F(PageHoleNavigation, NextAndPreviousWorkOnTheBoreholeThePageShows)
{
    struct Move {
        const char* page;
        const char* button;
        QString question;  // empty: none asked
        const char* opens;  // empty: none
    };
    const std::vector<Move> moves{
        {"frmSelectClass", "cmdNext", {}, "frmLayerInfo"},
        {"frmSelectClass", "cmdPrev", {}, "frmHole"},
        {"frmLayerInfo", "cmdNext", {}, "frmLabInfo"},  // A has field tests, B none
        {"frmLayerInfo", "cmdPrev", {}, "frmSelectClass"},
        {"frmLabInfo", "cmdNext", {}, "frmSampleInfo"},
        {"frmLabInfo", "cmdPrev", {}, "frmLayerInfo"},
        {"frmSampleInfo", "cmdNext", kNoSamples, "frmMeterial"},  // A has no samples, B has one
        {"frmSampleInfo", "cmdPrev", {}, "frmLabInfo"},
        {"frmMeterial", "cmdNext", {}, "frmCBR"},  // A selects CBR, B nothing
        {"frmMeterial", "cmdPrev", {}, "frmSampleInfo"},
        {"frmCBR", "cmdNext", {}, "frmJointShear"},
        {"frmCBR", "cmdPrev", {}, "frmMeterial"},
        {"frmJointShear", "cmdNext", kEndOfA, ""},
        {"frmJointShear", "cmdPrev", {}, "frmCBR"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.page) + " " + m.button);
        (*ui)->Clear();
        HideDataForms();
        forms::Form& form = OpenOnAThenClickB(m.page);
        if (!m.question.isEmpty())
            (*ui)->AnswerMsgBox(forms::vbNo);
        Press(form, m.button);
        std::vector<QString> asked;
        for (const auto& entry : (*ui)->Transcript())
            asked.push_back(entry.text);
        EXPECT_EQ(asked, m.question.isEmpty() ? std::vector<QString>{} : std::vector<QString>{m.question});
        const QString opens = QString::fromLatin1(m.opens);
        EXPECT_EQ(Visible(), opens.isEmpty() ? QStringList() : QStringList{opens});
        if (!opens.isEmpty()) {
            forms::Form& next = *LoadedDataPage(opens);
            EXPECT_EQ(PageHoleOf(next), "P0142CB001");
            if (auto* code = dynamic_cast<forms::TextBox*>(next.FindControl("txtHoleCode"))) {
                EXPECT_EQ(code->Text(), "CB001");
            }
            EXPECT_EQ(gHoleCode, "P0142CB001");
            // The test selection's Next loads the whole tree again, which selects nothing.
            if (const forms::Node selected = ProjectTreeView().SelectedItem())
                EXPECT_EQ(selected.Key(), "CB001Hole");
        }
        // Nothing was written for B.
        EXPECT_EQ(Rows("select HOLE_CODE, LAB_CHECK, STAN_SPT, SAND_CBR from GEO_SELECTCLASS_INFO order by HOLE_CODE"),
                  QStringList({"P0142CB001|1|1|1", "P0142CB002|0|0|0"}));
        EXPECT_EQ(Rows("select HOLE_CODE from GEO_SAMPLE_INFO"), QStringList{"P0142CB002"});
    }
    EXPECT_EQ(LogText(), "");
}

namespace {

// The borehole name a page shows in its header.
QString NameShown(forms::Form& page)
{
    for (const char* box : {"txtHoleNum", "txtHoleName"})
        if (auto* name = dynamic_cast<forms::TextBox*>(page.FindControl(QString::fromLatin1(box))))
            return name->Text();
    ADD_FAILURE() << "no name box";
    return {};
}

}  // namespace

// A borehole without a header row has no name yet: moving to it by the tree or by Next never shows the
// name of the borehole that was current before, and the current code and name stay one borehole's.
TEST_F(PageHoleNavigation, MovingToABoreholeShowsItsOwnNameOrNone)
{
    Exec("delete from GEO_HEADER where HOLE_CODE = 'P0142CB001'");
    forms::TreeView& tree = ProjectTreeView();
    MainInfo& main = forms::Instance<MainInfo>();

    // The tree: a single click on A after B, then its double click opening A's layers.
    SetCurrentHoleFromHeader("P0142CB002");
    EXPECT_EQ(gHoleName, "CB002");
    tree.SetSelectedItem(tree.Nodes("CB001Hole"));
    main.TreeViewClick();
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_EQ(gHoleName, "");
    SetCurrentHoleFromHeader("P0142CB002");
    tree.SetSelectedItem(tree.Nodes("CB001Layer"));
    main.TreeView_DblClick();
    EXPECT_EQ(Visible(), QStringList{"frmLayerInfo"});
    EXPECT_EQ(NameShown(*LoadedDataPage("frmLayerInfo")), "");

    // Next and Previous of a page on A after a click on B.
    struct Move {
        const char* page;
        const char* button;
        const char* opens;
    };
    const Move moves[] = {
        {"frmLayerInfo", "cmdPrev", "frmSelectClass"},
        {"frmMeterial", "cmdNext", "frmCBR"},
        {"frmCBR", "cmdPrev", "frmMeterial"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.page) + " " + m.button);
        (*ui)->Clear();
        HideDataForms();
        forms::Form& form = OpenOnAThenClickB(m.page);
        EXPECT_EQ(gHoleName, "CB002");
        Press(form, m.button);
        ASSERT_EQ(Visible(), QStringList{m.opens});
        EXPECT_EQ(gHoleCode, "P0142CB001");
        EXPECT_EQ(gHoleName, "");
        EXPECT_EQ(NameShown(*LoadedDataPage(m.opens)), "");
    }
}
