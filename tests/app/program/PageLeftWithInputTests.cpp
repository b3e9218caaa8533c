// A data page that holds input the user gave it and did not save is never hidden or loaded anew without
// a question: the tree's double click asks first, as closing the project does (저장 / 저장 안 함 / 취소),
// whatever the input came by: keys in a box, keys in a grid cell, a position picked on the map, a
// picture picked (on a page of one picture, and for a test's column), a colour put together in the
// colour composer, a test unticked. 저장 saves the page as 파일 → 저장 does and the tree goes on; 저장 안 함
// goes on without saving; 취소 leaves the page shown with its input.

#include "tests/app/program/ProgramFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmHole.h"
#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSelectClass.h"
#include "app/entry/frmTopo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockUniaxial.h"
#include "app/metadata/Mainmeta.h"
#include "app/pagekit/Calendar.h"
#include "app/pagekit/ColorTable.h"
#include "platform/db/Connection.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <functional>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QString Question(const QString& caption)
{
    return "[" + caption + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
}

enum class Reply { Save, DontSave, Cancel };

const char* ReplyName(Reply reply)
{
    return reply == Reply::Save ? "저장" : reply == Reply::DontSave ? "저장 안 함" : "취소";
}

// The button of the real box the user clicks for a reply.
RealMessageBoxes::Answer Click(Reply reply)
{
    return reply == Reply::Save       ? RealMessageBoxes::Answer::ClickYes
           : reply == Reply::DontSave ? RealMessageBoxes::Answer::ClickNo
                                      : RealMessageBoxes::Answer::ClickCancel;
}

// What the real boxes told while `act` ran, each answered with the button of `reply`.
QStringList ToldWhile(Reply reply, const std::function<void()>& act)
{
    RealMessageBoxes boxes(Click(reply));
    act();
    return boxes.Texts();
}

class PageLeftWithInput : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        // CB001's header complete, so that the borehole page saves it: in Seoul's 중구, central origin.
        ExecOnSite("UPDATE GEO_HEADER SET HOLE_ADMINISTRATIVE_DISTRICT = '110002을지로 1가', HOLE_COORDINATE = '3', "
                   "HOLE_BORING_BY = '김시추', HOLE_INSPECTED_BY = '이조사', HOLE_DATE_FROM = '2007-05-01', "
                   "HOLE_DATE_TO = '2007-05-20', HOLE_DIA = 'NX', HOLE_BORING_METHOD = '와이어라인', "
                   "HOLE_BORING_MACHINE = 'YBM', HOLE_OR_TM_X = 200000, HOLE_OR_TM_Y = 450000 "
                   "WHERE HOLE_CODE = 'P0142CB001'");
        // CB001's point-load tests under one sample code the page lists (hole, "O", number).
        ExecOnSite("UPDATE GEO_ROCK_POINTLOAD SET ROCK_POINT_CODE = 'P0142CB001O01' WHERE HOLE_CODE = 'P0142CB001'");
        // Likewise its uniaxial tests (hole, "N", number).
        ExecOnSite("UPDATE GEO_ROCK_UNIAXIAL SET RUNI_CODE = 'P0142CB001N01' WHERE HOLE_CODE = 'P0142CB001'");
        picture = work + "/core.jpg";
        QImage core(32, 24, QImage::Format_RGB32);
        core.fill(Qt::darkYellow);
        ASSERT_TRUE(core.save(picture, "JPG"));
        stored = Snapshot();
    }

    // One way the user's input reaches a page: the node that opens the page, the input given there,
    // and what the database holds of it.
    struct Route {
        QString name;
        QString node;
        std::function<void(forms::Form&)> give;
        QString query;
    };

    std::vector<Route> Routes()
    {
        return {
            {"a box typed into (지형지질정보, 비고)", "Topology",
             [](forms::Form& form) {
                 auto& page = dynamic_cast<frmTopo&>(form);
                 page.txtRemark.SetFocus();
                 TypeKeys(page.txtRemark, "outcrop at 3 m");
             },
             "SELECT TGEO_REMARK FROM GEO_TOPO_GEOLOGY"},
            {"a grid cell typed into (기본현장시험정보, 표준관입시험 타격횟수)", "CB001Lab",
             [](forms::Form& form) {
                 auto& page = dynamic_cast<frmLabInfo&>(form);
                 page.SSTab.SetTab(0);
                 grid::SpreadGrid& grid = page.TestGrid(0);
                 ASSERT_GE(grid.MaxRows(), 1);
                 ClickCell(grid, 2, 1);
                 TypeKeys(grid, "45");
                 PressKey(grid, Qt::Key_Return);
                 ASSERT_EQ(GetCellText(grid, 2, 1), "45");
             },
             "SELECT group_concat(SPT_N) FROM GEO_SPT WHERE HOLE_CODE = 'P0142CB001'"},
            {"a colour put together in the colour composer (지층 정보, 지층색)", "CB001Layer",
             [this](forms::Form& form) {
                 auto& page = dynamic_cast<frmLayerInfo&>(form);
                 ASSERT_NO_FATAL_FAILURE(ComposeColour(page));
             },
             "SELECT LAYER_SOIL_COLOR FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"},
            {"a position picked on the map (시추공 정보)", "CB001Hole",
             [this](forms::Form& form) { ASSERT_NO_FATAL_FAILURE(PickOnMap(dynamic_cast<frmHole&>(form))); },
             "SELECT HOLE_LOCATION_TM_X || '|' || HOLE_LOCATION_TM_Y FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'"},
            {"a picture picked (점하중)", "CB001RockPointLoad",
             [this](forms::Form& form) { ASSERT_NO_FATAL_FAILURE(PickPicture(dynamic_cast<frmLoadPoint&>(form))); },
             "SELECT group_concat(GRAPH_IMAGE) FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE LIKE 'P0142CB001%'"},
            {"a picture picked for a test's column (일축압축, 그림 1)", "CB001Rockuniaxial",
             [this](forms::Form& form) {
                 auto& page = dynamic_cast<frmRockUniaxial&>(form);
                 ASSERT_GE(page.fpSpread.MaxCols(), 1);
                 ClickCell(page.fpSpread, 1, 1);
                 ASSERT_NO_FATAL_FAILURE(PickPicture(page));
             },
             "SELECT group_concat(GRAPH_IMAGE1) FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE LIKE 'P0142CB001%'"},
            {"a basic measurement unticked (시험항목 선택)", "CB001Class",
             [](forms::Form& form) {
                 auto& page = dynamic_cast<frmSelectClass&>(form);
                 // The first of the six basic measurements ticked for CB001, unticked with a click on its box.
                 int k = 0;
                 while (k < 6 && page.Box(k).Value() != forms::vbChecked)
                     ++k;
                 ASSERT_LT(k, 6) << "no basic measurement is ticked for CB001";
                 forms::CheckBox& box = page.Box(k);
                 QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
                 ASSERT_EQ(page.Box(k).Value(), forms::vbUnchecked);
             },
             SelectionQuery()},
        };
    }

    // CB001's eighteen test flags as the site holds them.
    static QString SelectionQuery()
    {
        QStringList flags;
        for (const char* column : frmSelectClass::FlagColumns())
            flags << QStringLiteral("ifnull(%1, '-')").arg(QString::fromLatin1(column));
        return "SELECT " + flags.join(" || ',' || ") + " FROM GEO_SELECTCLASS_INFO WHERE HOLE_CODE = 'P0142CB001'";
    }

    // Every value the routes reach, as the site holds it now.
    QStringList Snapshot()
    {
        QStringList values;
        for (const Route& route : Routes())
            values << SiteValue(route.query);
        return values;
    }

    QString Stored(const Route& route) { return SiteValue(route.query); }

    // The page the node opens, shown and active, with nothing given yet.
    forms::Form* OpenFromTree(const QString& key)
    {
        forms::Form* form = OpenPageFromTree(key);
        if (form)
            EXPECT_FALSE(forms::InputTyped(*form)) << form->Name().toStdString();
        return form;
    }

    // The colour button of the first layer clicked, 암 ticked and 청 chosen, 입력.
    static void ComposeColour(frmLayerInfo& page)
    {
        QTest::mouseClick(page.fpSpread.viewport(), Qt::LeftButton, {}, page.fpSpread.CellRect(6, 1).center());
        QApplication::processEvents();
        ColorTable* composer = forms::IfLoaded<ColorTable>();
        ASSERT_TRUE(composer && composer->Visible());
        QTest::mouseClick(&composer->Check1(0), Qt::LeftButton);
        QTest::mouseClick(&composer->Option1(5), Qt::LeftButton);
        const QString colour = composer->txtLayerColor.Text();
        ASSERT_TRUE(colour.contains("청")) << colour.toStdString();
        QTest::mouseClick(&composer->cmdInput, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(GetCellText(page.fpSpread, 5, 1), colour);
    }

    // "지도 선택 입력", a left click beside the middle of the map, a right click there and "저장".
    void PickOnMap(frmHole& page)
    {
        ASSERT_FALSE(forms::InputTyped(page));
        StartPickOnMap(page);
        ASSERT_NO_FATAL_FAILURE(PlaceOnMap());
    }

    // "지도 선택 입력" on the borehole page: the map waits for the position.
    void StartPickOnMap(frmHole& page)
    {
        (*ui)->AnswerMsgBox();
        page.cmdHole.SetValue(true);
        (*ui)->Clear();
    }

    // A left click beside the middle of the map, a right click there and "저장".
    void PlaceOnMap()
    {
        auto* control = qobject_cast<QWidget*>(Main().Vantor2DXGeo.Target());
        ASSERT_NE(control, nullptr);
        control->grab();
        QWindow* window = control->window()->windowHandle();
        const QPoint at = control->mapTo(control->window(), QPoint(control->width() / 2 + 40, control->height() / 2 - 30));
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == "저장")
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mousePress(window, Qt::RightButton, {}, at);
        QTest::mouseRelease(window, Qt::RightButton, {}, at);
        QApplication::processEvents();
    }

    // The page's (first) picture button, the picture chosen in the real file dialog.
    void PickPicture(RockTestForm& page)
    {
        ASSERT_FALSE(page.cmbSampleNum.Text().isEmpty());
        // The sample's one test, put in by the program (nothing typed), so that a save has a row to write.
        if (page.fpSpread.MaxCols() == 0) {
            page.txtTestNum.SetText("1");
            SetCellText(page.fpSpread, 1, 1, "1.5");
            SetCellText(page.fpSpread, 1, 2, "2.5");
        }
        ASSERT_FALSE(forms::InputTyped(page));
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickOk);
        boxes.AnswerFileDialogs(picture);
        QTest::mouseClick(&page.cmdPicture(0), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" / ").toStdString();
        ASSERT_EQ(boxes.FileDialogFilters().size(), 1u);
        ASSERT_FALSE(page.txtImageName(0).Text().isEmpty());
    }

    QString picture;
    QStringList stored;
};

// Each route of input, then a double click on 프로젝트 정보 in the tree, answered in the real box.
TEST_F(PageLeftWithInput, TheTreeAsksBeforeItHidesAPageWithInputNotSaved)
{
    const std::vector<Route> routes = Routes();
    for (std::size_t r = 0; r < routes.size(); ++r) {
        const Route& route = routes[r];
        for (const Reply reply : {Reply::Cancel, Reply::DontSave, Reply::Save}) {
            SCOPED_TRACE((route.name + ", " + ReplyName(reply)).toStdString());
            Main().CloseProject();
            ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
            forms::Form* page = OpenFromTree(route.node);
            ASSERT_NE(page, nullptr);
            ASSERT_NO_FATAL_FAILURE(route.give(*page));
            ASSERT_TRUE(page->Visible());
            ASSERT_EQ(Stored(route), stored[r]);
            escaped.clear();

            QStringList told;
            ASSERT_NO_FATAL_FAILURE(told = ToldWhile(reply, [] { DoubleClickNode("Project"); }));

            EXPECT_EQ(told, QStringList{Question(page->Caption())});
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            forms::Form* project = LoadedDataPage("frmProject");
            if (reply == Reply::Cancel) {
                EXPECT_TRUE(page->Visible());
                EXPECT_TRUE(forms::InputTyped(*page));
                // The user stays on the page with the input: it is in front and holds the keyboard.
                QTest::qWait(50);
                EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()))
                    << "the keys go to " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
                EXPECT_FALSE(project && project->Visible());
                EXPECT_EQ(Stored(route), stored[r]);
            } else {
                EXPECT_FALSE(page->Visible());
                EXPECT_TRUE(project && project->Visible());
                if (reply == Reply::Save)
                    EXPECT_NE(Stored(route), stored[r]);
                else
                    EXPECT_EQ(Stored(route), stored[r]);
            }
            // Nothing else of the site changed.
            QStringList now = Snapshot();
            QStringList before = stored;
            now.removeAt(static_cast<qsizetype>(r));
            before.removeAt(static_cast<qsizetype>(r));
            EXPECT_EQ(now, before);
            // What 저장 stored is the site's from here on.
            stored = Snapshot();
        }
    }
}

// 저장 answered while the database refuses the save: the failure is told, the page stays shown with its
// input and the page of the node does not open.
TEST_F(PageLeftWithInput, ASaveThatFailsKeepsThePage)
{
    const Route route = Routes().front();
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(route.node);
    ASSERT_NE(page, nullptr);
    route.give(*page);
    gConn->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.GEO_TOPO_GEOLOGY "
                                  "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    gConn->Execute(QStringLiteral("CREATE TEMP TRIGGER refuseNew BEFORE INSERT ON main.GEO_TOPO_GEOLOGY "
                                  "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    QStringList told;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
        ASSERT_NO_FATAL_FAILURE(DoubleClickNode("Project"));
        told = boxes.Texts();
    }
    ASSERT_GE(told.size(), 2) << told.join(" / ").toStdString();
    EXPECT_EQ(told.front(), Question(page->Caption()));
    EXPECT_TRUE(told.back().contains("disk refused")) << told.join(" / ").toStdString();
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(forms::InputTyped(*page));
    EXPECT_EQ(dynamic_cast<frmTopo*>(page)->txtRemark.Text(), "outcrop at 3 m");
    forms::Form* project = LoadedDataPage("frmProject");
    EXPECT_FALSE(project && project->Visible());
    EXPECT_EQ(Stored(route), stored.front());
}

// What a page's own close is checked with: the node that opens the page, the value typed into it, and
// the stored value it changes.
struct ClosedPageCase {
    const char* name;
    const char* node;
    const char* typed;
    std::function<void(forms::Form&, const QString&)> give;
    const char* query;
};

const ClosedPageCase kClosedPages[] = {
    {"기본현장시험정보, 표준관입시험 타격횟수 12 → 77", "CB001Lab", "77",
     [](forms::Form& form, const QString& typed) {
         auto& page = dynamic_cast<frmLabInfo&>(form);
         page.SSTab.SetTab(0);
         grid::SpreadGrid& grid = page.TestGrid(0);
         ASSERT_GE(grid.MaxRows(), 1);
         ASSERT_EQ(GetCellText(grid, 2, 1), "12");
         ClickCell(grid, 2, 1);
         TypeKeys(grid, typed);
         PressKey(grid, Qt::Key_Return);
         ASSERT_EQ(GetCellText(grid, 2, 1), typed);
     },
     "SELECT group_concat(SPT_N) FROM GEO_SPT WHERE HOLE_CODE = 'P0142CB001'"},
    {"지형지질정보, 비고", "Topology", "outcrop at 3 m",
     [](forms::Form& form, const QString& typed) {
         auto& page = dynamic_cast<frmTopo&>(form);
         page.txtRemark.SetFocus();
         TypeKeys(page.txtRemark, typed);
     },
     "SELECT TGEO_REMARK FROM GEO_TOPO_GEOLOGY"},
};

// How the user closes a page's own window: its close button (the close event the window system sends)
// or Alt+F4 in it.
struct WindowClose {
    const char* name;
    std::function<void(forms::Form&)> close;
};

const WindowClose kWindowCloses[] = {
    {"its close button", [](forms::Form& page) { page.Outer().close(); }},
    {"Alt+F4",
     [](forms::Form& page) {
         QWidget* focused = QApplication::focusWidget();
         QTest::keyClick(focused && page.Outer().isAncestorOf(focused) ? focused : &page.Outer(), Qt::Key_F4,
                         Qt::AltModifier);
     }},
};

// A page's own window closed with typed input, the real box answered: 저장 stores the input and the page
// goes, 저장 안 함 lets both go, 취소 keeps the page loaded and shown with its input.
TEST_F(PageLeftWithInput, APagesOwnCloseAsksAboutItsInput)
{
    ExecOnSite("UPDATE GEO_SPT SET SPT_N = 12 WHERE HOLE_CODE = 'P0142CB001'");
    for (const ClosedPageCase& shown : kClosedPages) {
        const QString before = SiteValue(shown.query);
        ASSERT_FALSE(before.contains(shown.typed));
        for (const WindowClose& way : kWindowCloses) {
            for (const Reply reply : {Reply::Save, Reply::DontSave, Reply::Cancel}) {
                SCOPED_TRACE(std::string(shown.name) + ", " + way.name + ", " + ReplyName(reply));
                ExecOnSite("UPDATE GEO_SPT SET SPT_N = 12 WHERE HOLE_CODE = 'P0142CB001'");
                ExecOnSite("UPDATE GEO_TOPO_GEOLOGY SET TGEO_REMARK = ''");
                Main().CloseProject();
                ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
                forms::Form* page = OpenFromTree(shown.node);
                ASSERT_NE(page, nullptr);
                const QString name = page->Name();
                const QString caption = page->Caption();
                ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
                escaped.clear();

                const QStringList told = ToldWhile(reply, [&] {
                    way.close(*page);
                    QApplication::processEvents();
                });

                EXPECT_EQ(told, QStringList{Question(caption)});
                EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
                const QString stored = SiteValue(shown.query);
                EXPECT_EQ(stored.contains(shown.typed), reply == Reply::Save) << stored.toStdString();
                forms::Form* loaded = LoadedDataPage(name);
                if (reply == Reply::Cancel) {
                    ASSERT_EQ(loaded, page);
                    EXPECT_TRUE(page->Visible());
                    EXPECT_TRUE(forms::InputTyped(*page));
                } else {
                    EXPECT_EQ(loaded, nullptr);
                }
            }
        }
    }
}

// The layers as 지층 정보 shows them: every depth, row by row.
QStringList ShownDepths(frmLayerInfo& page)
{
    QStringList depths;
    for (long r = 1; r <= page.fpSpread.MaxRows(); ++r)
        depths << GetCellText(page.fpSpread, 1, r) + "-" + GetCellText(page.fpSpread, 2, r);
    return depths;
}

// 지층 정보 with the third layer's top stored apart from the second layer's bottom (7.527 under 7.5). The
// second bottom typed over with too many digits: the real box refuses it as the cell is left and the
// bottom is given back, and the third top, which followed the typing, shows again what it showed. The page's own close (its close button, Alt+F4) or the frame's then asks only about input the
// user gave besides: with none, the page goes with no question and loses nothing it showed (opened again
// it shows the same layers); with a description typed before, the question comes, and 취소 keeps the page
// with the description and the layers as they were.
TEST_F(PageLeftWithInput, ARefusedBottomLeavesTheLayersAsTheyWereForEveryClose)
{
    const QString layersQuery =
        "SELECT group_concat(LAYER_DEPTH_FROM || '-' || LAYER_DEPTH_TO, ' ') FROM (SELECT * FROM GEO_LAYER_INFO "
        "WHERE HOLE_CODE = 'P0142CB001' ORDER BY LAYER_CODE)";
    std::vector<WindowClose> closes(std::begin(kWindowCloses), std::end(kWindowCloses));
    closes.push_back({"closing the frame", [this](forms::Form&) { frame->close(); }});
    for (const bool described : {false, true}) {
        for (const WindowClose& way : closes) {
            SCOPED_TRACE(std::string(way.name) + (described ? ", a description typed before" : ", nothing typed before"));
            if (!frame->isVisible()) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                frame->show();
                Main().Show();
            }
            ended = 0;
            Main().CloseProject();
            ExecOnSite("UPDATE GEO_LAYER_INFO SET LAYER_DEPTH_FROM = 0, LAYER_DEPTH_TO = 3, LAYER_DESC = '모래' "
                       "WHERE LAYER_CODE = 'P0142CB001L01'");
            ExecOnSite("UPDATE GEO_LAYER_INFO SET LAYER_DEPTH_FROM = 3, LAYER_DEPTH_TO = 7.5 WHERE LAYER_CODE = 'P0142CB001L02'");
            ExecOnSite("UPDATE GEO_LAYER_INFO SET LAYER_DEPTH_FROM = 7.527, LAYER_DEPTH_TO = 12.25 "
                       "WHERE LAYER_CODE = 'P0142CB001L03'");
            const QString stored = SiteValue(layersQuery);
            ASSERT_EQ(stored, "0.0-3.0 3.0-7.5 7.527-12.25");
            ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
            auto* page = dynamic_cast<frmLayerInfo*>(OpenFromTree("CB001Layer"));
            ASSERT_NE(page, nullptr);
            const QStringList loaded = ShownDepths(*page);
            ASSERT_EQ(loaded, QStringList({"0-3", "3-7.5", "7.527-12.25"}));
            if (described) {
                ClickCell(page->fpSpread, 7, 1);
                ASSERT_EQ(QApplication::focusWidget(), &page->txtDesc);
                PressKey(page->txtDesc, Qt::Key_End);
                TypeKeys(page->txtDesc, " 섞임");
                ASSERT_EQ(GetCellText(page->fpSpread, 7, 1), "모래 섞임");
            }
            grid::SpreadGrid& grid = page->fpSpread;
            QStringList refused;
            {
                RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickOk);
                ClickCell(grid, 2, 2);
                TypeKeys(grid, "27365");
                PressKey(grid, Qt::Key_Return);
                refused = boxes.Texts();
            }
            EXPECT_EQ(refused, QStringList{"입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 "});
            EXPECT_EQ(ShownDepths(*page), loaded);
            EXPECT_EQ(forms::InputTyped(*page), described);
            escaped.clear();

            const QStringList told = ToldWhile(Reply::Cancel, [&] {
                way.close(*page);
                QApplication::processEvents();
            });

            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            EXPECT_EQ(SiteValue(layersQuery), stored);
            if (described) {
                EXPECT_EQ(told, QStringList{Question(page->Caption())});
                ASSERT_EQ(LoadedDataPage("frmLayerInfo"), page);
                EXPECT_TRUE(page->Visible());
                EXPECT_TRUE(forms::InputTyped(*page));
                EXPECT_EQ(GetCellText(page->fpSpread, 7, 1), "모래 섞임");
                EXPECT_EQ(ShownDepths(*page), loaded);
                EXPECT_EQ(ended, 0);
                continue;
            }
            EXPECT_EQ(told, QStringList());
            if (way.name == std::string("closing the frame")) {
                EXPECT_EQ(ended, 1);
                continue;
            }
            EXPECT_EQ(LoadedDataPage("frmLayerInfo"), nullptr);
            page = dynamic_cast<frmLayerInfo*>(OpenFromTree("CB001Layer"));
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(ShownDepths(*page), loaded);
        }
    }
}

// Input typed on a page, then 입력 → Borvane 데이터 관리시스템: the page goes aside with the main window.
// The end of the program from the metadata editor (its 파일 → 종료), the frame's 종료 or its close asks about it,
// naming the page: 저장 stores it and the program ends, 저장 안 함 ends it without, 취소 keeps the page
// and what was typed, shown again with the main window.
TEST_F(PageLeftWithInput, APageSetAsideForTheEditorIsAskedAboutAtTheEnd)
{
    const ClosedPageCase& shown = kClosedPages[1];
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"the editor's 파일/종료", [] { forms::Instance<Mainmeta>().Exit.Action().trigger(); }},
        {"the frame's 파일/종료", [this] { frame->exitItem()->trigger(); }},
        {"closing the frame", [this] { frame->close(); }},
    };
    for (const auto& [endName, endShown] : ends) {
        // (a named reference: clang before 16 cannot capture a structured binding in a lambda)
        const std::function<void()>& end = endShown;
        for (const Reply reply : {Reply::Save, Reply::DontSave, Reply::Cancel}) {
            SCOPED_TRACE(std::string(endName) + ", " + ReplyName(reply));
            if (!frame->isVisible()) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                frame->show();
            }
            if (auto* editor = forms::IfLoaded<Mainmeta>())
                editor->Hide();
            Main().Show();
            ended = 0;
            ExecOnSite("UPDATE GEO_TOPO_GEOLOGY SET TGEO_REMARK = ''");
            Main().CloseProject();
            ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
            forms::Form* page = OpenFromTree(shown.node);
            ASSERT_NE(page, nullptr);
            const QString caption = page->Caption();
            ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
            Main().child(2).Action().trigger();
            QApplication::processEvents();
            ASSERT_TRUE(forms::Instance<Mainmeta>().Visible());
            ASSERT_FALSE(page->Visible());
            escaped.clear();

            const QStringList told = ToldWhile(reply, [&] {
                end();
                QApplication::processEvents();
            });

            EXPECT_EQ(told, QStringList{Question(caption)});
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            // (the editor's end, as the frame unloads it, ends the program too)
            EXPECT_EQ(ended > 0, reply != Reply::Cancel);
            EXPECT_EQ(SiteValue(shown.query) == shown.typed, reply == Reply::Save);
            if (reply == Reply::Cancel) {
                ASSERT_EQ(LoadedDataPage("frmTopo"), page);
                EXPECT_TRUE(forms::InputTyped(*page));
                forms::Instance<Mainmeta>().child(1).Action().trigger();
                QApplication::processEvents();
                EXPECT_TRUE(page->Visible());
                EXPECT_EQ(dynamic_cast<frmTopo*>(page)->txtRemark.Text(), shown.typed);
            }
        }
    }
}

// 지도 선택 입력 on 시추공 정보, the page left for 프로젝트 정보, then the position picked on the map: it goes
// into the hidden page. Opening 시추공 정보 again from the tree asks about it: 저장 stores the position,
// 저장 안 함 opens the page as stored, 취소 keeps the pick on the page, which stays where it was.
TEST_F(PageLeftWithInput, APositionPickedIntoTheHiddenBoreholePageIsAskedAbout)
{
    const QString query =
        "SELECT HOLE_LOCATION_TM_X || '|' || HOLE_LOCATION_TM_Y FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'";
    for (const Reply reply : {Reply::Cancel, Reply::DontSave, Reply::Save}) {
        SCOPED_TRACE(ReplyName(reply));
        const QString before = SiteValue(query);
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        auto* hole = dynamic_cast<frmHole*>(OpenFromTree("CB001Hole"));
        ASSERT_NE(hole, nullptr);
        StartPickOnMap(*hole);
        ASSERT_NO_FATAL_FAILURE(DoubleClickNode("Project"));
        ASSERT_FALSE(hole->Visible());
        ASSERT_TRUE((*ui)->Messages().empty());
        ASSERT_NO_FATAL_FAILURE(PlaceOnMap());
        ASSERT_TRUE(forms::InputTyped(*hole));
        ASSERT_FALSE(hole->Visible());
        escaped.clear();

        QStringList told;
        ASSERT_NO_FATAL_FAILURE(told = ToldWhile(reply, [] { DoubleClickNode("CB001Hole"); }));

        EXPECT_EQ(told, QStringList{Question(hole->Caption())});
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        ASSERT_EQ(LoadedDataPage("frmHole"), hole);
        EXPECT_EQ(SiteValue(query) != before, reply == Reply::Save);
        EXPECT_EQ(hole->Visible(), reply != Reply::Cancel);
        EXPECT_EQ(forms::InputTyped(*hole), reply == Reply::Cancel);
    }
}

// 저장 후 압축 in the metadata editor while a page set aside holds typed input: the question comes first;
// 취소 packs nothing, 저장 stores the input before the project is packed.
TEST_F(PageLeftWithInput, SaveAndPackAsksAboutThePagesFirst)
{
    const ClosedPageCase& shown = kClosedPages[1];
    for (const Reply reply : {Reply::Cancel, Reply::Save}) {
        SCOPED_TRACE(ReplyName(reply));
        if (auto* editor = forms::IfLoaded<Mainmeta>())
            editor->Hide();
        Main().Show();
        ExecOnSite("UPDATE GEO_TOPO_GEOLOGY SET TGEO_REMARK = ''");
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenFromTree(shown.node);
        ASSERT_NE(page, nullptr);
        const QString caption = page->Caption();
        ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
        Main().child(2).Action().trigger();
        QApplication::processEvents();
        Mainmeta& editor = forms::Instance<Mainmeta>();
        ASSERT_TRUE(editor.Visible());

        const QStringList told = ToldWhile(reply, [&] {
            QTest::mouseClick(editor.Toolbar.widgetForAction(&editor.Toolbar.Buttons(4).Action()), Qt::LeftButton);
            QApplication::processEvents();
        });

        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.front(), Question(caption));
        EXPECT_EQ(SiteValue(shown.query) == shown.typed, reply == Reply::Save);
        if (reply == Reply::Cancel) {
            EXPECT_EQ(told.size(), 1);
        }
        EXPECT_EQ(forms::InputTyped(*page), reply == Reply::Cancel);
    }
}

// 지형지질정보's 비고 typed and saved by the page's own 다음 or 이전: the project closed afterwards asks
// nothing, the page having left with its input stored.
TEST_F(PageLeftWithInput, APageSavedByItsOwnButtonIsNotAskedAboutAgain)
{
    const ClosedPageCase& shown = kClosedPages[1];
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "다음" : "이전");
        ExecOnSite("UPDATE GEO_TOPO_GEOLOGY SET TGEO_REMARK = ''");
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        auto* page = dynamic_cast<frmTopo*>(OpenFromTree(shown.node));
        ASSERT_NE(page, nullptr);
        ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
        (*ui)->Clear();
        QTest::mouseClick(next ? &page->cmdNext : &page->cmdPrev, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(page->Visible());
        ASSERT_EQ(SiteValue(shown.query), shown.typed);

        Main().FileExit.Action().trigger();

        EXPECT_FALSE(IsDBConnected());
        EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    }
}

// A page hidden with typed input (the tree's own hide), then 프로젝트 닫기 answered 저장 while the database
// refuses the save: the failure is told, the project stays open and the page is shown again with its
// input, so that the user sees what was not saved.
TEST_F(PageLeftWithInput, AHiddenPageWhoseSaveFailsIsShownAgain)
{
    const ClosedPageCase& shown = kClosedPages[1];
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmTopo*>(OpenFromTree(shown.node));
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
    HideDataForms();
    ASSERT_FALSE(page->Visible());
    gConn->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.GEO_TOPO_GEOLOGY "
                                  "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    QStringList told;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
        Main().FileExit.Action().trigger();
        QApplication::processEvents();
        told = boxes.Texts();
    }
    ASSERT_GE(told.size(), 2) << told.join(" / ").toStdString();
    EXPECT_EQ(told.front(), Question(page->Caption()));
    EXPECT_TRUE(told.back().contains("disk refused")) << told.join(" / ").toStdString();
    EXPECT_TRUE(IsDBConnected());
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(forms::InputTyped(*page));
    EXPECT_EQ(page->txtRemark.Text(), shown.typed);
}

// While the question is open, the page it names is unloaded from elsewhere (a close the window system
// delivers meanwhile): no second question comes, and the page stays for the open question to settle.
TEST_F(PageLeftWithInput, APageIsNotAskedAboutTwiceForOneCommand)
{
    const ClosedPageCase& shown = kClosedPages[1];
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(shown.node);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
    (*ui)->Clear();
    bool unloadedMeanwhile = true;
    (*ui)->AnswerMsgBox(forms::vbCancel).Then([&](const ScriptedInteraction::Entry&) {
        unloadedMeanwhile = forms::Unload(*page);
    });

    Main().FileExit.Action().trigger();

    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{Question(page->Caption())});
    EXPECT_TRUE((*ui)->AllAnswered());
    EXPECT_FALSE(unloadedMeanwhile);
    EXPECT_TRUE(IsDBConnected());
    EXPECT_EQ(LoadedDataPage("frmTopo"), page);
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(forms::InputTyped(*page));
}

// 열기 whose file dialog is cancelled stops before it asks: the typed 비고 stays on the page, unasked.
// 열기 of the site itself answered 저장 안 함 lets it go: the project opens again with what is stored, and
// nothing is asked about it again.
TEST_F(PageLeftWithInput, APageLetGoByACommandThatThenStopsShowsWhatIsStored)
{
    const ClosedPageCase& shown = kClosedPages[1];
    ExecOnSite("UPDATE GEO_TOPO_GEOLOGY SET TGEO_REMARK = 'stored'");
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmTopo*>(OpenFromTree(shown.node));
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(shown.give(*page, shown.typed));
    (*ui)->Clear();
    (*ui)->AnswerOpen(QString());
    Main().FileOpen.Action().trigger();
    QApplication::processEvents();
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE((*ui)->AllAnswered());
    EXPECT_TRUE(IsDBConnected());
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->txtRemark.Text(), shown.typed);
    EXPECT_TRUE(forms::InputTyped(*page));

    (*ui)->AnswerOpen(site).AnswerMsgBox(forms::vbNo);
    Main().FileOpen.Action().trigger();
    QApplication::processEvents();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{Question(page->Caption())});
    EXPECT_TRUE((*ui)->AllAnswered());
    EXPECT_TRUE(IsDBConnected());
    EXPECT_EQ(gDBPath, site);
    EXPECT_EQ(SiteValue(shown.query), "stored");
    for (forms::Form* loaded : LoadedDataPages())
        EXPECT_FALSE(forms::InputTyped(*loaded)) << loaded->Name().toStdString();
    (*ui)->Clear();
    Main().FileExit.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
}

// A date of the calendar or a colour of the colour composer brought into a page the user let go: text
// typed into the page, the calendar or the composer opened from it, the page left by the tree with its
// question answered 저장 안 함 in the real box (the page hidden, its window of dates or colours still
// shown), then the date double-clicked or the colour put together and 입력 clicked. The page is loaded
// anew from the database before the date or colour goes into it: the save the user answers later stores
// what was stored and the new date or colour, never the text let go.
TEST_F(PageLeftWithInput, ADateOrColourAfterInputLetGoNeverStoresTheTextLetGo)
{
    struct WriteRoute {
        QString name;
        QString node;
        std::function<void(forms::Form&)> typeLetGo;
        std::function<void(forms::Form&)> openWindow;
        // What the user brings in with the window, as its text.
        std::function<QString()> bringIn;
        // The stored row as "the value typed over|the value brought in".
        QString query;
    };
    const WriteRoute routes[] = {
        {"a date double-clicked in the calendar (시추공 정보, 종료일)", "CB001Hole",
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmHole&>(form);
             QTest::mouseClick(&page.txtBoringBy, Qt::LeftButton);
             PressKey(page.txtBoringBy, Qt::Key_A, Qt::ControlModifier);
             TypeKeys(page.txtBoringBy, "LETGO");
             ASSERT_EQ(page.txtBoringBy.Text(), "LETGO");
         },
         [](forms::Form& form) { QTest::mouseClick(&dynamic_cast<frmHole&>(form).cmdEdate, Qt::LeftButton); },
         [] {
             Calendar* calendar = forms::IfLoaded<Calendar>();
             EXPECT_TRUE(calendar && calendar->Visible());
             auto* view = calendar ? calendar->MonthView1.findChild<QTableView*>() : nullptr;
             EXPECT_NE(view, nullptr);
             if (!view)
                 return QString();
             // The day the calendar shows selected, double-clicked where it is drawn.
             const QDate day = calendar->MonthView1.Value();
             const QPoint at = view->visualRect(view->currentIndex()).center();
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
             QApplication::processEvents();
             EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr) << "the calendar took no date";
             return Calendar::DateText(day.year(), day.month(), day.day());
         },
         "SELECT HOLE_BORING_BY || '|' || HOLE_DATE_TO FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'"},
        {"a colour put together in the colour composer (지층 정보, 지층색)", "CB001Layer",
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmLayerInfo&>(form);
             ClickCell(page.fpSpread, 7, 1);
             TypeKeys(page.fpSpread, "LETGO");
             PressKey(page.fpSpread, Qt::Key_Return);
             ASSERT_EQ(GetCellText(page.fpSpread, 7, 1), "LETGO");
         },
         [](forms::Form& form) {
             auto& page = dynamic_cast<frmLayerInfo&>(form);
             QTest::mouseClick(page.fpSpread.viewport(), Qt::LeftButton, {}, page.fpSpread.CellRect(6, 1).center());
         },
         [] {
             ColorTable* composer = forms::IfLoaded<ColorTable>();
             EXPECT_TRUE(composer && composer->Visible());
             if (!composer)
                 return QString();
             QTest::mouseClick(&composer->Check1(0), Qt::LeftButton);
             QTest::mouseClick(&composer->Option1(5), Qt::LeftButton);
             const QString colour = composer->txtLayerColor.Text();
             EXPECT_TRUE(colour.contains("청")) << colour.toStdString();
             QTest::mouseClick(&composer->cmdInput, Qt::LeftButton);
             QApplication::processEvents();
             return colour;
         },
         "SELECT LAYER_DESC || '|' || LAYER_SOIL_COLOR FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"},
    };
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    for (const WriteRoute& route : routes) {
        SCOPED_TRACE(route.name.toStdString());
        const QString storedTyped = SiteValue(route.query).section('|', 0, 0);
        ASSERT_FALSE(storedTyped.isEmpty());
        forms::Form* page = OpenFromTree(route.node);
        ASSERT_NE(page, nullptr);
        ASSERT_NO_FATAL_FAILURE(route.typeLetGo(*page));
        route.openWindow(*page);
        QApplication::processEvents();
        QStringList told;
        ASSERT_NO_FATAL_FAILURE(told = ToldWhile(Reply::DontSave, [] { DoubleClickNode("Project"); }));
        EXPECT_EQ(told, QStringList{Question(page->Caption())});
        ASSERT_FALSE(page->Visible());

        const QString brought = route.bringIn();
        ASSERT_FALSE(brought.isEmpty());
        EXPECT_TRUE(forms::InputTyped(*page)) << "what was brought in is the page's input";

        // Back to the page, 저장 where the program asks.
        ASSERT_NO_FATAL_FAILURE(told = ToldWhile(Reply::Save, [&route] { DoubleClickNode(route.node); }));
        EXPECT_EQ(told, QStringList{Question(page->Caption())});
        EXPECT_TRUE(page->Visible());
        EXPECT_FALSE(forms::InputTyped(*page));
        EXPECT_EQ(SiteValue(route.query), storedTyped + "|" + brought);
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
        escaped.clear();
    }
}

// The calendar's 취소, which takes the date away, on a borehole page let go: the page is loaded anew
// before the date goes, so that it holds the stored values, not the text let go, with its date box
// empty. A borehole is not stored without its dates (the page says so at a save), so the user lets that
// input go too and the stored row stays as it was.
TEST_F(PageLeftWithInput, TheCalendarsCancelOnAPageLetGoTakesTheDateFromTheStoredValues)
{
    const QString query = "SELECT HOLE_BORING_BY || '|' || HOLE_DATE_TO FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'";
    const QString before = SiteValue(query);
    ASSERT_EQ(before, "김시추|2007-05-20");
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmHole*>(OpenFromTree("CB001Hole"));
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(&page->txtBoringBy, Qt::LeftButton);
    PressKey(page->txtBoringBy, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(page->txtBoringBy, "LETGO");
    QTest::mouseClick(&page->cmdEdate, Qt::LeftButton);
    QApplication::processEvents();
    Calendar* calendar = forms::IfLoaded<Calendar>();
    ASSERT_TRUE(calendar && calendar->Visible());
    QStringList told;
    ASSERT_NO_FATAL_FAILURE(told = ToldWhile(Reply::DontSave, [] { DoubleClickNode("Project"); }));
    EXPECT_EQ(told, QStringList{Question(page->Caption())});
    ASSERT_FALSE(page->Visible());

    QTest::mouseClick(&calendar->DateClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(forms::IfLoaded<Calendar>(), nullptr);
    EXPECT_EQ(page->txtBoringBy.Text(), "김시추");
    EXPECT_EQ(page->txtEdate.Text(), "");
    EXPECT_TRUE(forms::InputTyped(*page)) << "the date taken away is the page's input";

    ASSERT_NO_FATAL_FAILURE(told = ToldWhile(Reply::DontSave, [] { DoubleClickNode("CB001Hole"); }));
    EXPECT_EQ(told, QStringList{Question(page->Caption())});
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->txtBoringBy.Text(), "김시추");
    EXPECT_EQ(page->txtEdate.Text(), "2007-05-20");
    EXPECT_EQ(SiteValue(query), before);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
