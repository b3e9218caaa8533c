/*
 * Plays short scripts of edits against PageEdits and its Lines and checks two moments: what the
 * page shows straight after the edits, and what is on disk after the save. Lines keeps, for each
 * line shown, the stored row it came from and its pictures. The save has two steps taken in a
 * fixed order here: Saved hands the lines their row keys, then StoreFiles brings the picture
 * folder in step with the names shown. Until StoreFiles runs, the folder must be unchanged, which
 * is what lets a user drop the edits with Clear.
 */
#include "app/foundation/PageEdits.h"
#include "app/foundation/TestPictures.h"
#include "platform/forms/Form.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A script of commands on a grid of stored lines a, b, c, and what each line then comes from.
TEST(PageEditsLines, EachLineKeepsTheStoredRowItCameFrom)
{
    // Lines count from 1 and an empty origin marks a line with no stored row. The last three lists
    // tell apart how stored rows left the page: deleted one by one, cut off by a lowered count,
    // and gone, which takes in both.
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
        // Changed compares with the loaded state and does not record that commands ran: inserting
        // a line and deleting it again shows a, b, c with nothing deleted, so the page counts as
        // unchanged.
        EXPECT_EQ(lines.Changed(), c.shown != QStringList({"a", "b", "c"}) || !c.deleted.isEmpty()) << c.what;
        // After Saved the present lines are the new starting point, even where a blank line is
        // passed with an empty key.
        lines.Saved(shown);
        EXPECT_FALSE(lines.Changed()) << c.what;
    }
}

TEST(PageEdits, PicturesOfDeletedTestsGoOnlyWithTheSave)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/ROCK_UNIAXIAL");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each file holds its own name as content; here it matters just whether the files exist.
    for (const char* name : {"T_1_I1.jpg", "T_2_I1.jpg"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    forms::Form page(QStringLiteral("frmPageEditsTest"));
    PageEdits edits;
    edits.RemovePictureAtSave(folder, QStringLiteral("T_2_I1.jpg"));
    // Cutting this name down to its last part would delete the other test's picture in the folder,
    // which the final check on T_1_I1.jpg would show. The refused name must not make StoreFiles
    // return false either, nor leave the edits marked as changed.
    edits.RemovePictureAtSave(folder, QStringLiteral("../T_1_I1.jpg"));  // never a path outside its folder
    EXPECT_TRUE(edits.Changed());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/T_2_I1.jpg")));  // nothing before the save
    EXPECT_TRUE(edits.StoreFiles(page));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/T_2_I1.jpg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/T_1_I1.jpg")));
    EXPECT_FALSE(edits.Changed());
}


// The pictures of a grid of stored lines a, b, c with stored pictures a.jpg and c.jpg (b has none): each
// command changes the page only; the save's files follow what each line shows, by its Key.
class LinePictures : public ::testing::Test {
protected:
    // Runs before the test and again for each case of a table, so it must work on a folder that
    // was removed or that still holds its files. The edits object is not rebuilt: loading the
    // lines afresh is what resets it between cases.
    void SetUp() override
    {
        folder = dir.path() + QStringLiteral("/FIELD");
        ASSERT_TRUE(QDir().mkpath(folder));
        Put("a.jpg", "A");
        Put("c.jpg", "C");
        picked = dir.path() + QStringLiteral("/picked.jpg");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picked, "JPG"));
        lines.Load({"a", "b", "c"});
        lines.LoadPicture(1, 1, folder, "a.jpg", "C:/a.jpg");
        lines.LoadPicture(2, 1, folder, "0", "0");
        lines.LoadPicture(3, 1, folder, "c.jpg", "");
    }
    void Put(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // name=content for the texts written here, name=picked for the file picked.
    QStringList Files() const
    {
        // Hidden files are listed too, so a temporary copy left behind by the save would make the
        // comparison fail. The name order keeps the result comparable with the fixed lists.
        QStringList files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile file(folder + u'/' + name);
            // The texts written by the tests are one byte long while a JPEG is far longer, so the
            // size alone tells them apart. A file that cannot be opened shows as a name with
            // nothing after the equals sign.
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            files << name + u'=' + (bytes.size() > 2 ? QStringLiteral("picked") : QString::fromLatin1(bytes));
        }
        return files;
    }
    QStringList Names() const
    {
        QStringList names;
        for (long i = 1; i <= lines.Shown(); ++i)
            names << lines.PictureName(i, 1);
        return names;
    }

public:
    // Public because the scripts are lambdas that reach these members through a LinePictures
    // reference, and a test body, being a derived class, could not use protected members that way.
    QTemporaryDir dir;
    QString folder;
    QString picked;
    PageEdits edits;
    // Bound to the lines inside edits, so it must be declared after edits: members are initialised
    // in the order of their declaration.
    PageEdits::Lines& lines = edits.GridLines(4);
};

TEST_F(LinePictures, EachLineShowsItsOwnPictureAndTheSaveStoresIt)
{
    struct Case {
        const char* what;
        std::function<void(LinePictures&)> script;
        QStringList names;  // what lines 1.. show after the script
        QStringList files;  // the folder after the save
    };
    const Case cases[] = {
        {"nothing", [](LinePictures&) {}, {"a.jpg", "", "c.jpg"}, {"a.jpg=A", "c.jpg=C"}},
        {"삭제 of line 2", [](LinePictures& t) { t.lines.Delete(2); }, {"a.jpg", "c.jpg"}, {"a.jpg=A", "c.jpg=C"}},
        {"삭제 of line 1: its picture goes", [](LinePictures& t) { t.lines.Delete(1); }, {"", "c.jpg"}, {"c.jpg=C"}},
        {"the picture of line 3 deleted", [](LinePictures& t) { t.lines.RemovePicture(3, 1); }, {"a.jpg", "", ""}, {"a.jpg=A"}},
        {"a pick for line 2",
         [](LinePictures& t) { t.lines.PickPicture(2, 1, t.folder, "b.jpg", t.picked, t.picked); },
         {"a.jpg", "b.jpg", "c.jpg"}, {"a.jpg=A", "b.jpg=picked", "c.jpg=C"}},
        {"삭제 of line 2, a pick for line 1, the picture of line 2 (was 3) deleted",
         [](LinePictures& t) {
             t.lines.Delete(2);
             t.lines.PickPicture(1, 1, t.folder, "a.jpg", t.picked, t.picked);
             t.lines.RemovePicture(2, 1);
         },
         {"a.jpg", ""}, {"a.jpg=picked"}},
        // 삽입 before the first line: every test takes the next number, and its picture the next name.
        {"삽입 renumbering a chain",
         [](LinePictures& t) {
             t.lines.Insert(0);
             t.lines.RenamePicture(2, 1, "b.jpg");
             t.lines.RenamePicture(4, 1, "d.jpg");
         },
         {"", "b.jpg", "", "d.jpg"}, {"b.jpg=A", "d.jpg=C"}},
        {"a chain onto a stored name", [](LinePictures& t) {
             t.lines.RenamePicture(1, 1, "c.jpg");
             t.lines.RenamePicture(3, 1, "e.jpg");
         },
         {"c.jpg", "", "e.jpg"}, {"c.jpg=A", "e.jpg=C"}},
        {"a count cuts line 3 off", [](LinePictures& t) { t.lines.Resize(2); }, {"a.jpg", ""}, {"a.jpg=A"}},
        {"a count cuts line 3 off and brings it back", [](LinePictures& t) { t.lines.Resize(2); t.lines.Resize(3); },
         {"a.jpg", "", "c.jpg"}, {"a.jpg=A", "c.jpg=C"}},
        {"a line deleted whose picture is not its own", [](LinePictures& t) {
             t.lines.DisownStoredPicture(1, 1);
             t.lines.Delete(1);
         },
         {"", "c.jpg"}, {"a.jpg=A", "c.jpg=C"}},
    };
    forms::Form page(QStringLiteral("frmLinePicturesTest"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.script(*this);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Files(), QStringList({"a.jpg=A", "c.jpg=C"}));  // nothing before the save
        // The page's save: its rows written (a new line takes a row of its own), then the files.
        QStringList rows;
        // An inserted line has no origin, so it gets a made-up key such as "new1", as a real save
        // would give it a row of its own. Saved takes one key for each line shown, in line order.
        for (long i = 1; i <= lines.Shown(); ++i)
            rows << (lines.Origin(i).isEmpty() ? QStringLiteral("new%1").arg(i) : lines.Origin(i));
        lines.Saved(rows);
        EXPECT_TRUE(edits.StoreFiles(page));
        EXPECT_EQ(Files(), c.files);
        EXPECT_EQ(Names(), c.names);
        EXPECT_FALSE(edits.Changed());
        // Files such as b.jpg from a pick would otherwise still lie in the folder when the next
        // case checks it before its save.
        QDir(folder).removeRecursively();
    }
}

// Lines a, b, c that all name one stored file s.jpg (the graph a test type's specimens share): the save
// writes the file once or removes it once, and keeps it while a line shown names it.
TEST_F(LinePictures, LinesSharingOneFileWriteItOnceAndRemoveItOnce)
{
    struct Case {
        const char* what;
        std::function<void(LinePictures&)> script;
        QStringList files;  // the folder after the save
    };
    // Shared by several cases, which capture it by reference; it needs three lines shown, so it
    // has to run before a script deletes or cuts any.
    const auto pickAll = [](LinePictures& t) {
        for (long line = 1; line <= 3; ++line)
            t.lines.PickPicture(line, 1, t.folder, "s.jpg", t.picked, t.picked);
    };
    const Case cases[] = {
        {"nothing", [](LinePictures&) {}, {"s.jpg=S"}},
        {"a pick for every line", pickAll, {"s.jpg=picked"}},
        {"a pick for lines 1 and 3, line 2 deleted",
         [](LinePictures& t) {
             t.lines.Delete(2);
             t.lines.PickPicture(1, 1, t.folder, "s.jpg", t.picked, t.picked);
             t.lines.PickPicture(2, 1, t.folder, "s.jpg", t.picked, t.picked);
         },
         {"s.jpg=picked"}},
        {"a pick for every line, line 1 deleted and line 3 cut off",
         [&](LinePictures& t) {
             pickAll(t);
             t.lines.Delete(1);
             t.lines.Resize(1);
         },
         {"s.jpg=picked"}},
        {"the picture of line 1 deleted, lines 2 and 3 keep it", [](LinePictures& t) { t.lines.RemovePicture(1, 1); }, {"s.jpg=S"}},
        {"the picture of every line deleted",
         [](LinePictures& t) {
             for (long line = 1; line <= 3; ++line)
                 t.lines.RemovePicture(line, 1);
         },
         {}},
        {"lines 1 and 2 deleted, line 3 cut off",
         [](LinePictures& t) {
             t.lines.Delete(1);
             t.lines.Delete(1);
             t.lines.Resize(0);
         },
         {}},
        {"a pick for every line, then every line deleted",
         [&](LinePictures& t) {
             // The picks were never stored, so they must vanish with their lines, and the stored
             // s.jpg has to go as well.
             pickAll(t);
             for (int k = 0; k < 3; ++k)
                 t.lines.Delete(1);
         },
         {}},
    };
    forms::Form page(QStringLiteral("frmLinePicturesTest"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Replaces the two files and the loaded lines that SetUp made with one shared file named
        // by all three lines.
        QFile::remove(folder + "/a.jpg");
        QFile::remove(folder + "/c.jpg");
        Put("s.jpg", "S");
        lines.Load({"a", "b", "c"});
        for (long line = 1; line <= 3; ++line)
            lines.LoadPicture(line, 1, folder, "s.jpg", "");
        c.script(*this);
        EXPECT_EQ(Files(), QStringList({"s.jpg=S"}));  // nothing before the save
        QStringList rows;
        for (long i = 1; i <= lines.Shown(); ++i)
            rows << lines.Origin(i);
        lines.Saved(rows);
        EXPECT_TRUE(edits.StoreFiles(page));
        EXPECT_EQ(Files(), c.files);  // no copy left beside it
        // After the save the stored name has caught up with the shown one, both being empty for a
        // line whose picture was deleted. A later save would otherwise start from an outdated file
        // name.
        for (long i = 1; i <= lines.Shown(); ++i)
            EXPECT_EQ(lines.PictureOf(i, 1)->stored, lines.PictureName(i, 1)) << "line " << i;
        EXPECT_FALSE(edits.Changed());
        QDir(folder).removeRecursively();
    }
}

TEST_F(LinePictures, TheSavedLinesKeepTheirPicturesUnderTheirNewKeys)
{
    forms::Form page(QStringLiteral("frmLinePicturesTest"));
    lines.Delete(1);
    lines.RenamePicture(2, 1, "b.jpg");
    lines.Saved({"b", "c"});  // the save renumbered the rows
    // The pending rename must survive Saved, since the file itself moves only in StoreFiles.
    EXPECT_EQ(Names(), QStringList({"", "b.jpg"}));
    EXPECT_TRUE(edits.StoreFiles(page));
    EXPECT_EQ(Files(), QStringList({"b.jpg=C"}));
    EXPECT_EQ(lines.PictureOf(2, 1)->stored, "b.jpg");
}

TEST_F(LinePictures, AClearDropsEveryPictureAndWritesNothing)
{
    forms::Form page(QStringLiteral("frmLinePicturesTest"));
    // One pending write and one pending removal, so that Clear has both kinds to drop.
    lines.PickPicture(2, 1, folder, "b.jpg", picked, picked);
    lines.RemovePicture(1, 1);
    EXPECT_TRUE(edits.Changed());
    edits.Clear();
    EXPECT_FALSE(edits.Changed());
    // With nothing pending StoreFiles still succeeds; a.jpg stays and b.jpg is never made.
    EXPECT_TRUE(edits.StoreFiles(page));
    EXPECT_EQ(Files(), QStringList({"a.jpg=A", "c.jpg=C"}));
}

}  // namespace
