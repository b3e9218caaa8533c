/*
 * Checks how picture files are named, moved and renamed, how name arrays follow their rows or
 * columns, and how a picked picture reaches its folder. File cases fill a subfolder of gImagePath,
 * call the function and compare the folder as name=content entries, so a lost, swapped or
 * left-over file shows in one comparison. Array cases go through one table runner on 1-based lists
 * in which "0" marks no picture. Pick cases take two steps: the pick is only recorded in the
 * page's edit state, and StoreFiles later copies the file, so what happens in between decides the
 * result.
 */
#include "tests/app/foundation/HousekeepingProject.h"

#include "app/foundation/TestPictures.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedInteraction.h"

#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include <stdexcept>

namespace {

using TestPicturesTest = HousekeepingProject;

// The kind selects which numbers follow the base: 1 none, 2 the n part, 3 both, 4 only the k part
// after "_I". Numbers lose their leading zeros, so kind 3 with "02" and "1" ends in "_2_I1.jpg". A
// kind outside 1 to 4 gives an empty name, not an error.
TEST(TestPictures, MakeImageNameBuildsEachKind)
{
    // n and k are texts, so that zero-padded and empty values can be tried; a kind that does not
    // use one of them ignores it, as with the empty n under kind 4.
    struct Case { short kind; const char* base; const char* n; const char* k; const char* name; };
    const Case cases[] = {
        {1, "P0142CB001SS01", "3", "2", "P0142CB001SS01.jpg"},
        {2, "P0142CB001SS01", "3", "2", "P0142CB001SS01_3.jpg"},
        {3, "P0142CB001SS01", "3", "2", "P0142CB001SS01_3_I2.jpg"},
        {4, "P0142CB001SS01", "3", "2", "P0142CB001SS01_I2.jpg"},
        {3, "P0142CB001RU01", "02", "1", "P0142CB001RU01_2_I1.jpg"},
        {2, "P0142CB001RU01", "12", "1", "P0142CB001RU01_12.jpg"},
        {4, "P0142CB001SS01CU", "", "01", "P0142CB001SS01CU_I1.jpg"},
        {4, "CB001", "0", "2", "CB001_I2.jpg"},
        {1, "P0142CB001W03", "", "", "P0142CB001W03.jpg"},
        {0, "P0142CB001SS01", "3", "2", ""},
        {5, "P0142CB001SS01", "3", "2", ""},
        {-1, "P0142CB001SS01", "3", "2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeImageName(c.kind, c.base, c.n, c.k, ".jpg"), QString(c.name)) << c.kind << " " << c.n << " " << c.k;
}

// A move replaces an older file of the target name, but only when there is a source to put there.
// With a missing source the target must survive, and a move onto its own name must not delete the
// one file there is.
TEST_F(TestPicturesTest, MoveImageFileMovesReplacesAndKeeps)
{
    // before is written to the folder first; after is the whole folder afterwards as name=content
    // entries, so a source left behind fails the case too.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> before;  // name, content
        const char* target;
        const char* source;
        QStringList after;
    };
    const Case cases[] = {
        {"plain move", {{"old.jpg", "A"}}, "new.jpg", "old.jpg", {"new.jpg=A"}},
        {"older target replaced", {{"old.jpg", "A"}, {"new.jpg", "B"}}, "new.jpg", "old.jpg", {"new.jpg=A"}},
        {"own name", {{"same.jpg", "A"}}, "same.jpg", "same.jpg", {"same.jpg=A"}},
        {"missing source keeps target", {{"new.jpg", "B"}}, "new.jpg", "old.jpg", {"new.jpg=B"}},
        {"nothing at all", {}, "new.jpg", "old.jpg", {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets its own folder (CASE0, CASE1 and so on), so files left by one case cannot
        // change the listing of the next.
        const QString sub = QStringLiteral("CASE%1").arg(i++);
        for (const auto& [name, content] : c.before)
            PutPicture(sub, name, content);
        // The target comes before the source in the arguments; swapping them would turn a plain
        // move into one with a missing source.
        MoveImageFile(c.target, c.source, gImagePath + "/" + sub);
        EXPECT_EQ(Pictures(sub), c.after) << c.what;
    }
}

// Both arguments must be plain file names inside the folder. Parent steps, subfolders, a backslash
// and an empty target are refused with an exception, unlike a missing source, which is passed over
// silently.
TEST_F(TestPicturesTest, MoveImageFileCreatesTheFolderAndRefusesPathsOutOfIt)
{
    const QString folder = gImagePath + "/SOIL_CBR";
    // Neither the folder nor the source exists yet: the folder is made all the same and no
    // exception comes.
    MoveImageFile("a.jpg", "b.jpg", folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Real files are put at both ends of the refused moves, so a refusal cannot be mistaken for a
    // source that is merely missing.
    PutPicture("SOIL_CBR", "b.jpg", "B");
    PutPicture(".", "outside.jpg", "O");
    for (const auto& [target, source] : std::vector<std::pair<QString, QString>>{
             {"../outside.jpg", "b.jpg"}, {"x.jpg", "../outside.jpg"}, {"sub/x.jpg", "b.jpg"}, {"", "b.jpg"},
             {"x.jpg", ".."}, {"x.jpg", "a\\b.jpg"}}) {
        EXPECT_THROW(MoveImageFile(target, source, folder), fs::FileError) << target.toStdString() << " " << source.toStdString();
    }
    // Both folders are compared after the whole list of refusals, which shows that each exception
    // came before any file was touched.
    EXPECT_EQ(Pictures("SOIL_CBR"), QStringList{"b.jpg=B"});
    EXPECT_EQ(Pictures("."), QStringList{"outside.jpg=O"});
}

// A failure must leave the older target in place until the new content is completely written.
// MoveImageFile reports the failure by throwing; DeleteImageFile, used here as the rename, returns
// normally and leaves the caller's name as it was.
TEST_F(TestPicturesTest, AFailedMoveOrRenameKeepsBothPicturesAndLeavesNoTemporaryFile)
{
    // W02's picture is to take the name of W01, whose older picture is there: the copy cannot be
    // written (the disk fills up), or cannot take the place of a folder of that name.
    const QString source = "P0142CB001W02.jpg";
    const QString target = "P0142CB001W01.jpg";
    // limit is the largest file size in bytes that may be written while the calls run;
    // RLIM_INFINITY leaves writing free, so that case fails only because of the folder.
    struct Case {
        const char* what;
        bool targetIsFolder;
        rlim_t limit;
        QStringList after;
    };
    const Case cases[] = {
        {"the disk fills up during the copy", false, 16 * 1024,
         {"P0142CB001W01.jpg=older", "P0142CB001W02.jpg=<65536 bytes>"}},
        {"a folder holds the new name", true, RLIM_INFINITY, {"P0142CB001W02.jpg=<65536 bytes>"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The move and the rename each get a folder of their own with the same starting files, so
        // both can be held against the same expected list.
        const QString move = QStringLiteral("MOVE%1").arg(i);
        const QString rename = QStringLiteral("RENAME%1").arg(i++);
        for (const QString& sub : {move, rename}) {
            // 64 * 1024 is 65536 bytes, four times the 16 * 1024 limit, so the copy breaks off
            // part way. Pictures shows content of this size as "<65536 bytes>", and a shortened
            // file would show differently.
            PutPicture(sub, source, QByteArray(64 * 1024, 'P'));
            if (c.targetIsFolder)
                ASSERT_TRUE(QDir().mkpath(gImagePath + "/" + sub + "/" + target));
            else
                PutPicture(sub, target, "older");
        }
        QString name = source;
        bool moveFailed = false;
        {
            // The limit is set after the files are prepared, since the 64 KB source could not be
            // written under it, and its block ends before the results are compared.
            FileSizeLimit limit(c.limit);
            // Without an active limit the copy would succeed and the case would test nothing, so
            // the test stops here.
            ASSERT_TRUE(limit.Active());
            try {
                MoveImageFile(target, source, gImagePath + "/" + move);
            } catch (const fs::FileError&) {
                moveFailed = true;
            }
            // Kind 1 builds the name from the base alone, which gives P0142CB001W01.jpg, the same
            // target as in the move above.
            DeleteImageFile(1, "P0142CB001W01", name, gImagePath + "/" + rename, 1, "1");
        }
        EXPECT_TRUE(moveFailed);
        EXPECT_EQ(Pictures(move), c.after);
        // The name must still point to the file that exists; had it changed although the rename
        // failed, the caller would keep a name with the wrong picture behind it.
        EXPECT_EQ(name, source);
        EXPECT_EQ(Pictures(rename), c.after);
    }
}

// The name is passed in and out: it holds the current file name, and becomes the name built from
// kind, base, n and k only if the file was really renamed. The mark "0", a missing file, an
// unknown kind and a name with a path in it leave both name and folder alone.
TEST_F(TestPicturesTest, DeleteImageFileRenamesToTheNameOfTheNewPosition)
{
    // name is the file name before the call and nameAfter the one the caller is left with; n and k
    // are the new position, used only by kinds that put them in the name. For kind 3, n 2 and k
    // "2" turn _1_I2 into _2_I2.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> before;
        short kind;
        const char* base;
        const char* name;
        long n;
        const char* k;
        const char* nameAfter;
        QStringList after;
    };
    const Case cases[] = {
        {"row moves down", {{"P0142CB001W02.jpg", "A"}}, 1, "P0142CB001W03", "P0142CB001W02.jpg", 3, "1",
         "P0142CB001W03.jpg", {"P0142CB001W03.jpg=A"}},
        {"column pair picture", {{"P0142CB001RU01_1_I2.jpg", "A"}}, 3, "P0142CB001RU01", "P0142CB001RU01_1_I2.jpg", 2,
         "2", "P0142CB001RU01_2_I2.jpg", {"P0142CB001RU01_2_I2.jpg=A"}},
        {"a file of the new name is replaced", {{"a.jpg", "A"}, {"P0142CB001W01.jpg", "B"}}, 1, "P0142CB001W01", "a.jpg",
         1, "1", "P0142CB001W01.jpg", {"P0142CB001W01.jpg=A"}},
        {"no picture mark", {{"P0142CB001W01.jpg", "B"}}, 1, "P0142CB001W01", "0", 1, "1", "0", {"P0142CB001W01.jpg=B"}},
        {"own name again", {{"P0142CB001W01.jpg", "B"}}, 1, "P0142CB001W01", "P0142CB001W01.jpg", 1, "1",
         "P0142CB001W01.jpg", {"P0142CB001W01.jpg=B"}},
        {"missing file", {}, 1, "P0142CB001W01", "gone.jpg", 1, "1", "gone.jpg", {}},
        {"unknown kind", {{"a.jpg", "A"}}, 7, "P0142CB001W01", "a.jpg", 1, "1", "a.jpg", {"a.jpg=A"}},
        {"a path is no picture name", {{"a.jpg", "A"}}, 1, "P0142CB001W01", "../CASE0/a.jpg", 1, "1", "../CASE0/a.jpg",
         {"a.jpg=A"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString sub = QStringLiteral("CASE%1").arg(i++);
        for (const auto& [file, content] : c.before)
            PutPicture(sub, file, content);
        // A fresh copy is needed because the call may write the new name into its argument.
        QString name = c.name;
        DeleteImageFile(c.kind, c.base, name, gImagePath + "/" + sub, c.n, c.k);
        EXPECT_EQ(name, QString(c.nameAfter)) << c.what;
        EXPECT_EQ(Pictures(sub), c.after) << c.what;
    }
    // The last case named a path into CASE0, so that folder is looked at again: it still holds
    // just what the first case left there.
    EXPECT_EQ(Pictures("CASE0"), QStringList{"P0142CB001W03.jpg=A"});

    // A missing folder is made; nothing is renamed.
    QString name = "a.jpg";
    DeleteImageFile(1, "P0142CB001W01", name, gImagePath + "/FIELD_PERMEABILITY", 1, "1");
    EXPECT_TRUE(QFileInfo(gImagePath + "/FIELD_PERMEABILITY").isDir());
    EXPECT_EQ(name, "a.jpg");

    // A rename that fails (a folder holds the new name) keeps the file and its name, and is logged.
    gLogModuleErrors = true;
    PutPicture("BLOCKED", "a.jpg", "A");
    // A folder under the new name blocks the rename even though the source a.jpg is there and
    // readable.
    ASSERT_TRUE(QDir().mkpath(gImagePath + "/BLOCKED/P0142CB001W03.jpg"));
    DeleteImageFile(1, "P0142CB001W03", name, gImagePath + "/BLOCKED", 1, "1");
    EXPECT_EQ(name, "a.jpg");
    EXPECT_EQ(Pictures("BLOCKED"), QStringList{"a.jpg=A"});
    const QStringList lines = ErrLogLines(kModuleLogFile);
    // Exactly one line is expected, and the assertion also guards the access to lines[0] below.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(" [Err]modControlInfo -> DeleteImageFile ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("P0142CB001W03.jpg")) << lines[0].toStdString();
}

// RenameImageFile has to follow the same rules as DeleteImageFile: a renamed file changes the
// name, while the mark "0" and a missing file leave it as it is.
TEST_F(TestPicturesTest, RenameImageFileRenamesAsDeleteImageFile)
{
    PutPicture("FIELD_WATERPRESSURE", "P0142CB001W02.jpg", "A");
    struct Case { const char* name; long n; const char* nameAfter; };
    const Case cases[] = {
        {"P0142CB001W02.jpg", 3, "P0142CB001W03.jpg"},  // the row moved down
        {"0", 1, "0"},                                  // no picture
        {"gone.jpg", 1, "gone.jpg"},                    // no file of that name
    };
    // The cases share one folder and run in order. Only the first renames a file; the other two
    // must leave its result alone, which the listing after the loop confirms.
    for (const Case& c : cases) {
        QString name = c.name;
        // The row number is padded to two digits, so row 3 gives P0142CB001W03.
        const QString base = QStringLiteral("P0142CB001W") + QString::number(c.n).rightJustified(2, '0');
        RenameImageFile(1, base, name, gImagePath + "/FIELD_WATERPRESSURE", c.n, "1");
        EXPECT_EQ(name, QString(c.nameAfter)) << c.name;
    }
    EXPECT_EQ(Pictures("FIELD_WATERPRESSURE"), QStringList{"P0142CB001W03.jpg=A"});
}

// "" stands for element 0; an empty list for an array never sized.
QStringList arr(std::initializer_list<const char*> used)
{
    // The leading empty element makes the names 1-based: row r is at index r, and the pair of
    // column c at 2c - 1 and 2c, so column 2 is at 3 and 4.
    QStringList out{QString()};
    for (const char* s : used)
        out << s;
    return out;
}

// count is the number of rows or columns after the change, not before it. For an insert pos is the
// place after which the new one goes; for a delete it is the one removed.
struct ArrayCase {
    const char* what;
    QStringList before;
    long pos;
    short count;
    QStringList after;
};

// Runs one array procedure on each case's array and compares the result.
template <std::size_t N>
void checkArrayCases(void (*procedure)(long, short, QStringList&), const ArrayCase (&cases)[N])
{
    for (const ArrayCase& c : cases) {
        QStringList names = c.before;
        procedure(c.pos, c.count, names);
        EXPECT_EQ(names, c.after) << c.what;
    }
}

// Names move only when the array grows by exactly one column. With two pairs, pos 1 and count 3,
// the first pair stays, two "0" marks follow and b1, b2 move to column 3. A larger growth keeps
// the names at the front and fills up with marks; an equal or smaller count gives marks only.
TEST(TestPictures, ImagePairsInsertKeepsPairsWithTheirColumns)
{
    const ArrayCase cases[] = {
        {"third test after column 1", arr({"a1", "a2", "b1", "b2"}), 1, 3, arr({"a1", "a2", "0", "0", "b1", "b2"})},
        {"before the first", arr({"a1", "a2", "b1", "b2"}), 0, 3, arr({"0", "0", "a1", "a2", "b1", "b2"})},
        {"pos below 0 is before the first", arr({"a1", "a2", "b1", "b2"}), -1, 3, arr({"0", "0", "a1", "a2", "b1", "b2"})},
        {"after the last", arr({"a1", "a2", "b1", "b2"}), 2, 3, arr({"a1", "a2", "b1", "b2", "0", "0"})},
        {"never sized", {}, 0, 2, arr({"0", "0", "0", "0"})},
        {"count 0 does nothing", arr({"a1", "a2"}), 1, 0, arr({"a1", "a2"})},
        {"same count: all marks", arr({"a1", "a2"}), 0, 1, arr({"0", "0"})},
        {"two columns at once: kept at the front", arr({"a1", "a2"}), 0, 3, arr({"a1", "a2", "0", "0", "0", "0"})},
        {"fewer columns: all marks", arr({"a1", "a2", "b1", "b2"}), 1, 1, arr({"0", "0"})},
    };
    checkArrayCases(ImagePairsInsert, cases);
}

// With three pairs, pos 2 and count 2, b1 and b2 drop out and c1, c2 move up to column 2. Only a
// shrink by exactly one closes the gap: a larger one cuts the end off, an equal count gives marks
// only, and count 0 or a pos below 1 changes nothing.
TEST(TestPictures, ImagePairsDeleteDropsThePairOfTheDeletedColumn)
{
    const ArrayCase cases[] = {
        {"column 1 of two", arr({"a1", "a2", "b1", "b2"}), 1, 1, arr({"b1", "b2"})},
        {"column 2 of three", arr({"a1", "a2", "b1", "b2", "c1", "c2"}), 2, 2, arr({"a1", "a2", "c1", "c2"})},
        {"last column", arr({"a1", "a2", "b1", "b2", "c1", "c2"}), 3, 2, arr({"a1", "a2", "b1", "b2"})},
        {"only test left: untouched", arr({"a1", "a2"}), 1, 0, arr({"a1", "a2"})},
        {"pos below 1: untouched", arr({"a1", "a2", "b1", "b2"}), 0, 1, arr({"a1", "a2", "b1", "b2"})},
        {"two columns at once: front kept", arr({"a1", "a2", "b1", "b2", "c1", "c2"}), 1, 1, arr({"a1", "a2"})},
        {"same count: all marks", arr({"a1", "a2"}), 1, 1, arr({"0", "0"})},
    };
    checkArrayCases(ImagePairsDelete, cases);
}

// Deleting the only test leaves its names in the array, because count 0 does nothing. The next
// insert finds one pair for count 1, an equal count, and writes marks, so the new test does not
// inherit the old pictures.
TEST(TestPictures, PairsAfterDeletingTheOnlyTestAndInsertingAgain)
{
    QStringList names = arr({"a1", "a2"});
    ImagePairsDelete(1, 0, names);
    EXPECT_EQ(names, arr({"a1", "a2"}));
    ImagePairsInsert(0, 1, names);
    EXPECT_EQ(names, arr({"0", "0"}));
}

// The same rules as for the pairs, with one name per row: inserting after row 2 of three puts "0"
// at row 3 and moves r to row 4; deleting row 2 of four moves r and s up.
TEST(TestPictures, ImageNamesInsertAndDeleteFollowTheRows)
{
    const ArrayCase inserts[] = {
        {"after row 2", arr({"p", "q", "r"}), 2, 4, arr({"p", "q", "0", "r"})},
        {"before the first", arr({"p", "q", "r"}), 0, 4, arr({"0", "p", "q", "r"})},
        {"after the last", arr({"p", "q", "r"}), 3, 4, arr({"p", "q", "r", "0"})},
        {"never sized", {}, 0, 3, arr({"0", "0", "0"})},
        {"count 0", arr({"p"}), 0, 0, arr({"p"})},
        {"two rows at once", arr({"p", "q"}), 1, 4, arr({"p", "q", "0", "0"})},
        {"no new row", arr({"p", "q"}), 1, 2, arr({"0", "0"})},
    };
    checkArrayCases(ImageNamesInsert, inserts);
    const ArrayCase deletes[] = {
        {"row 2 of 4", arr({"p", "q", "r", "s"}), 2, 3, arr({"p", "r", "s"})},
        {"row 1", arr({"p", "q", "r"}), 1, 2, arr({"q", "r"})},
        {"last row", arr({"p", "q", "r"}), 3, 2, arr({"p", "q"})},
        {"pos 0", arr({"p", "q"}), 0, 1, arr({"p", "q"})},
        {"count 0", arr({"p"}), 1, 0, arr({"p"})},
        {"two rows at once", arr({"p", "q", "r", "s"}), 1, 2, arr({"p", "q"})},
        {"no row removed", arr({"p", "q"}), 1, 2, arr({"0", "0"})},
    };
    checkArrayCases(ImageNamesDelete, deletes);
}

// A negative count throws for insert and delete alike. An array never sized is an error only for a
// delete, since an insert sizes it itself; in each case the list stays as it was.
TEST(TestPictures, ArraysRefuseANegativeCountOrAnArrayNeverSized)
{
    QStringList names = arr({"p"});
    EXPECT_THROW(ImageNamesInsert(0, -1, names), std::out_of_range);
    EXPECT_THROW(ImagePairsDelete(1, -1, names), std::out_of_range);
    EXPECT_EQ(names, arr({"p"}));
    QStringList unsized;
    EXPECT_THROW(ImageNamesDelete(1, 1, unsized), std::out_of_range);
    EXPECT_THROW(ImagePairsDelete(1, 1, unsized), std::out_of_range);
    EXPECT_TRUE(unsized.isEmpty());
}

}  // namespace

namespace {

// A page that picks pictures, and a JPEG file outside the project to pick.
class PickedPictures : public TestPicturesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the folder below is built from gImagePath. The PICKS
        // folder itself is not made here, so a copy at the save has to cope without it.
        TestPicturesTest::SetUp();
        folder = gImagePath + "/PICKS";
        picked = outside.filePath("picked.jpg");
        // A real JPEG is written, since a file that is no picture is refused when it is picked.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(picked, "JPG"));
    }
    void TearDown() override
    {
        // The picks are dropped before the base class takes down the project they belong to.
        edits.Clear();
        TestPicturesTest::TearDown();
    }
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The page's one line with a picture slot, as its load leaves it (stored row "r1", no picture).
    PageEdits::Lines& Line()
    {
        PageEdits::Lines& lines = edits.GridLines(1);
        // The line is loaded only when none is shown, so repeated calls keep a pending pick, while
        // the first call after edits.Clear() starts again with an empty slot.
        if (lines.Shown() == 0)
            lines.Load({QStringLiteral("r1")});
        return lines;
    }
    // The picture button for that line's picture, named A.jpg.
    QString PickA() { return PickLinePicture(page, Line(), 1, 1, dialog, folder, "A.jpg", StoredCopyPicked::Taken); }
    // The file picked for it and not saved yet; empty for none.
    QString PickedSource()
    {
        // There may be no picture entry at all, and one that is already saved no longer counts as
        // picked; both give an empty text.
        const PageEdits::Picture* p = Line().PictureOf(1, 1);
        return p && p->Picked() ? p->source : QString();
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives empty bytes, which differ from the JPEG, so a missing
        // copy fails the comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScriptedInteraction::Guard ui;
    forms::Form page{QStringLiteral("frmPicking")};
    PageEdits edits;  // the page's edit state, where its picks are kept
    forms::CommonDialog dialog;
    QTemporaryDir outside;
    QString picked;
    QString folder;  // in the project's picture folder
};

}  // namespace

// Picking only notes the source path and marks the page as typed in. The copy is made by
// StoreFiles under the name the slot has by then, so a rename in between gives B.jpg, and a
// removal or a reload gives no file.
TEST_F(PickedPictures, APickReachesItsFolderOnlyWithThePagesSave)
{
    struct Case {
        const char* what;
        std::function<void()> between;  // what happens to the page between the pick and its save
        QStringList files;              // the folder after the save
    };
    const Case cases[] = {
        {"saved", [] {}, {"A.jpg"}},
        {"the page loaded anew", [this] { edits.Clear(); }, {}},
        {"its picture deleted on the page", [this] { Line().RemovePicture(1, 1); }, {}},
        {"renamed with its test", [this] { Line().RenamePicture(1, 1, "B.jpg"); }, {"B.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Folder, edit state and typed-in flag are all reset, because the cases share one fixture.
        // Clearing the flag is what lets the check after the pick show that the pick set it.
        QDir(folder).removeRecursively();
        edits.Clear();
        forms::SetInputTyped(page, false);
        ui->AnswerOpen(picked);
        EXPECT_EQ(PickA(), picked);
        EXPECT_TRUE(forms::InputTyped(page));
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_EQ(PickedSource(), picked);
        c.between();
        // The save also succeeds when no pick is left to copy, as after a reload or a removal.
        EXPECT_TRUE(edits.StoreFiles(page));
        EXPECT_EQ(Files(), c.files);
        for (const QString& file : c.files)
            EXPECT_EQ(Bytes(folder + "/" + file), Bytes(picked));
        EXPECT_TRUE(PickedSource().isEmpty());
        EXPECT_TRUE(ui->Messages().empty());
    }
}

// The first save fails with a message, leaves the stored picture untouched and keeps the pick.
// Once the file is back, a second save needs no new pick and replaces the stored bytes.
TEST_F(PickedPictures, ACopyThatFailsIsToldAndKeepsThePickForTheNextSave)
{
    PutPicture("PICKS", "A.jpg", "stored");
    ui->AnswerOpen(picked);
    ASSERT_EQ(PickA(), picked);
    const QString aside = outside.filePath("aside.jpg");
    ASSERT_TRUE(QFile::rename(picked, aside));  // the picked file gone before the save
    // The answer must be in place before the save, which shows its message from inside StoreFiles.
    ui->AnswerMsgBox();
    EXPECT_FALSE(edits.StoreFiles(page));
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_TRUE(ui->Messages()[0].startsWith("그림 파일을 넣을 수 없습니다."));
    EXPECT_EQ(Bytes(folder + "/A.jpg"), "stored");
    EXPECT_EQ(PickedSource(), picked);
    ASSERT_TRUE(QFile::rename(aside, picked));
    EXPECT_TRUE(edits.StoreFiles(page));
    EXPECT_EQ(Bytes(folder + "/A.jpg"), Bytes(picked));
}

// A file that is no picture, picked for a name that already has a pick, is refused and leaves that pick:
// the page still names the picture, and the save copies it.
TEST_F(PickedPictures, APickRefusedLeavesTheEarlierPickForTheName)
{
    ui->AnswerOpen(picked);
    ASSERT_EQ(PickA(), picked);
    const QString notPicture = outside.filePath("schema.mdb");
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is plain text, so the file is refused at the pick itself and not first at the
    // save.
    file.write("SQLite format 3");
    file.close();
    ui->AnswerOpen(notPicture);
    EXPECT_ANY_THROW(PickA());
    EXPECT_EQ(PickedSource(), picked);
    EXPECT_TRUE(edits.StoreFiles(page));
    EXPECT_EQ(Bytes(folder + "/A.jpg"), Bytes(picked));
}
