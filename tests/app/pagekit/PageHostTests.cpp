// The pages reach the main window only through the access it installs (PageHost): a program without a
// main window gives plain answers, and an installed one is reached as the pages' procedures need it.
#include "app/pagekit/PageHost.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/forms/Form.h"
#include "platform/forms/TreeView.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A main window of its own: a tree with two boreholes, and a journal of what the pages ran on it.
class RecordingHost : public forms::Form, public PageHost {
public:
    RecordingHost() : Form(QStringLiteral("RecordingHost"))
    {
        const forms::Node holes = TreeView.Nodes.Add(QString(), forms::tvwLast, QStringLiteral("Hole"), QStringLiteral("시추공 정보"));
        TreeView.Nodes.Add(holes, forms::tvwChild, QStringLiteral("CB001Hole"), QStringLiteral("CB001"));
        TreeView.Nodes.Add(holes, forms::tvwChild, QStringLiteral("CB002Hole"), QStringLiteral("CB002"));
    }

    forms::TreeView TreeView{*this, QStringLiteral("TreeView")};
    QStringList journal;

    void Note(const QString& call) { journal << call + u' ' + TreeView.SelectedItem().Key(); }
};

class PageHostTest : public ::testing::Test {
protected:
    void TearDown() override { RegisterPageHost({}); }

    // Installs a recording main window, created on first use, in the frame `frame`.
    void Install(QWidget& frame)
    {
        auto host = [this]() -> RecordingHost& {
            if (!host_)
                host_ = std::make_unique<RecordingHost>();
            return *host_;
        };
        auto recorded = [](PageHost& main) -> RecordingHost& { return static_cast<RecordingHost&>(main); };
        RegisterPageHost({
            .instance = [host]() -> PageHost& { return host(); },
            .ifLoaded = [this]() -> PageHost* { return host_.get(); },
            .frame = [&frame]() -> QWidget* { return &frame; },
            .window = [recorded](PageHost& main) -> QWidget& { return recorded(main).Outer(); },
            .treeView = [recorded](PageHost& main) -> forms::TreeView& { return recorded(main).TreeView; },
            .treeViewClick = [recorded](PageHost& main) { recorded(main).Note("TreeViewClick"); },
            .markSelectedHoleNode = [recorded](PageHost& main) { recorded(main).Note("MarkSelectedHoleNode"); },
            .mapInvoke = [recorded](PageHost& main, MapDispId dispId, const QVariantList& args) {
                recorded(main).journal << "MapInvoke " + QString::number(dispId) + u' ' + args.value(0).toString();
                return QVariant(true);
            },
            .removeHolesFromMap = [recorded](PageHost& main, const QStringList& codes) {
                recorded(main).journal << "RemoveHolesFromMap " + codes.join(u',');
            },
            .closeProject = [recorded](PageHost& main) { recorded(main).journal << "CloseProject"; },
        });
    }

    std::unique_ptr<RecordingHost> host_;
};

TEST_F(PageHostTest, WithoutAMainWindowThePagesGetPlainAnswers)
{
    EXPECT_FALSE(HasMainWindow());
    EXPECT_EQ(MainWindowIfLoaded(), nullptr);
    EXPECT_EQ(FrameWindow(), nullptr);
    EXPECT_THROW(MainWindow(), std::runtime_error);
    EXPECT_THROW(ProjectTreeView(), std::runtime_error);
    EXPECT_THROW(CallMapControl(kMapOnMove, {}), std::runtime_error);
    // No tree to mark: the page's load goes on.
    EXPECT_NO_THROW(EnableHole(QStringLiteral("P0142CB001")));
    // What is asked of a loaded main window only asks nothing.
    EXPECT_NO_THROW(RemoveHolesFromMainMap({QStringLiteral("P0142CB001")}));
    EXPECT_NO_THROW(CloseOpenProject());
}

TEST_F(PageHostTest, AnInstalledMainWindowIsReachedAsThePagesNeedIt)
{
    QWidget frame;
    Install(frame);
    ASSERT_TRUE(HasMainWindow());
    EXPECT_EQ(FrameWindow(), &frame);

    // Asking whether it is loaded does not create it, nor does a procedure meant for a loaded one.
    EXPECT_EQ(MainWindowIfLoaded(), nullptr);
    RemoveHolesFromMainMap({QStringLiteral("P0142CB001")});
    CloseOpenProject();
    EXPECT_EQ(host_, nullptr);

    // EnableHole selects the hole's node, then runs the click and the mark on it, in that order.
    EnableHole(QStringLiteral("P0142CB002"));
    ASSERT_NE(host_, nullptr);
    EXPECT_EQ(MainWindowIfLoaded(), host_.get());
    EXPECT_EQ(&ProjectTreeView(), &host_->TreeView);
    EXPECT_EQ(host_->journal, QStringList({"TreeViewClick CB002Hole", "MarkSelectedHoleNode CB002Hole"}));

    host_->journal.clear();
    EXPECT_EQ(CallMapControl(kMapSelectHole, {QStringLiteral("CB002")}), QVariant(true));
    RemoveHolesFromMainMap({QStringLiteral("P0142CB001"), QStringLiteral("P0142CB002")});
    CloseOpenProject();
    EXPECT_EQ(host_->journal,
              QStringList({"MapInvoke 12 CB002", "RemoveHolesFromMap P0142CB001,P0142CB002", "CloseProject"}));

    // The reference position is the main window's own.
    MainWindow().MidCurPosX = QStringLiteral("200,123.456");
    EXPECT_EQ(host_->MidCurPosX, "200,123.456");
}

}  // namespace
