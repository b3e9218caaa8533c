// Containers and pictures: frames, tabs and user controls that hold controls, whatever order the page
// declares them in; control array elements; picture and image boxes.
#include "TestForm.h"

#include "platform/vb/VbRuntime.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace forms;

namespace {

// A section that holds its own controls, as the metadata sections do.
class UctrlSection : public UserControl {
public:
    UctrlSection(ControlHost& host, const QString& name) : UserControl(host, name) {}
    TextBox txtTitle{*this, "txtTitle"};
    ComboBox cmbCode{*this, "cmbCode"};
    ListBox lbxItems{*this, "lbxItems"};

    // Empties every text box and list and takes the selection off every combo.
    void ClearControls()
    {
        // Controls() yields base pointers, so each cast picks out one kind and any other kind is
        // left alone. A combo loses only its selection and keeps its entries, while a list box
        // loses its entries too.
        for (Control* c : Controls()) {
            if (auto* t = dynamic_cast<TextBox*>(c))
                t->SetText(QString());
            else if (auto* k = dynamic_cast<ComboBox*>(c))
                k->SetListIndex(-1);
            else if (auto* l = dynamic_cast<ListBox*>(c))
                l->Clear();
        }
    }
};

// Control arrays declared before the containers their elements are loaded into: the containers go
// first when the page ends.
class frmBackwards : public Form {
public:
    // The loading is done in the body because by then every member is constructed, including the
    // frame and tabs declared after the arrays. Doing it in the arrays' own initialisers would use
    // containers that don't exist yet.
    frmBackwards() : Form("frmBackwards")
    {
        txtInFrame.Load(0, *this, famLater);
        txtOnTab.Load(0, *this, SSTabLater.Page(0));
        txtOnTab.Load(1, *this, SSTabLater.Page(1));
    }
    // The declaration order is what the test depends on. Members are destroyed in reverse, so
    // section, SSTabLater and famLater go before the two arrays whose elements sit inside them.
    ControlArray<TextBox> txtInFrame{"txtInFrame"};
    ControlArray<TextBox> txtOnTab{"txtOnTab"};
    Frame famLater{*this, "famLater"};
    // Two tabs are needed, as the constructor loads elements onto pages 0 and 1.
    SSTab SSTabLater{*this, "SSTabLater", nullptr, 2};
    UctrlSection section{*this, "section"};
};

class Containers : public FormsTest {};

}  // namespace

TEST_F(Containers, ContainersDeclaredAfterTheirControlsEndSafely)
{
    // The second round asks for the form again after it was unloaded, so damage left by the first
    // teardown has a chance to show.
    for (int round = 0; round < 2; ++round) {
        frmBackwards& f = Instance<frmBackwards>();
        EXPECT_EQ(f.txtInFrame(0).parentWidget(), static_cast<QWidget*>(&f.famLater));
        f.txtOnTab(1).SetText(QStringLiteral("값"));
        f.SSTabLater.SetTabs(1);  // the elements on the removed tab stay with their array
        EXPECT_EQ(f.txtOnTab(1).Text(), QStringLiteral("값"));
        ShowActive(f);
        EXPECT_TRUE(Unload(f));
    }
    EXPECT_TRUE(Forms().empty());
}

TEST_F(Containers, UserControlListsItsOwnControls)
{
    frmBackwards& f = Instance<frmBackwards>();
    UctrlSection& s = f.section;
    // The three controls name the section as their host, so they are listed here and not by the
    // form.
    EXPECT_EQ(s.Controls().size(), 3u);
    EXPECT_EQ(f.FindControl(QStringLiteral("section")), &s);
    EXPECT_EQ(f.FindControl(QStringLiteral("txtTitle")), nullptr);  // it belongs to the section
    s.txtTitle.SetText(QStringLiteral("제목"));
    s.cmbCode.AddItem(QStringLiteral("001"));
    s.cmbCode.SetListIndex(0);
    s.lbxItems.AddItem(QStringLiteral("항목"));
    int clicks = 0;
    // Attached after the entry was selected, so the count covers ClearControls alone. Zero clicks
    // means that setting the index to -1 raises no Click.
    s.cmbCode.Click = [&] { ++clicks; };
    s.ClearControls();
    EXPECT_EQ(s.txtTitle.Text(), QString());
    EXPECT_EQ(s.cmbCode.ListIndex(), -1);
    EXPECT_EQ(s.cmbCode.ListCount(), 1);
    EXPECT_EQ(s.lbxItems.ListCount(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Containers, AnElementCannotUnloadItselfFromItsOwnHandler)
{
    frmTest& f = Instance<frmTest>();
    QStringList reported;
    // The sink captures a local list by reference, so the previous sink has to be put back before
    // this test returns.
    auto previous = SetHandlerErrorSink([&](const QString& source, const QString& what) { reported << source + u' ' + what; });
    f.txtNum.On(&TextBox::Change, [&f](int Index) {
        if (Index == 1)
            f.txtNum.Unload(1);  // its own element: refused
        else
            f.txtNum.Unload(1);  // another element: fine
    });
    // Setting the text runs Change with Index 1, which tries to unload the element whose handler
    // is still running. The error goes to the sink and does not reach this call.
    f.txtNum(1).SetText(QStringLiteral("1"));
    EXPECT_TRUE(f.txtNum.Exists(1));
    // Index 2 takes the other branch and unloads element 1, whose handler is no longer running.
    f.txtNum(2).SetText(QStringLiteral("2"));
    EXPECT_FALSE(f.txtNum.Exists(1));
    SetHandlerErrorSink(previous);
    EXPECT_EQ(reported, QStringList({QStringLiteral("txtNum(1)_Change Unable to unload within this context")}));
}

TEST_F(Containers, PicturesLoadIntoImageAndPictureBoxes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString jpg = dir.filePath(QStringLiteral("CB001_SPT_1.jpg"));
    ASSERT_TRUE(image.save(jpg, "JPG"));
    const QString notPicture = dir.filePath(QStringLiteral("note.jpg"));
    {
        // The inner scope closes the file, so its text is on disk before LoadPicture reads it.
        QFile file(notPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    Picture picture = LoadPicture(jpg);
    EXPECT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture.Width(), 40 * kTwipsPerPixel);
    EXPECT_TRUE(LoadPicture().IsEmpty());
    // 53 is VB's "File not found" and 481 its "Invalid picture", so a missing file and an
    // unreadable one stay distinguishable.
    EXPECT_EQ(VbErrorNumber([&] { LoadPicture(dir.filePath(QStringLiteral("missing.jpg"))); }), 53);
    EXPECT_EQ(VbErrorNumber([&] { LoadPicture(notPicture); }), 481);

    frmTest& f = Instance<frmTest>();
    Image img(f, QStringLiteral("Image1"));
    img.SetPicture(picture);
    // The picture is 40 pixels wide and a pixel is 15 twips, which gives 600.
    EXPECT_EQ(img.Width(), 600);  // without Stretch the control takes the picture's size
    img.SetStretch(true);
    img.Move(0, 0, 3000, 1500);
    img.SetPicture(picture);
    // With Stretch on, setting the same picture again must leave the width given by Move.
    EXPECT_EQ(img.Width(), 3000);
    img.SetPicture(LoadPicture());
    EXPECT_TRUE(img.Picture().IsEmpty());

    PictureBox box(f, QStringLiteral("picGraph"));
    // Declared after its container, so it is destroyed before it, the opposite of the order in
    // frmBackwards.
    TextBox inside(f, QStringLiteral("txtInside"), box);
    EXPECT_EQ(inside.parentWidget(), static_cast<QWidget*>(&box));
    box.SetPicture(picture);
    EXPECT_FALSE(box.Picture().IsEmpty());
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    ShowActive(f);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Containers, EditableComboRunsChangeAsTheUserTypesAndDropDownBeforeItsList)
{
    frmTest& f = Instance<frmTest>();
    QStringList log;
    f.cmbCode.Change = [&] { log << QStringLiteral("Change ") + f.cmbCode.Text(); };
    f.cmbCode.DropDown = [&] { log << QStringLiteral("DropDown"); };
    ShowActive(f);
    f.cmbCode.SetFocus();
    QTest::keyClicks(&f.cmbCode, QStringLiteral("0a"));
    f.cmbCode.showPopup();
    f.cmbCode.hidePopup();
    // Each typed character gives one Change that already sees the new text, and opening the list
    // adds one DropDown. Closing it logs nothing.
    EXPECT_EQ(log, QStringList({QStringLiteral("Change 0"), QStringLiteral("Change 0a"), QStringLiteral("DropDown")}));
    // The typed "0a" selects no entry, so the index stays at -1 although the box has text.
    EXPECT_EQ(f.cmbCode.ListIndex(), -1);
    f.cmbCode.SetListIndex(1);
    QTest::keyClick(&f.cmbCode, Qt::Key_Backspace);  // "00": no entry is chosen any more
    EXPECT_EQ(f.cmbCode.ListIndex(), -1);
    EXPECT_EQ(f.cmbCode.Text(), QStringLiteral("00"));
    QTest::keyClicks(&f.cmbCode, QStringLiteral("9"));
    // The text is exactly what was typed, with nothing completed from the list.
    EXPECT_EQ(f.cmbCode.Text(), QStringLiteral("009"));
    // Drops whatever the edits above logged, so the check below concerns only the attempt to open
    // the locked combo.
    log.clear();
    f.cmbCode.SetLocked(true);
    f.cmbCode.showPopup();  // a locked combo does not open
    EXPECT_TRUE(log.isEmpty());
}
