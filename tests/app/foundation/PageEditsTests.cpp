#include "app/foundation/PageEdits.h"
#include "app/foundation/TestPictures.h"
#include "platform/forms/Form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A script of commands on a grid of stored lines a, b, c, and what each line then comes from.
TEST(PageEditsLines, EachLineKeepsTheStoredRowItCameFrom)
{
    struct Case {
        const char* what;
        void (*script)(PageEdits::Lines&);
        QStringList shown;  // origins of the lines shown
        QStringList deleted, cut, gone;
    };
    const Case cases[] = {
        {"loaded", [](PageEdits::Lines&) {}, {"a", "b", "c"}, {}, {}, {}},
        {"insert after 1", [](PageEdits::Lines& l) { l.Insert(1); }, {"a", "", "b", "c"}, {}, {}, {}},
        {"insert before the first", [](PageEdits::Lines& l) { l.Insert(0); }, {"", "a", "b", "c"}, {}, {}, {}},
        {"delete 2", [](PageEdits::Lines& l) { l.Delete(2); }, {"a", "c"}, {"b"}, {}, {"b"}},
        {"count 3 to 1", [](PageEdits::Lines& l) { l.Resize(1); }, {"a"}, {}, {"b", "c"}, {"b", "c"}},
        {"count lowered and raised", [](PageEdits::Lines& l) { l.Resize(1); l.Resize(4); }, {"a", "b", "c", ""}, {}, {}, {}},
        // 삽입 after a lowered count gives a blank line, never a stored line cut off
        {"count lowered, insert", [](PageEdits::Lines& l) { l.Resize(1); l.Insert(1); }, {"a", ""}, {}, {"b", "c"}, {"b", "c"}},
        {"count lowered, insert, raised", [](PageEdits::Lines& l) { l.Resize(1); l.Insert(1); l.Resize(3); }, {"a", "", "b"}, {}, {"c"}, {"c"}},
        {"insert then delete the new line", [](PageEdits::Lines& l) { l.Insert(1); l.Delete(2); }, {"a", "b", "c"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        PageEdits::Lines lines;
        lines.Load({"a", "b", "c"});
        c.script(lines);
        QStringList shown;
        for (long i = 1; i <= lines.Shown(); ++i)
            shown << lines.Origin(i);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(lines.Deleted(), c.deleted) << c.what;
        EXPECT_EQ(lines.Cut(), c.cut) << c.what;
        EXPECT_EQ(lines.Gone(), c.gone) << c.what;
        EXPECT_EQ(lines.Changed(), c.shown != QStringList({"a", "b", "c"}) || !c.deleted.isEmpty()) << c.what;
        lines.Saved(shown);
        EXPECT_FALSE(lines.Changed()) << c.what;
    }
}

TEST(PageEdits, PicturesOfDeletedTestsGoOnlyWithTheSave)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/ROCK_UNIAXIAL");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"T_1_I1.jpg", "T_2_I1.jpg"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    forms::Form page(QStringLiteral("frmPageEditsTest"));
    PageEdits edits;
    edits.RemovePictureAtSave(folder, QStringLiteral("T_2_I1.jpg"));
    edits.RemovePictureAtSave(folder, QStringLiteral("../T_1_I1.jpg"));  // never a path outside its folder
    EXPECT_TRUE(edits.Changed());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/T_2_I1.jpg")));  // nothing before the save
    EXPECT_TRUE(edits.StoreFiles(page));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/T_2_I1.jpg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/T_1_I1.jpg")));
    EXPECT_FALSE(edits.Changed());
}

}  // namespace
