#include "app/pagekit/ColorTable.h"

#include "DialogScreenshot.h"
#include "app/foundation/GridProcedures.h"
#include "platform/grid/SpreadGrid.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

class ColorTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh window for every test (the program keeps one for its whole run).
        forms::Unload<ColorTable>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c = &forms::Instance<ColorTable>();
        c->CellWriter = [this](long col, long row, const QString& text) { writes.emplace_back(col, row, text); };
    }
    void TearDown() override { forms::Unload<ColorTable>(); }

    // What the controls show: ticked adjective, selected basic, ticked second (-1 for none).
    std::tuple<int, int, int> Marked() const
    {
        int adjective = -1, basic = -1, second = -1;
        for (int i = 0; i < 2; ++i)
            if (c->Check1(i).Value() == forms::vbChecked)
                adjective = i;
        for (int i = 0; i < 7; ++i) {
            if (c->Option1(i).Value())
                basic = i;
            if (c->Check2(i).Value() == forms::vbChecked)
                second = i;
        }
        return {adjective, basic, second};
    }

    ColorTable* c = nullptr;
    std::vector<std::tuple<long, long, QString>> writes;
};

TEST_F(ColorTableTest, LayoutAndTexts)
{
    EXPECT_EQ(c->Caption(), "지층색");
    EXPECT_EQ(c->Frame1.Caption(), "형용사");
    EXPECT_EQ(c->Frame2.Caption(), "기본색");
    EXPECT_EQ(c->Frame3.Caption(), "조합 1");
    EXPECT_EQ(c->Frame4.Caption(), "조합 2");
    EXPECT_EQ(c->Label1.Caption(), "지층 색 :");
    EXPECT_EQ(c->cmdInput.Caption(), "입력");
    EXPECT_EQ(c->cmdCancel.Caption(), "취소");
    const char* words[] = {"흑", "갈", "적", "황", "녹", "청", "백"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(c->Option1(i).Caption(), QString::fromUtf8(words[i]));
        EXPECT_EQ(c->Check2(i).Caption(), QString::fromUtf8(words[i]));
    }
    EXPECT_EQ(c->Check1(0).Caption(), "암");
    EXPECT_EQ(c->Check1(1).Caption(), "담");
    c->InitLayerColor("암갈흑색", 5, 1);
    c->Show();
    DialogScreenshot(*c, "ColorTable");
}

// Every part of a parsed colour is shown, and the text box shows the colour itself.
TEST_F(ColorTableTest, ParsedColoursAreShownWhole)
{
    struct Case {
        const char* colour;
        int adjective, basic, second;
        const char* shown;
    };
    const Case cases[] = {
        {"암갈색", 0, 1, -1, "암갈색"},
        {"담황갈색", 1, 3, 1, "담황갈색"},
        {"갈흑색", -1, 1, 0, "갈흑색"},
        {"갈색", -1, 1, -1, "갈색"},
        {"백색", -1, 6, -1, "백색"},
        {"암청녹색", 0, 5, 4, "암청녹색"},
        {"색", -1, -1, -1, "색"},
        // Colours the words cannot show stay as given, so "입력" writes them back unchanged.
        {"회색", -1, -1, -1, "회색"},
        {"암회갈색", 0, -1, 1, "암회갈색"},
        {" 갈색", -1, -1, -1, " 갈색"},
        {"갈흑적색", -1, 1, -1, "갈흑적색"},
    };
    // The same window through every case: what an earlier use marked never leaks into the next.
    for (const Case& k : cases) {
        c->InitLayerColor(QString::fromUtf8(k.colour), 5, 3);
        SCOPED_TRACE(k.colour);
        EXPECT_EQ(Marked(), std::make_tuple(k.adjective, k.basic, k.second));
        EXPECT_EQ(c->txtLayerColor.Text(), QString::fromUtf8(k.shown));
    }
}

TEST_F(ColorTableTest, ComposingByClicks)
{
    struct Step {
        const char* group;  // "adj", "basic", "second"
        int index;
        const char* text;
    };
    const Step steps[] = {
        {"adj", 0, "암색"},      {"basic", 1, "암갈색"}, {"second", 0, "암갈흑색"},
        {"adj", 1, "담갈흑색"},  // 담 unticks 암
        {"second", 0, "담갈색"},  // clicking the ticked second colour unticks it
        {"second", 3, "담갈황색"}, {"second", 5, "담갈청색"}, {"basic", 2, "담적청색"},
        {"adj", 1, "적청색"},
    };
    for (const Step& s : steps) {
        const QString group = QString::fromLatin1(s.group);
        if (group == "adj")
            c->Check1(s.index).click();
        else if (group == "basic")
            c->Option1(s.index).click();
        else
            c->Check2(s.index).click();
        EXPECT_EQ(c->txtLayerColor.Text(), QString::fromUtf8(s.text)) << s.group << s.index;
    }
    EXPECT_EQ(c->Check1(0).Value(), forms::vbUnchecked);
    EXPECT_EQ(c->Check1(1).Value(), forms::vbUnchecked);
}

TEST_F(ColorTableTest, InputWritesWhatIsShownToTheTargetCellAndHides)
{
    c->InitLayerColor("담황갈색", 5, 7);
    c->Show();
    c->cmdInput.SetValue(true);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], std::make_tuple(5L, 7L, QStringLiteral("담황갈색")));
    EXPECT_FALSE(c->Visible());
    EXPECT_TRUE(c->IsLoaded());

    // Hand-edited text goes as edited, without any check.
    c->InitLayerColor("갈색", 5, 8);
    c->txtLayerColor.SetText("아무 텍스트");
    c->cmdInput.SetValue(true);
    EXPECT_EQ(writes.back(), std::make_tuple(5L, 8L, QStringLiteral("아무 텍스트")));
}

// The layer page as the composer finds it: the loaded form "frmLayerInfo" with its grid fpSpread.
class LayerPage : public forms::Form {
public:
    explicit LayerPage(const QString& gridName) : Form(QStringLiteral("frmLayerInfo")), fpSpread(Client())
    {
        fpSpread.setObjectName(gridName);
        fpSpread.SetMaxCols(6);
        fpSpread.SetMaxRows(4);
    }
    grid::SpreadGrid fpSpread;
};

TEST_F(ColorTableTest, InputWritesIntoTheLayerPageGridWithoutACellWriter)
{
    c->CellWriter = nullptr;
    for (const char* gridName : {"fpSpread", "anotherName"}) {
        LayerPage page(QString::fromLatin1(gridName));
        c->InitLayerColor("담황갈색", 5, 3);
        c->Show();
        c->cmdInput.SetValue(true);
        EXPECT_EQ(GetCellText(page.fpSpread, 5, 3), "담황갈색") << gridName;
        EXPECT_EQ(GetCellText(page.fpSpread, 5, 2), "") << gridName;
        EXPECT_FALSE(c->Visible());
    }
    // With no layer page loaded nothing is written and the window still hides.
    c->InitLayerColor("갈색", 5, 1);
    c->Show();
    c->cmdInput.SetValue(true);
    EXPECT_FALSE(c->Visible());
}

// Return presses "입력" on the text box, on a colour choice and on "입력" itself.
TEST_F(ColorTableTest, ReturnPressesInput)
{
    QWidget* const on[] = {&c->txtLayerColor, &c->Check1(0), &c->Option1(3), &c->Check2(6), &c->cmdInput};
    for (QWidget* widget : on) {
        SCOPED_TRACE(widget->objectName().toStdString());
        writes.clear();
        c->InitLayerColor("갈색", 5, 2);
        c->Show();
        QTest::keyClick(widget, Qt::Key_Return);
        EXPECT_EQ(writes, (std::vector<std::tuple<long, long, QString>>{{5L, 2L, QStringLiteral("갈색")}}));
        EXPECT_FALSE(c->Visible());
    }
    // Return on "취소" writes nothing.
    writes.clear();
    c->Show();
    QTest::keyClick(&c->cmdCancel, Qt::Key_Return);
    EXPECT_TRUE(writes.empty());
}

// Escape presses "취소" wherever the keyboard is in the window: nothing is written and the window goes.
TEST_F(ColorTableTest, EscapePressesCancel)
{
    QWidget* const on[] = {&c->txtLayerColor, &c->Check1(0), &c->Option1(3), &c->cmdInput, &c->cmdCancel};
    for (QWidget* widget : on) {
        SCOPED_TRACE(widget->objectName().toStdString());
        writes.clear();
        c->InitLayerColor("갈색", 5, 2);
        c->Show();
        QTest::keyClicks(&c->txtLayerColor, "x");
        QTest::keyClick(widget, Qt::Key_Escape);
        EXPECT_TRUE(writes.empty());
        EXPECT_FALSE(c->Visible());
    }
}

TEST_F(ColorTableTest, NothingSelectedWritesColourWordOnly)
{
    c->InitLayerColor("색", 5, 1);
    c->cmdInput.SetValue(true);
    EXPECT_EQ(std::get<2>(writes.back()), "색");
}

TEST_F(ColorTableTest, CancelWritesNothingAndKeepsState)
{
    c->InitLayerColor("암갈색", 5, 2);
    c->Show();
    c->cmdCancel.SetValue(true);
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(c->Visible());
    EXPECT_EQ(c->txtLayerColor.Text(), "암갈색");
    EXPECT_EQ(Marked(), std::make_tuple(0, 1, -1));
}

// A layer without a colour shows none, whatever the window showed before: "입력" writes nothing of the
// colour of another layer.
TEST_F(ColorTableTest, ALayerWithoutAColourShowsNone)
{
    for (const char* none : {"", "  "}) {
        c->InitLayerColor("암갈색", 5, 2);
        c->InitLayerColor(QString::fromLatin1(none), 5, 4);
        EXPECT_EQ(c->txtLayerColor.Text(), "") << '"' << none << '"';
        EXPECT_EQ(Marked(), std::make_tuple(-1, -1, -1));
        EXPECT_EQ(c->TargetRow(), 4);
    }
    c->cmdInput.SetValue(true);
    EXPECT_EQ(writes, (std::vector<std::tuple<long, long, QString>>{{5L, 4L, QString()}}));
}

TEST_F(ColorTableTest, CentredOnLoad)
{
    EXPECT_NEAR(c->Left(), (forms::Screen::Width() - c->Width()) / 2, 15);
    EXPECT_NEAR(c->Top(), (forms::Screen::Height() - c->Height()) / 2, 15);
}

}  // namespace
