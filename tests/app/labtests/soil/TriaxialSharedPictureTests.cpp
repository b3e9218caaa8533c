// A graph of the triaxial page is one file for every specimen of its test type: a pick for one specimen
// is the picture of every specimen that names the file, those a count cut off too.
#include "tests/app/labtests/soil/TriaxialFixture.h"

#include "app/labtests/soil/frmTriaxialSand.h"

#include <QTest>

// Red picked for CU specimens 1 and 3, specimen 3 cut off by a count of 2, green picked for specimen 2,
// the count back at 3: every specimen shows green, and the save stores green's path beside the one file,
// which holds green.
TEST_F(TriaxialSpecimens, APickOfASharedGraphIsTheGraphOfEverySpecimenThatNamesIt)
{
    StoredType("P0142BH001UD01", "CU", 30);
    for (int i = 1; i <= 3; ++i)
        StoredSpecimen("P0142BH001UD01", "CU", i, 10 * i);
    frmTriaxialSand& page = Open<frmTriaxialSand>();
    page.SSTab.SetTab(1);
    page.Outer().show();
    QApplication::setActiveWindow(&page.Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    const QString red = PickedPicture("red.jpg", 250);
    const QString green = PickedPicture("green.jpg", 10);
    for (long column : {1L, 3L}) {
        page.fpSpread(1).Click(column, 1);
        (*ui)->AnswerOpen(red);
        page.cmdPicture(0).SetValue(true);
    }
    TypeSpecimenCount(page, 1, "2");
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 2);
    page.fpSpread(1).Click(2, 1);
    (*ui)->AnswerOpen(green);
    page.cmdPicture(0).SetValue(true);
    TypeSpecimenCount(page, 1, "3");
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 3);
    const QString name = "P0142BH001UD01CU_I1.jpg";
    EXPECT_EQ(page.CUGraphImage().mid(1), QStringList({name, "0", name, "0", name, "0"}));
    EXPECT_EQ(page.CUGraphLocal().mid(1), QStringList({green, "0", green, "0", green, "0"}));
    for (long column : {1L, 2L, 3L}) {
        SCOPED_TRACE(column);
        page.fpSpread(1).Click(column, 1);
        EXPECT_EQ(page.txtImageName(0).Text(), green);
        EXPECT_FALSE(page.Label_Img(0).Visible());
    }
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Rows("select GRAPH_IMAGE1, GRAPH_LOCAL1 from GEO_TRIAXIAL_CU order by TRICU_TESTORDER"),
              QStringList(3, name + "|" + green));
    EXPECT_EQ(Content(Folder() + "/" + name), Content(green));
}
