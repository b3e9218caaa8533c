// A page whose input is let go (저장 안 함) shows what is stored when it opens again: where nothing is
// stored, empty boxes and lists with no choice, never the text that was let go.
#include "tests/app/entry/HolePageFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "platform/forms/TypedInput.h"

#include <functional>

namespace {

// Both tests compare this text whole with the box that appears, so the brackets round the caption
// and the \r\n between the two sentences are part of what is checked.
QString Question(const QString& caption)
{
    return "[" + caption + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
}

}  // namespace

class PageLetGo : public HolePage {
protected:
    // The page a node opens, as the tree's double click opens it, active for the user's keys.
    template <class P>
    static P& OpenFromTree(const QString& node)
    {
        forms::TreeView& tree = ProjectTreeView();
        // TreeView_DblClick takes no node, so the selection has to be set before it is called; the
        // same order is used below to leave a page.
        tree.SetSelectedItem(tree.Nodes(node));
        Main().TreeView_DblClick();
        P* page = forms::IfLoaded<P>();
        EXPECT_NE(page, nullptr) << node.toStdString();
        // A fatal ASSERT cannot stand in a function that returns a reference, so a page that did
        // not open is recorded by the EXPECT above and an instance is handed back to keep the
        // reference valid.
        if (!page)
            return forms::Instance<P>();
        EXPECT_TRUE(page->Visible()) << node.toStdString();
        // Keyboard focus belongs to the active window, so TypeInto depends on this wait having
        // succeeded.
        QApplication::setActiveWindow(page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(page));
        return *page;
    }

    template <class Box>
    static void TypeInto(Box& box, const QString& text)
    {
        box.SetFocus();
        TypeKeys(box, text);
    }
};

TEST_F(PageLetGo, APageLetGoShowsEmptyBoxesWhereNothingIsStored)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;  // what the project holds before the page opens
        QString node;                    // the page's node
        QString elsewhere;               // the node double-clicked to leave it
        std::function<forms::Form&()> open;
        std::function<void(forms::Form&)> type;
        std::function<void(forms::Form&)> expectEmpty;
    };
    // The cases run in turn on one project. The first one leaves to the Project page, so that page
    // has already been open once when the third case deletes its row and opens it again.
    const Case cases[] = {
        {"지형지질정보 without a row", [] {}, "Topology", "Project",
         [this] () -> forms::Form& { return OpenFromTree<frmTopo>("Topology"); },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmTopo&>(form);
             TypeInto(page.txtTopography, "DISCARD");
             TypeInto(page.txtRemark, "gone");
         },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmTopo&>(form);
             EXPECT_EQ(page.txtTopography.Text(), "");
             // Nothing was typed here; the box is checked because a page without a row has to be
             // empty as a whole, not just where the user wrote.
             EXPECT_EQ(page.txtGeology.Text(), "");
             EXPECT_EQ(page.txtRemark.Text(), "");
         }},
        {"시추공 정보 of a borehole without a header row", [] {}, "CB001Hole", "Topology",
         [this] () -> forms::Form& { return OpenFromTree<frmHole>("CB001Hole"); },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmHole&>(form);
             // The tab is chosen before the typing because a control on a hidden tab page cannot
             // take the focus.
             page.SSTab1.SetTab(0);
             TypeInto(page.txtBoringBy, "DISCARD");
             TypeInto(page.txtInspectedBy, "gone");
         },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmHole&>(form);
             EXPECT_EQ(page.txtBoringBy.Text(), "");
             EXPECT_EQ(page.txtInspectedBy.Text(), "");
             EXPECT_EQ(page.txtHoleNum.Text(), "");
         }},
        {"프로젝트 정보 without a row", [] { Exec("delete from GEO_PROJECT_INFO"); }, "Project", "Topology",
         [this] () -> forms::Form& { return OpenFromTree<frmProject>("Project"); },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmProject&>(form);
             TypeInto(page.txtPName, "DISCARD");
             page.cboClassL.SetFocus();
             PressKey(page.cboClassL, Qt::Key_Down);
             // Without a real choice here, the -1 expected after reopening would hold trivially. A
             // fatal ASSERT leaves just this lambda, which is why the loop wraps the call in
             // ASSERT_NO_FATAL_FAILURE.
             ASSERT_GE(page.cboClassL.ListIndex(), 0);
             page.cbLdistrict(0).SetFocus();
             PressKey(page.cbLdistrict(0), Qt::Key_Down);
             ASSERT_GE(page.cbLdistrict(0).ListIndex(), 0);
         },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmProject&>(form);
             EXPECT_EQ(page.txtPName.Text(), "");
             EXPECT_EQ(page.cboClassL.ListIndex(), -1);
             // The dependent lists must lose their items too: choosing an item in cboClassL or
             // cbLdistrict(0) fills them, and a count of 0 shows that the filling went with the
             // choice.
             EXPECT_EQ(page.cboClassS.ListCount(), 0);
             EXPECT_EQ(page.cbLdistrict(0).ListIndex(), -1);
             EXPECT_EQ(page.cbMdistrict(0).ListCount(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        forms::Form& page = c.open();
        ASSERT_NO_FATAL_FAILURE(c.type(page));
        // The page must count as changed before it is left, or the question expected below would
        // have no cause.
        ASSERT_TRUE(forms::InputTyped(page));
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbNo);  // 저장 안 함
        forms::TreeView& tree = ProjectTreeView();
        tree.SetSelectedItem(tree.Nodes(c.elsewhere));
        Main().TreeView_DblClick();
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>{Question(page.Caption())});
        EXPECT_FALSE(page.Visible());

        (*ui)->Clear();
        forms::Form& again = c.open();
        // The page reopens as the same object, so empty boxes mean that its old contents were
        // replaced, not that a new form was built.
        EXPECT_EQ(&again, &page);
        EXPECT_TRUE((*ui)->Transcript().empty());
        c.expectEmpty(again);
        // Filling the boxes on opening must not count as typing, or leaving the untouched page
        // would ask again.
        EXPECT_FALSE(forms::InputTyped(again));
    }
    EXPECT_FALSE(LogText().contains("[Err]")) << LogText().toStdString();
}

// The same with the real box, answered 저장 안 함 with a click: the text let go is not shown again, and
// the next input is saved alone, not joined to it.
TEST_F(PageLetGo, TextLetGoAtTheRealBoxIsNotSavedWithTheNextInput)
{
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
    frmTopo& page = OpenFromTree<frmTopo>("Topology");
    TypeInto(page.txtTopography, "DISCARD");
    forms::TreeView& tree = ProjectTreeView();
    tree.SetSelectedItem(tree.Nodes("Project"));
    Main().TreeView_DblClick();
    EXPECT_EQ(boxes.Texts(), QStringList{Question(page.Caption())});
    EXPECT_FALSE(page.Visible());

    // The result is dropped because the page stays loaded while hidden, so the reference taken
    // above still names it.
    OpenFromTree<frmTopo>("Topology");
    EXPECT_EQ(page.txtTopography.Text(), "");
    TypeInto(page.txtTopography, "topoB");
    TypeInto(page.txtGeology, "geoB");
    EXPECT_TRUE(Main().File_Save());
    // Had the old text survived in the box, the first column would read something like
    // "DISCARDtopoB"; the single list entry also shows that one row was stored.
    EXPECT_EQ(Rows("select TGEO_TOPOGRAPHY, TGEO_GEOLOGY from GEO_TOPO_GEOLOGY"), QStringList{"topoB|geoB"});
    EXPECT_EQ(boxes.Texts().size(), 1);
}
