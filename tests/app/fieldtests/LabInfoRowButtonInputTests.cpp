// 삽입 and 삭제 on a list tab change the page's rows without writing them: the page then holds input that
// is not stored, asked about like any typed cell.
#include "tests/app/fieldtests/LabInfoFixture.h"

#include "platform/forms/TypedInput.h"

TEST_F(LabInfoPage, InsertAndDeleteOnAListTabMarkThePageAsTyped)
{
    struct Case {
        const char* what;
        bool insert;
        long row;  // the row chosen before the button
        long rows;  // the rows shown afterwards
    };
    const Case cases[] = {
        {"삽입 after the last SPT row", true, 2, 3},
        {"삽입 between the SPT rows", true, 1, 3},
        {"삭제 of the first SPT row", false, 1, 1},
        {"삭제 of the last SPT row", false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = Open();
        page.SSTab.SetTab(0);
        ASSERT_EQ(page.fpSpread(0).MaxRows(), 2);
        ASSERT_FALSE(forms::InputTyped(page));
        page.fpSpread(0).Click(2, c.row);
        (c.insert ? page.cmInsert : page.cmDelete).SetValue(true);
        EXPECT_TRUE((*ui)->Messages().empty());
        EXPECT_EQ(page.fpSpread(0).MaxRows(), c.rows);
        EXPECT_TRUE(forms::InputTyped(page));
        // Nothing is written until the page is saved.
        EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
        UnloadLettingGo();
    }
}
