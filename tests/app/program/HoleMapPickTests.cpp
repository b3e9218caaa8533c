// Placing a borehole on the map as a user does it: the borehole page shown, "지도 선택 입력", the mouse
// over the real map control, a left click, a right click and "저장" in its menu, then the page saved by
// "다음" or left without saving. The status bar follows the pointer all along; the map shows the
// borehole once, where the page shows it while the page is open and where it is stored once it is left.
#include "tests/app/program/ProgramFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmHole.h"
#include "platform/forms/TypedInput.h"
#include "platform/vb/VbRuntime.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <optional>

namespace {

// The colours of the borehole markers on the map: a blue disc, a red one for the current borehole.
constexpr QRgb kHoleBlue = 0x1E50DC;
constexpr QRgb kSelectedRed = 0xDC1E1E;

// The pixels of the control showing a borehole marker.
QList<QPoint> MarkerPixels(QWidget& control)
{
    const QImage shot = control.grab().toImage();
    QList<QPoint> marker;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (const QRgb colour = shot.pixel(x, y) & 0xFFFFFF; colour == kHoleBlue || colour == kSelectedRed)
                marker << QPoint(x, y);
    return marker;
}

class HoleMapPick : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The two boreholes apart: CB001 stored at 200000 / 450000, CB002 at 200300 / 451300.
        ExecOnSite("UPDATE GEO_HEADER SET HOLE_LOCATION_TM_X = 200300, HOLE_LOCATION_TM_Y = 451300 "
                   "WHERE HOLE_CODE = 'P0142CB002'");
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        ShowDataPage("frmHole", QString());
        page = dynamic_cast<frmHole*>(LoadedDataPage("frmHole"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Visible());
        control = qobject_cast<QWidget*>(Main().Vantor2DXGeo.Target());
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        // What the stored row lacks for a save, in Seoul's 중구 under the central origin.
        page->cbLdistrict.SetText("서울특별시");
        page->cbMdistrict.SetText("중구");
        page->cbCoordinate.SetText("중부원점");
        page->txtBoringBy.SetText("김시추");
        page->txtInspectedBy.SetText("이조사");
        page->txtSdate.SetText("2007-05-01");
        page->txtEdate.SetText("2007-05-20");
        page->txtDepth.SetText("25");
        page->txtLayerNum.SetText("5");
        if (page->txtDia.Visible())
            page->txtDia.SetText("100");
        else
            page->cboDia.SetText("NX");
        page->txtMachine.SetText("YBM");
        page->cboMethod.SetText("와이어라인");
        ASSERT_EQ(vb::CDbl(page->txtX.Text()), 200000);
        (*ui)->Clear();
    }

    // "지도 선택 입력" with its instruction answered; the map then shows the district, drawn.
    void StartPick()
    {
        (*ui)->AnswerMsgBox();
        page->cmdHole.SetValue(true);
        ASSERT_EQ((*ui)->Messages().size(), 1u);
        (*ui)->Clear();
        control->grab();
    }

    // The pointer moved over the map to a point of the control, as the window system delivers it (to
    // the window under it, through the frame's window).
    void MoveTo(QPoint at) { QTest::mouseMove(control->window()->windowHandle(), InWindow(at)); }

    // A left click at the point, then a right click there and the menu's item chosen.
    void PickAt(QPoint at, const QString& item = QStringLiteral("저장"))
    {
        QWindow* window = control->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(at));
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == item)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mousePress(window, Qt::RightButton, {}, InWindow(at));
        QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(at));
        QApplication::processEvents();
    }

    QPoint InWindow(QPoint at) const { return control->mapTo(control->window(), at); }
    QPoint Middle() const { return QPoint(control->width() / 2, control->height() / 2); }

    // The position the status bar shows; fails the test when it shows none.
    static QPointF Shown()
    {
        const QString text = Main().StatusText();
        const QRegularExpressionMatch shown =
            QRegularExpression(R"(^ X : ([\d,]+\.\d*) ,  Y : ([\d,]+\.\d*)$)").match(text);
        EXPECT_TRUE(shown.hasMatch()) << text.toStdString();
        return shown.hasMatch() ? QPointF(vb::CDbl(shown.captured(1)), vb::CDbl(shown.captured(2))) : QPointF();
    }

    static QStringList Stored(const QString& hole)
    {
        QStringList rows;
        for (db::Recordset rs = ProjectConnection().Execute(
                 "select HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y from GEO_HEADER where HOLE_CODE = ?", {hole});
             !rs.EOF_(); rs.MoveNext())
            rows << rs.Fields(0).ToString() + "|" + rs.Fields(1).ToString();
        return rows;
    }

    frmHole* page = nullptr;
    QWidget* control = nullptr;
};

// While the borehole is placed, the status bar shows the position under the pointer from the first move
// on, and after the pick as well.
TEST_F(HoleMapPick, TheStatusBarFollowsThePointerWhileTheBoreholeIsPlaced)
{
    ASSERT_NO_FATAL_FAILURE(StartPick());
    // The map shows 중구 (197066 … 202088 × 448359 … 453359): the middle of the control is its middle.
    MoveTo(Middle());
    const QPointF middle = Shown();
    EXPECT_NEAR(middle.x(), 199577, 30);
    EXPECT_NEAR(middle.y(), 450859, 30);
    // 60 pixels right and 40 down: east and south by as many map units per pixel on both axes.
    MoveTo(Middle() + QPoint(60, 40));
    const QPointF moved = Shown();
    const double perPixel = (moved.x() - middle.x()) / 60;
    EXPECT_GT(perPixel, 1);
    EXPECT_NEAR(middle.y() - moved.y(), 40 * perPixel, perPixel);

    PickAt(Middle() + QPoint(60, 40));
    EXPECT_NE(vb::CDbl(page->txtX.Text()), 200000);
    const auto expectUnder = [&](QPoint at) {
        MoveTo(at);
        const QPointF shown = Shown();
        const QPoint off = at - Middle();
        EXPECT_NEAR(shown.x(), middle.x() + off.x() * perPixel, perPixel);
        EXPECT_NEAR(shown.y(), middle.y() - off.y() * perPixel, perPixel);
    };
    expectUnder(Middle() + QPoint(-50, 30));
    expectUnder(Middle() + QPoint(20, -70));
    // Picking again: the same.
    ASSERT_NO_FATAL_FAILURE(StartPick());
    expectUnder(Middle() + QPoint(-30, -20));
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

// A borehole moved by a pick and saved is on the map once, at its new position.
TEST_F(HoleMapPick, AMovedBoreholeIsShownOnceAtItsNewPosition)
{
    ASSERT_NO_FATAL_FAILURE(StartPick());
    // Both boreholes on the map: two markers' worth of pixels.
    const qsizetype both = MarkerPixels(*control).size();
    ASSERT_GT(both, 2 * 30);

    const QPoint at = Middle() + QPoint(20, 30);
    MoveTo(at);
    const QPointF under = Shown();
    PickAt(at);
    // While the page is open the map shows the borehole where the page shows it, once.
    EXPECT_NEAR(MarkerPixels(*control).size(), both, both / 10);

    // "다음": saved at the picked point, as the status bar showed it, and the page goes on.
    page->cmdNext.SetValue(true);
    EXPECT_FALSE(page->Visible());
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_EQ(Stored("P0142CB001"), QStringList{vb::CStr(under.x()) + "|" + vb::CStr(under.y())});
    // The map is centred on the borehole: its marker in the middle, and it and CB002 are all the markers.
    const QList<QPoint> shown = MarkerPixels(*control);
    EXPECT_TRUE(shown.contains(Middle()));
    EXPECT_NEAR(shown.size(), both, both / 10);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

// A pick keeps the decimals of the position the status bar showed under the pointer ("###,###,###.###"):
// the page's boxes show them, and 파일 → 저장 stores them, as the borehole's reference position and as the
// coordinates its boxes show, on the district's view and on one whose coordinates are below a thousand.
TEST_F(HoleMapPick, APickKeepsTheDecimalsShownUnderThePointerIntoTheBoxesAndTheDatabase)
{
    struct Case {
        const char* view;
        std::optional<QRectF> extent;  // the map moved there after "지도 선택 입력"; none: the district
        QPoint offset;                 // from the middle of the map
    };
    const Case cases[] = {
        {"the district, right and down", std::nullopt, QPoint(60, 40)},
        {"the district, left and up", std::nullopt, QPoint(-37, -23)},
        {"below a thousand", QRectF(QPointF(100, 200), QPointF(900, 800)), QPoint(13, -7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ASSERT_NO_FATAL_FAILURE(StartPick());
        if (c.extent) {
            Main().MapInvoke(kMapOnMove, {c.extent->left(), c.extent->right(), c.extent->top(), c.extent->bottom()});
            control->grab();
        }
        const QPoint at = Middle() + c.offset;
        MoveTo(at);
        const QString status = Main().StatusText();
        const QRegularExpressionMatch shown =
            QRegularExpression(R"(^ X : ([\d,]*\.\d*) ,  Y : ([\d,]*\.\d*)$)").match(status);
        ASSERT_TRUE(shown.hasMatch()) << status.toStdString();
        // The point under the pointer lies between whole map units, so that a rounding would show.
        const QString x = shown.captured(1).remove(','), y = shown.captured(2).remove(',');
        ASSERT_FALSE(x.endsWith('.')) << x.toStdString();
        ASSERT_FALSE(y.endsWith('.')) << y.toStdString();
        if (c.extent)
            ASSERT_LT(vb::CDbl(x), 1000);

        PickAt(at);
        EXPECT_EQ(page->txtX.Text(), x);
        EXPECT_EQ(page->txtY.Text(), y);

        (*ui)->Clear();
        Main().FileSave.Action().trigger();
        EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
        EXPECT_EQ(SiteValue("select HOLE_LOCATION_TM_X || '|' || HOLE_LOCATION_TM_Y || '|' || HOLE_OR_TM_X || '|' || "
                            "HOLE_OR_TM_Y from GEO_HEADER where HOLE_CODE = 'P0142CB001'"),
                  x + "|" + y + "|" + x + "|" + y);
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

// A pick whose save is refused shows the pick while the page stays; the page left without saving, the
// map shows the borehole where it is stored again.
TEST_F(HoleMapPick, APickNotSavedLeavesTheStoredPositionOnTheMapOnceThePageIsLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartPick());
    const QList<QPoint> stored = MarkerPixels(*control);
    ASSERT_GT(stored.size(), 2 * 30);

    const QPoint at = Middle() + QPoint(-40, 50);
    PickAt(at);
    QList<QPoint> shown = MarkerPixels(*control);
    EXPECT_TRUE(shown.contains(at));
    EXPECT_NEAR(shown.size(), stored.size(), stored.size() / 10);

    // "다음" with the machine missing: refused, the page stays and so does the pick.
    page->txtMachine.SetText("");
    (*ui)->AnswerMsgBox();
    page->cmdNext.SetValue(true);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"시추장비를 입력하세요!"});
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(MarkerPixels(*control).contains(at));

    // "이전", leaving without saving: the stored position is back on the map, the pick gone.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox().AnswerMsgBox(forms::vbYes);
    page->cmdPrev.SetValue(true);
    EXPECT_FALSE(page->Visible());
    EXPECT_EQ(Stored("P0142CB001"), QStringList{"200000|450000"});
    shown = MarkerPixels(*control);
    EXPECT_FALSE(shown.contains(at));
    EXPECT_EQ(shown, stored);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

QString Question(const QString& caption)
{
    return "[" + caption + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
}

// The same with CB001's header stored complete (김시추 its driller), loaded into the page from the tree,
// the page active for the user's keys and mouse; the boxes answered as a user answers them.
class HoleMapPickLeft : public HoleMapPick {
protected:
    void SetUp() override
    {
        HoleMapPick::SetUp();
        ProjectConnection().Execute(
            "UPDATE GEO_HEADER SET HOLE_ADMINISTRATIVE_DISTRICT = '110002을지로 1가', HOLE_COORDINATE = '3', "
            "HOLE_BORING_BY = '김시추', HOLE_INSPECTED_BY = '이조사', HOLE_DATE_FROM = '2007-05-01', "
            "HOLE_DATE_TO = '2007-05-20', HOLE_DIA = 'NX', HOLE_BORING_METHOD = '와이어라인', "
            "HOLE_BORING_MACHINE = 'YBM', HOLE_TOTAL_DEPTH = 25, HOLE_LAYER_NUM = 5, HOLE_OR_TM_X = 200000, "
            "HOLE_OR_TM_Y = 450000 WHERE HOLE_CODE = 'P0142CB001'");
        forms::SetInputTyped(*page, false);  // what SetUp wrote into the page is let go with the reload
        ASSERT_NO_FATAL_FAILURE(DoubleClickNode("CB001Hole"));
        ASSERT_TRUE(page->Visible());
        ASSERT_EQ(page->txtBoringBy.Text(), "김시추");
        QApplication::setActiveWindow(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        (*ui)->Clear();
    }

    // "지도 선택 입력" clicked with the mouse, its instruction closed in the real box.
    void ClickPickButton()
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickOk);
        QTest::mouseClick(&page->cmdHole, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(boxes.Texts().size(), 1);
        control->grab();
    }

    // A left click at the point, a right click there and "저장" in the menu when the map shows one; true
    // when it did (the map was waiting for the position).
    bool ClickAndSaveIfAsked(QPoint at)
    {
        QWindow* window = control->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(at));
        bool menuShown = false;
        QTimer::singleShot(0, [&menuShown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuShown = true;
                for (QAction* action : menu->actions())
                    if (action->text() == "저장")
                        menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        QTest::mousePress(window, Qt::RightButton, {}, InWindow(at));
        QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(at));
        QApplication::processEvents();
        return menuShown;
    }

    // The node double-clicked, the question about the page's input answered in the real box.
    QStringList LeaveByTree(const QString& node, RealMessageBoxes::Answer answer)
    {
        RealMessageBoxes boxes(answer);
        DoubleClickNode(node);
        return boxes.Texts();
    }
};

// Input let go (저장 안 함) while the map waits for the borehole's position: the map no longer waits, as the
// borehole's stored position is put back on it, and nothing reaches the page; the text let go is never
// stored, whatever the user answers when the page opens again.
TEST_F(HoleMapPickLeft, APickAfterInputLetGoNeverStoresTheTextLetGo)
{
    page->txtBoringBy.SetFocus();
    PressKey(page->txtBoringBy, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(page->txtBoringBy, "LETGO");
    ASSERT_EQ(page->txtBoringBy.Text(), "LETGO");
    ASSERT_NO_FATAL_FAILURE(ClickPickButton());
    EXPECT_EQ(LeaveByTree("Project", RealMessageBoxes::Answer::ClickNo), QStringList{Question(page->Caption())});
    ASSERT_FALSE(page->Visible());

    ClickAndSaveIfAsked(Middle() + QPoint(30, -20));
    EXPECT_FALSE(forms::InputTyped(*page));

    LeaveByTree("CB001Hole", RealMessageBoxes::Answer::ClickYes);  // 저장, should anything ask
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(SiteValue("select HOLE_BORING_BY from GEO_HEADER where HOLE_CODE = 'P0142CB001'"), "김시추");
    EXPECT_EQ(Stored("P0142CB001"), QStringList{"200000|450000"});
    EXPECT_EQ(page->txtBoringBy.Text(), "김시추");
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

// A pick left with 저장 안 함: the map shows the borehole where it is stored again, not where the pick put it.
TEST_F(HoleMapPickLeft, APickLetGoLeavesTheStoredPositionOnTheMap)
{
    ASSERT_NO_FATAL_FAILURE(ClickPickButton());
    const QList<QPoint> stored = MarkerPixels(*control);
    ASSERT_GT(stored.size(), 2 * 30);
    const QPoint at = Middle() + QPoint(-40, 50);
    PickAt(at);
    ASSERT_TRUE(MarkerPixels(*control).contains(at));

    EXPECT_EQ(LeaveByTree("Project", RealMessageBoxes::Answer::ClickNo), QStringList{Question(page->Caption())});
    EXPECT_FALSE(page->Visible());
    EXPECT_EQ(Stored("P0142CB001"), QStringList{"200000|450000"});
    const QList<QPoint> shown = MarkerPixels(*control);
    EXPECT_FALSE(shown.contains(at));
    EXPECT_EQ(shown, stored);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

// The page closed with its window's close button while the map waits for the position: the map no longer
// waits. A left click and a right click there store nothing, tell nothing and paint no marker.
TEST_F(HoleMapPickLeft, ClosingThePageEndsThePick)
{
    ASSERT_NO_FATAL_FAILURE(ClickPickButton());
    const QList<QPoint> stored = MarkerPixels(*control);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickOk);
    page->Outer().close();
    QApplication::processEvents();
    ASSERT_EQ(LoadedDataPage("frmHole"), nullptr);
    page = nullptr;

    EXPECT_FALSE(ClickAndSaveIfAsked(Middle() + QPoint(-40, 50)));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" / ").toStdString();
    EXPECT_EQ(Stored("P0142CB001"), QStringList{"200000|450000"});
    EXPECT_EQ(MarkerPixels(*control), stored);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

}  // namespace
