// No handler runs under a handler that waits: while a page's handler waits in a real message box (or in
// DoEvents), a page button, a tree double click, a grid click and the window's close box that arrive
// run nothing; the closed window goes once the waiting handler has returned.
#include "TestForm.h"
#include "tests/support/RealMessageBoxes.h"

#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace forms;

namespace {

// A page with a button whose handler waits, another button, the project tree and a grid.
class frmWait : public Form {
public:
    frmWait() : Form(QStringLiteral("frmWait"))
    {
        resize(700, 500);
        cmdSave.Move(120, 120, 1200, 400);
        cmdOther.Move(1500, 120, 1200, 400);
        tvwProject.Move(120, 1500, 3000, 2000);
        tvwProject.Nodes.Add(QString(), tvwLast, QStringLiteral("Hole"), QStringLiteral("시추공 정보"));
        tvwProject.Nodes.Add(QStringLiteral("Hole"), tvwChild, QStringLiteral("CB001Hole"), QStringLiteral("CB001"));
        tvwProject.Nodes(QStringLiteral("Hole")).SetExpanded(true);
        fpSpread->setGeometry(300, 20, 300, 200);
        fpSpread->SetMaxCols(3);
        fpSpread->SetMaxRows(3);
        cmdOther.Click = [this] { log << QStringLiteral("cmdOther_Click"); };
        tvwProject.DblClick = [this] { log << QStringLiteral("tvwProject_DblClick"); };
        fpSpread->Click = [this](long col, long row) { log << QStringLiteral("fpSpread_Click %1 %2").arg(col).arg(row); };
    }

    QStringList log;
    CommandButton cmdSave{*this, "cmdSave"};
    CommandButton cmdOther{*this, "cmdOther"};
    TreeView tvwProject{*this, "tvwProject"};
    grid::SpreadGrid* fpSpread = new grid::SpreadGrid(Client());

    // What a user does while a box waits: a page button, a double click on the tree, a grid click and,
    // when asked, the window's close box.
    void Intrude(bool close)
    {
        QTest::mouseClick(&cmdOther, Qt::LeftButton);
        const auto found = tvwProject.findItems(QStringLiteral("CB001"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseDClick(tvwProject.viewport(), Qt::LeftButton, {}, tvwProject.visualItemRect(found[0]).center());
        QTest::mouseClick(fpSpread->viewport(), Qt::LeftButton, {}, fpSpread->CellRect(2, 2).center());
        if (close)
            Outer().close();
    }
};

class WaitingHandler : public FormsTest {
protected:
    void SetUp() override
    {
        f = &Instance<frmWait>();
        ShowActive(*f);
    }
    frmWait* f = nullptr;
};

// Nothing the user did while the box waited ran, the form the handler goes on with stayed, and the
// close box took effect once the handler had returned.
TEST_F(WaitingHandler, NothingRunsUnderAMessageBoxAndTheClosedWindowGoesAfterwards)
{
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes, 200);
    bool intruded = false;
    f->cmdSave.Click = [this, &intruded] {
        f->log << QStringLiteral("cmdSave_Click");
        QTimer::singleShot(20, [this, &intruded] {
            f->Intrude(true);
            intruded = true;
        });
        const int answer = MsgBox(QStringLiteral("저장하시겠습니까?"), vbYesNo);
        // The handler goes on with its form after the box.
        EXPECT_TRUE(f->IsLoaded());
        f->SetCaption(QStringLiteral("저장됨"));
        f->log << QStringLiteral("answer %1").arg(answer);
    };
    QTest::mouseClick(&f->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(intruded);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("저장하시겠습니까?")});
    EXPECT_EQ(f->log, QStringList({QStringLiteral("cmdSave_Click"), QStringLiteral("answer %1").arg(vbYes)}));
    // The close box takes effect now.
    QTRY_VERIFY_WITH_TIMEOUT(IfLoaded<frmWait>() == nullptr, 5000);
}

// Once the handler has returned, the same actions run their handlers again.
TEST_F(WaitingHandler, AfterTheBoxEveryEventRunsAgain)
{
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter, 30);
    f->cmdSave.Click = [] { MsgBox(QStringLiteral("저장되었습니다.")); };
    QTest::mouseClick(&f->cmdSave, Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("저장되었습니다.")});
    f->log.clear();
    f->Intrude(false);
    EXPECT_TRUE(f->log.contains(QStringLiteral("cmdOther_Click"))) << f->log.join(", ").toStdString();
    EXPECT_TRUE(f->log.contains(QStringLiteral("tvwProject_DblClick"))) << f->log.join(", ").toStdString();
    EXPECT_TRUE(f->log.contains(QStringLiteral("fpSpread_Click 2 2"))) << f->log.join(", ").toStdString();
    f->Outer().close();
    EXPECT_EQ(IfLoaded<frmWait>(), nullptr);
}

// DoEvents inside a handler is a wait as well: the input it takes in runs no handler.
TEST_F(WaitingHandler, DoEventsInAHandlerRunsNoOtherHandler)
{
    f->cmdSave.Click = [this] {
        QTimer::singleShot(0, [this] { f->Intrude(true); });
        for (int i = 0; i < 5; ++i)
            DoEvents();
        EXPECT_TRUE(f->IsLoaded());
        f->log << QStringLiteral("cmdSave_Click ends");
    };
    QTest::mouseClick(&f->cmdSave, Qt::LeftButton);
    EXPECT_EQ(f->log, QStringList{QStringLiteral("cmdSave_Click ends")});
    QTRY_VERIFY_WITH_TIMEOUT(IfLoaded<frmWait>() == nullptr, 5000);
}

}  // namespace
