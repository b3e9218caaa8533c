// Another node of the project tree double-clicked while the page on show holds input not saved, the question
// answered 취소 in the real box: the user stays on the page, and the tree shows that page again (its borehole
// selected and current, the one chosen no longer marked), not the node the click chose.

#include "tests/app/program/ProgramFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmTopo.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class TreeAfterCancel : public ProgramFixture {
protected:
    // A node double-clicked as the window system hands a user's double click over: a press and a release
    // (a click), the second press as the double click, its release.
    static void UserDoubleClick(const QString& key)
    {
        const QPoint at = NodePoint(key);
        QWidget* viewport = Main().TreeView.viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
    }
};

struct CancelCase {
    const char* name;
    const char* node;        // the page opened and typed into
    std::function<void(forms::Form&)> type;
    const char* chosen;      // the node double-clicked then
    const char* shownKey;    // the node the tree selects after 취소
    const char* currentHole; // the current borehole after 취소 (nullptr: not looked at)
};

TEST_F(TreeAfterCancel, TheTreeShowsThePageTheUserStaysOn)
{
    // A layer's bottom typed.
    const auto typeDepth = [](forms::Form& form) {
        auto& page = dynamic_cast<frmLayerInfo&>(form);
        ClickCell(page.fpSpread, 2, 1);
        TypeKeys(page.fpSpread, "4.5");
        PressKey(page.fpSpread, Qt::Key_Return);
    };
    const std::vector<CancelCase> cases{
        {"지층 정보 on CB001, CB002 chosen", "CB001Layer",
         typeDepth,
         "CB002Hole", "CB001Hole", "P0142CB001"},
        {"지층 정보 on CB001, CB002's 지층 chosen", "CB001Layer",
         typeDepth,
         "CB002Layer", "CB001Hole", "P0142CB001"},
        {"지형지질정보, CB002 chosen", "Topology",
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmTopo&>(form);
             page.txtRemark.SetFocus();
             TypeKeys(page.txtRemark, "outcrop");
         },
         "CB002Hole", "Topology", nullptr},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenPageFromTree(c.node);
        ASSERT_NE(page, nullptr);
        ASSERT_NO_FATAL_FAILURE(c.type(*page));
        ASSERT_TRUE(forms::InputTyped(*page));
        QStringList told;
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickCancel);
            UserDoubleClick(c.chosen);
            told = boxes.Texts();
        }
        ASSERT_EQ(told.size(), 1) << told.join(" / ").toStdString();
        EXPECT_TRUE(page->Visible());
        EXPECT_TRUE(forms::InputTyped(*page));
        forms::TreeView& tree = Main().TreeView;
        const forms::Node selected = tree.SelectedItem();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected.Key().toStdString(), c.shownKey) << "the tree shows another node than the page's";
        if (c.currentHole) {
            EXPECT_EQ(gHoleCode.toStdString(), c.currentHole);
            EXPECT_NE(tree.Nodes("CB002Hole").BackColor(), forms::vbRed) << "the borehole chosen is still marked";
        }
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        LetGoOfPage(*page);
    }
}

}  // namespace
