// The borehole page's boxes as the user types into them: the checks while typing and at the save.

#include "tests/app/entry/HolePageFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include <QClipboard>
#include <optional>

TEST_F(HolePage, FieldChecksWhileTyping)
{
    frmHole& page = ActivePage<frmHole>();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtAngle.SetText("3a");
    EXPECT_EQ(page.txtAngle.Text(), "");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtLayerNum.SetText("123");
    EXPECT_EQ(page.txtLayerNum.Text(), "");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtDepth.SetFocus();
    page.txtDepth.SetText("1234.5");
    page.txtMachine.SetFocus();
    EXPECT_EQ(page.txtDepth.Text(), "");
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"숫자를 입력하세요", "주의: 최고 2 자리까지의 값을 입력하세요.",
                                                       "입력값의 자릿수를 확인하세요.\r\n 예) ###.### "}));
    // Focus selects the whole text.
    page.txtBoringBy.SetText("김시추");
    page.txtBoringBy.SetFocus();
    EXPECT_EQ(page.txtBoringBy.selectedText(), "김시추");
}

// "1,5" typed into the casing depth is one and a half or fifteen: refused when the box is left, by the
// real box, and refused by a save that reaches it without the box being left; never stored as 15.
TEST_F(HolePage, ACasingDepthWithACommaThatGroupsNoThousandsIsRefused)
{
    Exec(kStoredCB001);
    Load("P0142CB001");
    frmHole& page = ActivePage<frmHole>();
    RealMessageBoxes boxes;
    QTest::mouseClick(&page.txtCashingDepth, Qt::LeftButton);
    PressKey(page.txtCashingDepth, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(page.txtCashingDepth, "1,5");
    PressKey(page.txtCashingDepth, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    EXPECT_EQ(page.txtCashingDepth.Text(), "");
    EXPECT_EQ(QApplication::focusWidget(), &page.txtCashingDepth);
    TypeKeys(page.txtCashingDepth, "1.5");
    PressKey(page.txtCashingDepth, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_CASING_DEPTH", "P0142CB001"), QStringList{"1.5"});

    page.txtCashingDepth.SetText("1,5");
    EXPECT_FALSE(page.SaveHoleData());
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(boxes.Texts()[1].startsWith("시추공 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ(Header("HOLE_CASING_DEPTH", "P0142CB001"), QStringList{"1.5"});
    // Thousands grouped by commas are a number.
    page.txtCashingDepth.SetText("1,000");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_CASING_DEPTH", "P0142CB001"), QStringList{"1000"});
}

TEST_F(HolePage, DegreesAreCheckedAndPackedWithTheirLeadingZeros)
{
    struct Case {
        const char* longitude[3];
        const char* latitude[3];
        const char* message;  // nullptr: saved
        const char* stored;   // longitude|latitude
    };
    const Case cases[] = {
        {{"127", "3", "05.5"}, {"37", "03", "5.25"}, nullptr, "127.03055|37.030525"},
        {{"128", "0", "0"}, {"36", "59", "59.999"}, nullptr, "128|36.5959999"},
        {{"127", "", ""}, {"37", "3", ""}, nullptr, "127|37.03"},
        {{"127", "3", "x"}, {"37", "3", "5"}, "경도좌표를 숫자로 입력하세요", nullptr},
        {{"127", "3", "5"}, {"37", "b", "5"}, "위도좌표를 숫자로 입력하세요", nullptr},
    };
    frmHole& page = ActivePage<frmHole>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude[2]);
        Exec("delete from GEO_HEADER");
        Load("P0142CB001");
        FillValid(page);
        page.cbCoordinate.SetText("WGS84");
        Main().MidCurPosX = "198000";
        Main().MidCurPosY = "451000";
        forms::TextBox* boxes[] = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2,
                                   &page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
        for (int i = 0; i < 3; ++i) {
            boxes[i]->SetText(c.longitude[i]);
            boxes[i + 3]->SetText(c.latitude[i]);
        }
        (*ui)->Clear();
        if (c.message)
            (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_EQ(page.SaveHoleData(), c.message == nullptr);
        if (c.message) {
            ExpectCheckMessage(c.message);
            EXPECT_TRUE(Rows("select * from GEO_HEADER").isEmpty());
            continue;
        }
        EXPECT_EQ(Header("HOLE_LOCATION_LONGITUDE, HOLE_LOCATION_LATITUDE, HOLE_COORDINATE", "P0142CB001"),
                  QStringList{QString(c.stored) + "|5"});
    }
}

// A control character pasted with a number into a number box (a NUL before "0.5" in 심도) is refused at
// the box the moment it comes in, as a letter is refused there: the box says "숫자를 입력하세요", gets back
// what it held before the paste and keeps the focus, so that a save made without leaving the box meets no such text and logs nothing.
// The number pasted again is saved. With the real box and with the scripted one.
TEST_F(HolePage, AControlCharacterPastedIntoANumberBoxIsRefusedAtTheBox)
{
    struct Case {
        const char* what;
        forms::TextBox frmHole::*box;
        QString pasted;
        const char* column;
    };
    const Case cases[] = {
        {"a NUL before the depth", &frmHole::txtDepth, QString(QChar(0)) + "0.5", "HOLE_TOTAL_DEPTH"},
        {"a control character after the casing depth", &frmHole::txtCashingDepth, "0.5" + QString(QChar(1)),
         "HOLE_CASING_DEPTH"},
    };
    Exec(kStoredCB001);
    for (const bool real : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (real ? ", real box" : ", scripted box"));
            Exec(QStringLiteral("update GEO_HEADER set %1 = 9").arg(QString::fromLatin1(c.column)));
            (*ui)->Clear();
            Load("P0142CB001");
            frmHole& page = ActivePage<frmHole>();
            forms::TextBox& box = page.*c.box;
            std::optional<RealMessageBoxes> boxes;
            if (real)
                boxes.emplace();
            else
                (*ui)->AnswerMsgBox();
            QTest::mouseClick(&box, Qt::LeftButton);
            PressKey(box, Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(c.pasted);
            PressKey(box, Qt::Key_V, Qt::ControlModifier);
            const std::vector<QString> scripted = (*ui)->Messages();
            EXPECT_EQ(real ? boxes->Texts() : QStringList(scripted.begin(), scripted.end()), QStringList{"숫자를 입력하세요"});
            EXPECT_EQ(box.Text(), "9");  // what it held before: nothing of the paste
            EXPECT_EQ(QApplication::focusWidget(), &box);
            QApplication::clipboard()->setText("0.5");
            PressKey(box, Qt::Key_A, Qt::ControlModifier);
            PressKey(box, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(page.SaveHoleData());
            EXPECT_EQ(Header(c.column, "P0142CB001"), QStringList{"0.5"});
            EXPECT_EQ(LogText(), "");
            EXPECT_EQ(real ? boxes->Texts().size() : static_cast<qsizetype>((*ui)->Messages().size()), 1);
        }
    }
}
