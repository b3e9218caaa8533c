// The test-count box of a rock page typed into as a user types: every key stays in the box.
#include "tests/app/labtests/rock/RockFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/labtests/rock/frmRockUniaxial.h"

#include <QApplication>
#include <QTest>

namespace {

class RockCountTyping : public RockProject {
protected:
    static QStringList FirstRow(RockTestForm& page)
    {
        QStringList cells;
        for (long c = 1; c <= page.fpSpread.MaxCols(); ++c)
            cells << GetCellText(page.fpSpread, c, 1);
        return cells;
    }
};

}  // namespace

// 암석일축압축시험 with three stored tests: clicked, selected, "1", "2", Enter gives the count 12 and no
// cell changed. The "1" handed the grid the focus with its first cell open, so the "2" replaced 12.1.
// A third digit is refused by the real message box; the count typed again is still the count typed.
TEST_F(RockCountTyping, ACountOfTwoDigitsTypedAfterAClickStaysInTheBox)
{
    int order = 0;
    for (const char* depth : {"12.1", "13.2", "14.3"}) {
        ++order;
        Exec("insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER, RUNI_DEPTH_FROM, RUNI_DEPTH_TO) "
             "values ('P0142BH001', 'P0142BH001N01', ?, ?, 20)",
             {order, QString(depth)});
    }
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    ASSERT_EQ(FirstRow(page), QStringList({"12.1", "13.2", "14.3"}));
    QStringList expected{"12.1", "13.2", "14.3"};
    while (expected.size() < 12)
        expected << QString();

    ClickAndTypeCount(page.txtTestNum, "12");
    EXPECT_EQ(page.txtTestNum.Text(), "12");
    EXPECT_EQ(page.fpSpread.MaxCols(), 12);
    EXPECT_EQ(FirstRow(page), expected);
    EXPECT_TRUE((*ui)->Transcript().empty());

    RealMessageBoxes boxes;
    ClickAndTypeCount(page.txtTestNum, "123");
    EXPECT_EQ(boxes.Texts(), QStringList{"주의: 최고 2 자리까지의 값을 입력하세요."});
    ClickAndTypeCount(page.txtTestNum, "12");
    EXPECT_EQ(page.txtTestNum.Text(), "12");
    EXPECT_EQ(page.fpSpread.MaxCols(), 12);
    EXPECT_EQ(FirstRow(page), expected);
    EXPECT_EQ(boxes.Texts().size(), 1);
}
