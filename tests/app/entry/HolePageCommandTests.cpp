// The borehole page's commands: 다음 and 이전, the tree and 파일 → 저장, the date buttons, the photos.

#include "tests/app/entry/HolePageFixture.h"

#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSampleInfo.h"
#include "app/entry/frmSelectClass.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/GridProcedures.h"
#include "app/pagekit/Calendar.h"
#include "platform/forms/TypedInput.h"

#include <QDate>
#include <QDir>
#include <QImage>

TEST_F(HolePage, NextSavesNamesTheTreeNodeAndOpensTheTestSelection)
{
    frmHole& page = Load("P0142CB002");
    page.Show();
    FillValid(page);
    page.txtHoleNum.SetText("북측");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB002"), QStringList{"북측"});
    const forms::Node node = ProjectTreeView().Nodes("CB002Hole");
    EXPECT_EQ(node.Text(), "CB002 (북측)");
    EXPECT_EQ(node.BackColor(), forms::vbRed);
    EXPECT_EQ(node.Image(), 1);
    EXPECT_FALSE(page.Visible());
    ASSERT_NE(SelectClass(), nullptr);
    EXPECT_TRUE(SelectClass()->Visible());
    // The test selection page shows the borehole just saved, focused on its first box.
    EXPECT_EQ(SelectClass()->txtHoleCode.Text(), "CB002");
    EXPECT_EQ(SelectClass()->txtHoleNum.Text(), "북측");
    EXPECT_EQ(SelectClass()->focusWidget(), &SelectClass()->ChkStandard(0));
}

// A borehole renamed on its page and saved with 다음: every page open on it, shown or hidden, shows the
// new name in its header, and what was typed on them and not saved stays there, not saved.
TEST_F(HolePage, ANameSavedShowsOnEveryPageOpenOnTheBorehole)
{
    Exec(kStoredCB001);  // "BH-1", five layers
    Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, STAN_SPT) values ('P0142CB001', 1, 1)");
    SetCurrentHoleFromHeader("P0142CB001");
    auto& field = forms::Instance<frmLabInfo>();
    field.InitArray();
    field.SettingLabInfo();
    auto& samples = forms::Instance<frmSampleInfo>();
    samples.SettingSampleInfo();
    samples.Show();
    frmLayerInfo& layers = ActivePage<frmLayerInfo>();
    layers.SettingLayerInfo();
    OpenCellForTyping(layers.fpSpread, 1, 1);
    TypeKeys(layers.fpSpread, "0.5");
    PressKey(layers.fpSpread, Qt::Key_Return);
    ASSERT_EQ(layers.txtHoleNum.Text(), "BH-1");

    Load("P0142CB001");
    frmHole& page = ActivePage<frmHole>();
    QTest::mouseClick(&page.txtHoleNum, Qt::LeftButton);
    PressKey(page.txtHoleNum, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(page.txtHoleNum, "0013");
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    ASSERT_EQ(Header("HOLE_NAME", "P0142CB001"), QStringList{"0013"});
    EXPECT_EQ(gHoleName, "0013");
    const std::pair<const char*, forms::TextBox*> shown[] = {
        {"frmLayerInfo", &layers.txtHoleNum}, {"frmSampleInfo", &samples.txtHoleName}, {"frmLabInfo", &field.txtHoleName}};
    for (const auto& [name, box] : shown)
        EXPECT_EQ(box->Text(), "0013") << name;
    EXPECT_EQ(GetCellText(layers.fpSpread, 1, 1), "0.5");
    EXPECT_TRUE(forms::InputTyped(layers));
    EXPECT_FALSE(forms::InputTyped(samples));
    EXPECT_FALSE(forms::InputTyped(field));
    EXPECT_TRUE(Rows("select * from GEO_LAYER_INFO").isEmpty());
}

// A single click in the tree makes another borehole current while the page still shows its own: Next
// saves, marks and opens the test selection of the borehole the page shows.
TEST_F(HolePage, NextAfterATreeClickOnAnotherBoreholeGoesOnWithThePagesOwn)
{
    frmHole& page = Load("P0142CB002");
    page.Show();
    FillValid(page);
    page.txtHoleNum.SetText("북측");
    ProjectTreeView().SetSelectedItem(ProjectTreeView().Nodes("CB001Hole"));
    Main().TreeViewClick();
    ASSERT_EQ(gHoleCode, "P0142CB001");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB002"), QStringList{"북측"});
    EXPECT_TRUE(Header("HOLE_NAME", "P0142CB001").isEmpty());
    EXPECT_EQ(ProjectTreeView().Nodes("CB002Hole").Text(), "CB002 (북측)");
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Hole").Text(), "CB001");
    ASSERT_NE(SelectClass(), nullptr);
    EXPECT_TRUE(SelectClass()->Visible());
    EXPECT_EQ(SelectClass()->txtHoleCode.Text(), "CB002");
    EXPECT_EQ(SelectClass()->PageHole(), "P0142CB002");
    EXPECT_EQ(gHoleCode, "P0142CB002");
}

// The layer page takes the layer count from the header row the borehole page saved, also when it was
// loaded before with another count.
TEST_F(HolePage, TheLayerPageAfterTheTestSelectionShowsTheSavedLayerCount)
{
    for (const int count : {4, 2}) {
        SCOPED_TRACE(count);
        frmHole& page = Load("P0142CB002");
        page.Show();
        FillValid(page);
        page.txtLayerNum.SetText(QString::number(count));
        page.cmdNext.SetValue(true);
        ASSERT_NE(SelectClass(), nullptr);
        (*ui)->AnswerMsgBox(forms::vbYes);   // no test ticked: go on
        SelectClass()->cmdNext.SetValue(true);
        frmLayerInfo* layer = forms::IfLoaded<frmLayerInfo>();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->Visible());
        EXPECT_EQ(layer->nLayer(), count);
        EXPECT_EQ(layer->fpSpread.MaxRows(), count);
        layer->Hide();
    }
}

TEST_F(HolePage, NextWithAnIncompletePageStays)
{
    frmHole& page = Load("P0142CB001");
    page.Show();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"시추 위치를 입력하세요!"});
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(Rows("select * from GEO_HEADER").isEmpty());
}

TEST_F(HolePage, PreviousAsksWhenIncompleteAndSavesWhenComplete)
{
    frmHole& page = Load("P0142CB001");
    page.Show();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbNo);
    page.cmdPrev.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[1].text, "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                                           "저장하지않고 진행하겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[1].style, forms::vbYesNo);
    EXPECT_TRUE(page.Visible());

    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbYes);
    page.cmdPrev.SetValue(true);
    EXPECT_FALSE(page.Visible());
    frmTopo* topo = forms::IfLoaded<frmTopo>();
    ASSERT_NE(topo, nullptr);
    EXPECT_TRUE(topo->Visible());
    EXPECT_TRUE(Rows("select * from GEO_HEADER").isEmpty());

    Load("P0142CB001");
    page.Show();
    FillValid(page);
    (*ui)->Clear();
    page.cmdPrev.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB001"), QStringList{"BH-9"});
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Hole").Image(), 1);
    EXPECT_TRUE(topo->Visible());
    EXPECT_EQ(topo->focusWidget(), &topo->txtTopography);
}

TEST_F(HolePage, TheTreeOpensABoreholeAndFileSaveSavesIt)
{
    Exec(kStoredCB001);
    forms::TreeView& tree = ProjectTreeView();
    tree.SetSelectedItem(tree.Nodes("CB001Hole"));
    Main().TreeView_DblClick();
    frmHole* page = forms::IfLoaded<frmHole>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(page->txtHoleNum.Text(), "BH-1");
    page->txtHoleNum.SetText("BH-1a");
    Main().File_Save();
    EXPECT_EQ(Header("HOLE_NAME", "P0142CB001"), QStringList{"BH-1a"});
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HolePage, TheDateButtonsFillTheirBoxesThroughTheCalendar)
{
    frmHole& page = Load("P0142CB001");
    page.Show();
    auto pick = [](const QDate& day) {
        Calendar* calendar = forms::IfLoaded<Calendar>();
        ASSERT_NE(calendar, nullptr);
        ASSERT_TRUE(calendar->Visible());
        // Owned by the page: a click on the page does not put it behind the page.
        EXPECT_EQ(calendar->parentWidget(), forms::IfLoaded<frmHole>());
        EXPECT_TRUE(calendar->isWindow());
        EXPECT_EQ(calendar->windowType(), Qt::Dialog);
        EXPECT_EQ(calendar->windowModality(), Qt::NonModal);
        calendar->MonthView1.SetValue(day);
        calendar->MonthView1.DateDblClick.Raise(day);
    };
    page.cmdSdate.SetValue(true);
    pick(QDate(2007, 5, 16));
    page.cmdEdate.SetValue(true);
    pick(QDate(2007, 6, 1));
    EXPECT_EQ(page.txtSdate.Text(), "2007-05-16");
    EXPECT_EQ(page.txtEdate.Text(), "2007-06-01");
    // An end before the start is refused and removed again.
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdEdate.SetValue(true);
    pick(QDate(2007, 5, 1));
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"시작기간 보다 종료기간의 날짜가 더 이전입니다. 다시 선택하세요."});
    EXPECT_EQ(page.txtEdate.Text(), "");
}

TEST_F(HolePage, StoredPhotosAreShownWhenTheirFilesAreThere)
{
    ASSERT_TRUE(QDir().mkpath(gImagePath + "/HOLE"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(gImagePath + "/HOLE/P0142CB001_I1.jpg", "JPG"));
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, SITE_PIC, SITE_LOCAL, CORE_PIC, CORE_LOCAL) values "
         "('P0142', 'P0142CB001', 'P0142CB001_I1.jpg', '/picked/site.jpg', 'P0142CB001_I2.JPG', '/picked/core.jpg'), "
         "('P0142', 'P0142CB002', 'P0142CB002_I1.jpg', '/picked/gone.jpg', null, null)");
    frmHole& page = Load("P0142CB001");
    EXPECT_EQ(page.strPicName[1], "P0142CB001_I1.jpg");
    EXPECT_EQ(page.strPicLocal[1], "/picked/site.jpg");
    EXPECT_EQ(page.txtPic(0).Text(), "/picked/site.jpg");
    EXPECT_FALSE(page.Label_Img(0).Visible());
    EXPECT_FALSE(page.Image1(0).Picture().IsEmpty());
    // Only ".jpg" in these letters is shown.
    EXPECT_EQ(page.txtPic(1).Text(), "/picked/core.jpg");
    EXPECT_TRUE(page.Label_Img(1).Visible());
    EXPECT_TRUE(page.Image1(1).Picture().IsEmpty());
    // A stored name whose file is gone: the box is emptied, the row stays.
    Load("P0142CB002");
    EXPECT_EQ(page.txtPic(0).Text(), "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE(page.Image1(0).Picture().IsEmpty());
    EXPECT_EQ(page.strPicName[2], "0");
    EXPECT_EQ(Header("SITE_PIC", "P0142CB002"), QStringList{"P0142CB002_I1.jpg"});
}

// A stored name is used as a path only as a plain file name of the borehole picture folder: a name
// read from the database with a path in it shows nothing, even where a picture lies at that path.
TEST_F(HolePage, AStoredPhotoNameWithAPathShowsNothing)
{
    ASSERT_TRUE(QDir().mkpath(gImagePath + "/HOLE/sub"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(gImagePath + "/HOLE/sub/P0142CB001_I1.jpg", "JPG"));
    ASSERT_TRUE(picture.save(gImagePath + "/P0142CB001_I2.jpg", "JPG"));
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, SITE_PIC, SITE_LOCAL, CORE_PIC, CORE_LOCAL) values "
         "('P0142', 'P0142CB001', 'sub/P0142CB001_I1.jpg', '/picked/site.jpg', '../P0142CB001_I2.jpg', "
         "'/picked/core.jpg')");
    frmHole& page = Load("P0142CB001");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(page.Label_Img(i).Visible()) << i;
        EXPECT_TRUE(page.Image1(i).Picture().IsEmpty()) << i;
    }
    // The names and the picked paths stay as stored.
    EXPECT_EQ(page.strPicName[1], "sub/P0142CB001_I1.jpg");
    EXPECT_EQ(page.txtPic(0).Text(), "/picked/site.jpg");
    EXPECT_EQ(page.txtPic(1).Text(), "/picked/core.jpg");
}
