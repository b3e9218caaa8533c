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

// The direction and its angle are stored as one text, the direction's two letters first. An angle typed
// with no direction picked was stored alone ("4") and read back as a direction not in the list: the angle
// was gone without a word. The check of 다음 refuses it now, naming the direction, whose list takes the
// keyboard; a direction picked there with the keys is saved with the angle, and the page loaded again
// shows both. With the real modal box and with the scripted one.
TEST_F(HolePage, AnAngleIsStoredWithItsDirectionAndLoadedBack)
{
    const QString kNoDirection = QStringLiteral("각도를 입력하려면 시추 방향을 선택하세요!");
    struct Case {
        int downs;            // Down keys on the direction list before the angle (0: none picked)
        const char* angle;    // typed into the angle box
        QStringList told;     // at 다음
        int downsAfter;       // Down keys on the list, where the refusal put the keyboard, before 다음 again
        const char* stored;   // BORING_DIRECTIOIN
        const char* shown;    // the list and the angle loaded again, "direction|angle"
    };
    const Case cases[] = {
        {0, "4", {kNoDirection}, 1, "NE4", "NE|4"},
        {0, "45.5", {kNoDirection}, 4, "SW45.5", "SW|45.5"},
        {3, "30", {}, 0, "SE30", "SE|30"},
        {2, "", {}, 0, "NW", "NW|"},
        {0, "", {}, 0, "", "|"},
    };
    for (const bool real : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 downs, angle '%2'%3").arg(c.downs).arg(c.angle).arg(real ? " real" : " scripted")
                             .toStdString());
            Exec("delete from GEO_HEADER");
            Load("P0142CB001");
            frmHole& page = ActivePage<frmHole>();
            Load("P0142CB002");
            FillValid(page);
            page.cboDirection.SetListIndex(-1);
            (*ui)->Clear();
            std::optional<RealMessageBoxes> boxes;
            if (real)
                boxes.emplace();
            else
                for (qsizetype i = 0; i < c.told.size(); ++i)
                    (*ui)->AnswerMsgBox(forms::vbOK);
            auto told = [&] {
                const std::vector<QString> scripted = (*ui)->Messages();
                return real ? boxes->Texts() : QStringList(scripted.begin(), scripted.end());
            };
            page.cboDirection.setFocus(Qt::TabFocusReason);
            for (int i = 0; i < c.downs; ++i)
                PressKey(page.cboDirection, Qt::Key_Down);
            QTest::mouseClick(&page.txtAngle, Qt::LeftButton);
            TypeKeys(page.txtAngle, QString::fromUtf8(c.angle));
            QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(told(), c.told);
            if (!c.told.isEmpty()) {
                EXPECT_TRUE(page.Visible());
                EXPECT_EQ(QApplication::focusWidget(), &page.cboDirection);
                EXPECT_EQ(Rows("select BORING_DIRECTIOIN from GEO_HEADER"), QStringList());
                for (int i = 0; i < c.downsAfter; ++i)
                    PressKey(page.cboDirection, Qt::Key_Down);
                QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(told(), c.told) << "told again";
            }
            ASSERT_FALSE(page.Visible()) << "not saved";
            EXPECT_EQ(Header("BORING_DIRECTIOIN", "P0142CB002"), QStringList{c.stored});
            Load("P0142CB001");
            Load("P0142CB002");
            EXPECT_EQ(page.cboDirection.Text() + "|" + page.txtAngle.Text(), c.shown);
            EXPECT_EQ(LogText(), "");
        }
    }
}

// A row that holds an angle alone (stored so before the check refused it) shows the angle, with no
// direction; the check then asks for the direction rather than save the page without the angle. A row of
// the stored form shows as the Part reads it: the direction's letters, then the angle.
TEST_F(HolePage, AnAngleStoredWithoutItsDirectionIsShownAndNotLostAtTheNextSave)
{
    struct Case {
        const char* stored;
        const char* shown;  // "direction|angle"
        bool saves;         // 다음 saves the page as it is shown
    };
    const Case cases[] = {
        {"4", "|4", false},
        {"45", "|45", false},
        {" 12.5 ", "|12.5", false},
        {"NE30", "NE|30", true},
        {"SW", "SW|", true},
        {"XY30", "|30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Exec(kStoredCB001);
        Exec("update GEO_HEADER set BORING_DIRECTIOIN = ?", {QString::fromUtf8(c.stored)});
        Load("P0142CB002");
        frmHole& page = ActivePage<frmHole>();
        Load("P0142CB001");
        (*ui)->Clear();
        EXPECT_EQ(page.cboDirection.Text() + "|" + page.txtAngle.Text(), c.shown);
        EXPECT_TRUE((*ui)->Messages().empty()) << "the load told something";
        if (!c.saves)
            (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        if (c.saves) {
            EXPECT_TRUE((*ui)->Messages().empty());
            EXPECT_FALSE(page.Visible());
        } else {
            ExpectCheckMessage("각도를 입력하려면 시추 방향을 선택하세요!");
            EXPECT_TRUE(page.Visible());
            EXPECT_EQ(Header("BORING_DIRECTIOIN", "P0142CB001"), QStringList{c.stored});
        }
        Exec("delete from GEO_HEADER");
    }
}
