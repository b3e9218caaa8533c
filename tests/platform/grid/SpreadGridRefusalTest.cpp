// A value the program refuses as its typing ends (a page's Change that tells why and gives the cell back
// its text, or text typed into a list cell that begins no entry) leaves that cell the active cell, holding
// the keyboard, whichever key or click ended the typing: the value typed next goes into the cell refused,
// not into the cell the key moved to. With the scripted box and with the real modal box closed by a timer.
#include "tests/platform/grid/SpreadGridFixture.h"
#include "tests/support/UserKeys.h"

#include "platform/forms/Interaction.h"
#include "platform/grid/GridEventObserver.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/ScriptedInteraction.h"

#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

class SpreadGridRefusalTest : public SpreadGridTest {
protected:
    void SetUp() override
    {
        SpreadGridTest::SetUp();
        box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("txtOther"));
        window.layout()->addWidget(box);
        box->show();
        grid->SetColHeaderRows(1);
        grid->SetText(2, 0, QStringLiteral("시료종류"));
        grid->SetCol(2);
        grid->SetRow(-1);
        grid->SetCellType(grid::CellTypeComboBox);
        grid->SetTypeComboBoxList(QStringLiteral("표준관입시료\t불교란시료\t매립토층"));
        // As a page refuses: a box telling why, the cell given back the text it held before the edit.
        grid->Change = [this](long c, long r) {
            events.push_back({"Change", c, r, grid->GetText(c, r)});
            if (grid->GetText(c, r) != QStringLiteral("9x"))
                return;
            forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
            grid->SetText(c, r, grid->TextBeforeEdit(c, r).value_or(QString()));
            grid->ReturnToRefusedCell(c, r);
        };
        grid::SetListTextRefusedObserver([](SpreadGrid&, long, long, const QString& list, const QString& typed) {
            forms::MsgBox(typed + QStringLiteral(" is no ") + list, forms::vbOKOnly + forms::vbInformation);
        });
    }
    void TearDown() override
    {
        grid::SetListTextRefusedObserver({});
        SpreadGridTest::TearDown();
    }
    void Refill()
    {
        grid->SetEditMode(false);
        for (long r = 1; r <= 4; ++r) {
            grid->SetText(1, r, QStringLiteral("1%1").arg(r));
            grid->SetText(2, r, QStringLiteral("표준관입시료"));
            grid->SetText(3, r, QStringLiteral("3%1").arg(r));
        }
        events.clear();
    }

    QLineEdit* box = nullptr;
};

struct Ending {
    const char* what;
    // Ends the typing of cell (c, 2).
    std::function<void(long c)> end;
};

TEST_F(SpreadGridRefusalTest, TheCellRefusedIsTheActiveCellAndTakesTheNextValue)
{
    const Ending endings[] = {
        {"Right", [this](long) { Key(Qt::Key_Right); }},
        {"Left", [this](long) { Key(Qt::Key_Left); }},
        {"Tab", [this](long) { Key(Qt::Key_Tab); }},
        {"Return", [this](long) { Key(Qt::Key_Return); }},
        {"Down", [this](long) { Key(Qt::Key_Down); }},
        {"Up", [this](long) { Key(Qt::Key_Up); }},
        {"a click on another cell", [this](long c) { ClickCell(c == 1 ? 3 : 1, 4); }},
        {"a click on another control",
         [this](long) {
             QTest::mouseClick(box, Qt::LeftButton);
             QCoreApplication::processEvents();
         }},
    };
    struct Cell {
        const char* what;
        long col;
        const char* refused;
        const char* before;   // what the cell shows after the refusal
        const char* told;
    };
    const Cell cells[] = {
        {"a number cell whose Change refuses", 1, "9x", "12", "숫자를 입력하세요"},
        {"a list cell, text that begins no entry", 2, "매립층", "표준관입시료", "매립층 is no 시료종류"},
    };
    for (const bool real : {false, true}) {
        for (const Cell& cell : cells) {
            for (const Ending& ending : endings) {
                SCOPED_TRACE(std::string(real ? "the real box, " : "the scripted box, ") + cell.what + ", " + ending.what);
                Refill();
                std::unique_ptr<RealMessageBoxes> realBoxes;
                std::optional<ScriptedInteraction::Guard> script;
                if (real)
                    realBoxes = std::make_unique<RealMessageBoxes>(RealMessageBoxes::Answer::Enter);
                else
                    (script.emplace(), (*script)->AnswerMsgBox());
                ClickCell(cell.col, 2);
                TypeKeys(*grid, QString::fromUtf8(cell.refused));
                ending.end(cell.col);
                QCoreApplication::processEvents();
                const QStringList told = real ? realBoxes->Texts() : [&] {
                    QStringList texts;
                    for (const auto& e : (*script)->Transcript())
                        texts << e.text;
                    return texts;
                }();
                EXPECT_EQ(told, QStringList{QString::fromUtf8(cell.told)});
                EXPECT_EQ(grid->GetText(cell.col, 2), QString::fromUtf8(cell.before));
                EXPECT_EQ(grid->ActiveCol(), cell.col);
                EXPECT_EQ(grid->ActiveRow(), 2);
                EXPECT_FALSE(grid->EditMode());
                QWidget* focus = QApplication::focusWidget();
                EXPECT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)))
                    << "the keys go to " << (focus ? focus->metaObject()->className() : "nothing");
                EXPECT_EQ(QApplication::activeWindow(), &window);
                EXPECT_TRUE(Named("Click").empty() || Named("Click").back().col == cell.col)
                    << "a click was raised for the cell the refusal kept the user from";
                // The next value goes into the cell refused; the others keep theirs.
                const char* next = cell.col == 1 ? "45" : "불교";
                TypeKeys(*grid, QString::fromUtf8(next));
                Key(Qt::Key_Return);
                EXPECT_EQ(grid->GetText(cell.col, 2), QString::fromUtf8(cell.col == 1 ? "45" : "불교란시료"));
                for (const long r : {1L, 3L, 4L})
                    EXPECT_EQ(grid->GetText(1, r), QStringLiteral("1%1").arg(r));
                for (const long r : {1L, 2L, 3L, 4L})
                    EXPECT_EQ(grid->GetText(3, r), QStringLiteral("3%1").arg(r));
                EXPECT_TRUE(box->text().isEmpty()) << "the next value went into the other control";
                box->clear();
            }
        }
    }
}

// A value the Change takes is no refusal: the key that ended the typing moves on as always.
TEST_F(SpreadGridRefusalTest, AValueTakenLeavesTheMoveAsTheKeyMadeIt)
{
    Refill();
    ClickCell(1, 2);
    Type("77");
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("77"));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 2);
}

}  // namespace
