/*
 * Decides whether a line's picture can be shown, records a new pick made in a file dialog, moves
 * and renames picture files, and shifts arrays of picture names as grid rows or test columns come
 * and go. Showing runs through Outcome, whose result selects between loading the image and
 * emptying it. Picking changes only the page's lines, while MoveImageFile and the two rename
 * functions act on the disk at once. The array functions share one insert and one delete routine,
 * told apart by the number of elements per group. Names pass IsPlainPictureName before a path is
 * built from them.
 */
#include "app/foundation/TestPictures.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <stdexcept>
#include <vector>

QString MakeImageName(short kind, const QString& base, const QString& n, const QString& k, const QString& ext)
{
    // With base "B1", n "3", k "2" and ext ".jpg", kinds 1 to 4 give "B1.jpg", "B1_3.jpg",
    // "B1_3_I2.jpg" and "B1_I2.jpg".
    switch (kind) {
    case 1: return base + ext;
    case 2: return base + vb::Format(n, QStringLiteral("_0")) + ext;
    case 3: return base + vb::Format(n, QStringLiteral("_0")) + vb::Format(k, QStringLiteral("_I0")) + ext;
    case 4: return base + vb::Format(k, QStringLiteral("_I0")) + ext;
    default: return QString();
    }
}


namespace {

// What showing `picture` comes to (nullptr: no picture).
StoredPicture Outcome(const PageEdits::Picture* picture)
{
    const QString name = picture ? picture->name : QString();
    if (name.isEmpty() || name == QStringLiteral("0"))
        return StoredPicture::NoName;
    // InStr counts from 1 and gives 0 when there is no ".", so dot can go straight to Mid: for
    // "B1.jpg" it is 3 and Mid returns ".jpg". For "B1.2.jpg" Mid returns ".2.jpg", which ends as
    // OtherKind.
    const int dot = vb::InStr(name, QStringLiteral("."));
    if (dot < 1)
        return StoredPicture::Unusable;
    if (vb::Mid(name, dot) != QStringLiteral(".jpg"))
        return StoredPicture::OtherKind;
    // A renamed picture is still read under its stored name until the save, so that name has to
    // pass the same check as the new one.
    if (!IsPlainPictureName(name) || (picture->Renamed() && !IsPlainPictureName(picture->stored)))
        return StoredPicture::Unusable;
    // A pick counts as Shown without a look at the disk; only a stored picture can come out as
    // Missing.
    if (picture->Picked())
        return StoredPicture::Shown;
    return QFileInfo(picture->ShownFile()).isFile() ? StoredPicture::Shown : StoredPicture::Missing;
}

}  // namespace

StoredPicture ShowLinePicture(forms::Image& image, forms::Label& prompt, forms::TextBox& nameBox,
                              const PageEdits::Picture* picture, NameBoxEmptying emptying)
{
    const StoredPicture outcome = Outcome(picture);
    if (outcome == StoredPicture::Shown) {
        // Loading comes first: if it throws, the prompt has not been hidden yet and the image
        // keeps what it showed.
        image.SetPicture(ShownPicture(*picture));
        prompt.SetVisible(false);
        return outcome;
    }
    // Each outcome is one bit at its enum position: Missing is 4, so its bit is 16, and
    // kEmptiedWhenNotShown is 2 + 4 + 8 + 16 = 30. The test is nonzero just when the caller's set
    // holds this outcome.
    if (emptying & EmptiesNameBox(outcome))
        nameBox.SetText(QString());
    image.SetPicture(forms::Picture());
    prompt.SetVisible(true);
    return outcome;
}

forms::Picture ShownPicture(const PageEdits::Picture& picture)
{
    return forms::LoadPicture(picture.ShownFile());
}

namespace {

// Asks for the picture file: the file chosen, checked; `storedItself` when it is the stored copy of
// folder/name. Empty when cancelled.
QString AskPictureFile(forms::CommonDialog& dialog, const QString& folder, const QString& name, bool& storedItself)
{
    dialog.DialogTitle = QStringLiteral("File Open");
    dialog.Filter = QStringLiteral("*.jpg|*.jpg");
    // Cleared so that an empty FileName after ShowOpen can stand for a cancel, and a path left
    // from an earlier use is not taken for a new pick.
    dialog.FileName.clear();
    dialog.ShowOpen();
    const QString picked = dialog.FileName;
    if (picked.isEmpty())
        return QString();  // cancelled: nothing is copied and nothing changes
    // Tested after the cancel, so a user who backs out gets no error, and before the name becomes
    // part of a path.
    if (!IsPlainPictureName(name))
        throw std::invalid_argument(QStringLiteral("그림 이름을 만들 수 없습니다: '%1'").arg(name).toStdString());
    // canonicalFilePath resolves links and ".." so that two spellings of one file compare equal.
    // It is empty for a file that does not exist; without the isEmpty test, two such empty results
    // would pass as the stored copy.
    const QString stored = QFileInfo(folder + u'/' + name).canonicalFilePath();
    storedItself = !stored.isEmpty() && QFileInfo(picked).canonicalFilePath() == stored;
    // A file that is no picture is refused before anything changes: an earlier pick for the name stays.
    if (!storedItself)
        RequirePictureFile(picked);
    return picked;
}

}  // namespace

QString PickLinePicture(forms::Form& page, PageEdits::Lines& lines, long line, int slot, forms::CommonDialog& dialog,
                        const QString& folderGiven, const QString& name, StoredCopyPicked storedCopy)
{
    const QString folder = ProjectPathNow(folderGiven);
    bool storedItself = false;
    const QString picked = AskPictureFile(dialog, folder, name, storedItself);
    if (picked.isEmpty())
        return QString();
    if (storedItself) {
        // The stored copy itself: already in place.
        if (storedCopy == StoredCopyPicked::ChangesNothing)
            return QString();
        lines.TakePicture(line, slot, folder, name, picked);
    } else {
        lines.PickPicture(line, slot, folder, name, picked, picked);
    }
    // Reached only when the line was changed; the returns above leave the page without new input.
    forms::NoteTypedInput(page);  // a picture the user picked: input of the page
    return picked;
}

bool IsUsableStoredPictureName(const QString& name, ErrLog which, const QString& tag)
{
    if (IsPlainPictureName(name))
        return true;
    // The throw serves to hand the message to HandledErrLog as an error; control then comes back
    // here and the caller gets false.
    HandledErrLog(which, tag, [&] {
        throw std::invalid_argument(
            QStringLiteral("stored picture name passed over, not a plain file name: '%1'").arg(name).toStdString());
    });
    return false;
}

namespace {

QString pathIn(const QString& folder, const QString& name) { return folder + u'/' + name; }

void requirePlainName(const QString& name)
{
    if (!IsPlainPictureName(name))
        throw fs::FileError(QStringLiteral("Not a picture name of the folder: '%1'").arg(name));
}

}  // namespace

void MoveImageFile(const QString& target, const QString& source, const QString& folder)
{
    // Both names are checked before the folder is touched, so a refused name does not leave a new
    // folder behind.
    requirePlainName(target);
    requirePlainName(source);
    const fs::FileSystemObject& fso = gFSO;
    if (!fso.FolderExists(folder) && !CreateFolderPath(folder))
        throw fs::FileError(QStringLiteral("Cannot create folder '%1'").arg(folder));
    // Stands after the folder step, so the folder exists afterwards even when the names are equal.
    if (target == source)
        return;
    const QString from = pathIn(folder, source);
    const QString to = pathIn(folder, target);
    // Without a picture to move, the target (another picture, perhaps) is left alone.
    if (!fso.FileExists(from))
        return;
    fso.ReplaceFileByCopy(from, to);
    fso.DeleteFile(from);
}

void DeleteImageFile(short kind, const QString& base, QString& name, const QString& folder, long n,
                     const QString& k)
{
    try {
        const QString newName = MakeImageName(kind, base, QString::number(n), k, QStringLiteral(".jpg"));
        if (!IsPlainPictureName(name) || !IsPlainPictureName(newName))
            return;
        const fs::FileSystemObject& fso = gFSO;
        // The result needs no test: without the folder the picture cannot exist either, and the
        // next check returns.
        if (!fso.FolderExists(folder))
            CreateFolderPath(folder);
        if (!fso.FileExists(pathIn(folder, name)) || newName == name)
            return;
        MoveImageFile(newName, name, folder);
        // Assigned only once the move has returned, so an exception on the way leaves the caller's
        // name matching the file.
        name = newName;
    } catch (...) {
        // The page keeps the old name.
        LogCaughtError(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> DeleteImageFile "));
    }
}

void RenameImageFile(short kind, const QString& base, QString& name, const QString& folder, long n,
                     const QString& k)
{
    DeleteImageFile(kind, base, name, folder, n, k);
}

namespace {

// The arrays are resized as VB's ReDim does: every element empty, then 1..n set to "0".
QStringList freshArray(int highest)
{
    // For highest 4 this gives five elements: "", "0", "0", "0", "0". The extra element 0 lets the
    // rest be indexed from 1.
    QStringList names;
    names.reserve(highest + 1);
    names.append(QString());
    for (int i = 1; i <= highest; ++i)
        names.append(QStringLiteral("0"));
    return names;
}

// Copies group i of the old array (width elements: i for one-name arrays, 2i-1 and 2i for pairs)
// into group j of the new one.
void copyGroup(const QStringList& from, int i, QStringList& to, int j, int width)
{
    // With width 2, group 3 is elements 5 and 6; copied to group 4 it lands in 7 and 8.
    for (int e = 1; e <= width; ++e)
        to[width * (j - 1) + e] = from[width * (i - 1) + e];
}

void checkCount(short count)
{
    if (count < 0)
        throw std::out_of_range("negative picture count");
}

void groupsInsert(long pos, short count, QStringList& names, int width)
{
    checkCount(count);
    if (count == 0)
        return;
    const int highest = width * count;
    if (names.isEmpty()) {
        names = freshArray(highest);
        return;
    }
    // The old names are kept aside because the array is rebuilt filled with "0" and then only the
    // surviving groups are copied back.
    const QStringList old = names;
    const int oldHighest = static_cast<int>(old.size()) - 1;
    const int diff = highest - oldHighest;
    names = freshArray(highest);
    // The array was already as long as the new count needs, so no old name is carried over and
    // every picture element stays "0".
    if (diff < 1)
        return;
    const int oldGroups = oldHighest / width;
    // More than one group's worth was added, so pos cannot tell where the old groups belong; they
    // keep their positions and the new ones at the end stay "0".
    if (diff != width) {
        for (int i = 1; i <= oldGroups; ++i)
            copyGroup(old, i, names, i, width);
        return;
    }
    // Exactly one group was added. With width 2, two old groups, count 3 and pos 1, diff is 6 - 4
    // = 2: group 1 stays, group 2 moves to 3, and the new group 2 keeps "0", "0". With pos 0 every
    // group moves up by one.
    for (int i = oldGroups; i >= 1; --i)
        copyGroup(old, i, names, (pos != 0 && i <= pos) ? i : i + 1, width);
}

void groupsDelete(long pos, short count, QStringList& names, int width)
{
    checkCount(count);
    // With count 0 the array is not resized and keeps its old names. If one group was left, the
    // next insert with count 1 finds diff 0 and starts again from "0".
    if (pos < 1 || count == 0)
        return;
    if (names.isEmpty())
        throw std::out_of_range("picture names were never sized");
    const int highest = width * count;
    const QStringList old = names;
    const int diff = highest - (static_cast<int>(old.size()) - 1);
    names = freshArray(highest);
    if (diff >= 0)
        return;
    // When exactly one group went, those from pos on come from one place further along: with width
    // 1, four old rows, count 3 and pos 2, rows 1, 3 and 4 become 1, 2 and 3. When more than one
    // went, the first count groups are kept as they stand.
    for (int i = 1; i <= count; ++i)
        copyGroup(old, (diff == -width && i >= pos) ? i + 1 : i, names, i, width);
}

}  // namespace

void ImagePairsInsert(long pos, short count, QStringList& names) { groupsInsert(pos, count, names, 2); }
void ImagePairsDelete(long pos, short count, QStringList& names) { groupsDelete(pos, count, names, 2); }
void ImageNamesInsert(long pos, short count, QStringList& names) { groupsInsert(pos, count, names, 1); }
void ImageNamesDelete(long pos, short count, QStringList& names) { groupsDelete(pos, count, names, 1); }
