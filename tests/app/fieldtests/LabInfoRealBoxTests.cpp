// Typing refused values into the field test grids with the program's real message box: the box runs its
// own event loop in the middle of the key press that typed the value.
#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

namespace {

using LabInfoRealBoxes = LabInfoPage;

}  // namespace

TEST_F(LabInfoRealBoxes, ALetterInTheDepthOrTcrCellIsToldAndTheTypingAndTheSaveGoOn)
{
    struct Case {
        const char* what;
        int tab;
        QStringList rowsBefore;   // written by code first
        long col, row;
        const char* refused;      // typed: its last key is refused with the box
        const char* afterBox;     // typed after one Backspace once the box is closed
        RealMessageBoxes::Answer answer;
        QString query;
        QStringList stored;
    };
    const QString spt = "select DEPTH_SPT, SPT_N, SPT_DEPTH from GEO_SPT where HOLE_CODE = 'P0142CB001' order by DEPTH_SPT";
    const QString rqd = "select RT_DEPTH_FROM, RT_DEPTH_TO, TCR, RQD from GEO_RQD where HOLE_CODE = 'P0142CB001'";
    const std::vector<Case> cases = {
        {"SPT depth, OK by Enter", 0, {"1.5|12|30", "3|20|30", "|15|30"}, 1, 3, "4x", ".5", RealMessageBoxes::Answer::Enter,
         spt, {"1.5|12|30", "3|20|30", "4.5|15|30"}},
        {"SPT depth, OK by a click", 0, {"1.5|12|30", "3|20|30", "|15|30"}, 1, 3, "4a", ".5",
         RealMessageBoxes::Answer::ClickOk, spt, {"1.5|12|30", "3|20|30", "4.5|15|30"}},
        {"TCR", 1, {"1|2||50"}, 3, 1, "9x", "0", RealMessageBoxes::Answer::Enter, rqd, {"1|2|90|50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = OpenAt(c.tab);
        page.txtNum(c.tab).SetText(QString::number(c.rowsBefore.size()));
        Type(page.fpSpread(c.tab), c.rowsBefore);
        grid::SpreadGrid& grid = page.fpSpread(c.tab);
        {
            RealMessageBoxes boxes(c.answer);
            OpenCellForTyping(grid, c.col, c.row);
            TypeKeys(grid, QString::fromUtf8(c.refused));
            EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
            PressKey(grid, Qt::Key_Backspace);
            TypeKeys(grid, QString::fromUtf8(c.afterBox));
            PressKey(grid, Qt::Key_Return);
            EXPECT_EQ(boxes.Texts().size(), 1);
        }
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(Rows(c.query), c.stored);
        forms::Unload<frmLabInfo>();
    }
}
