#pragma once

// Picture files of boreholes and tests: the naming rule, the picture box and the picture button of every
// page (the pictures themselves are the page's edit state, PageEdits), moving and renaming a picture inside
// a picture folder, and the arrays of picture names that some pages keep in step with their grids.
//
// A picture folder is a sub-folder of gImagePath (HOLE, SOIL_*, ROCK_*, FIELD_*), passed without a
// trailing "/"; a picture's path is folder + "/" + name. Picture names are plain file names built from
// codes: a name with a path separator, or "." / "..", never names a file here.
//
// Name arrays hold text indexed from 1; element 0 exists and is never used. An empty QStringList is an
// array that was never sized. "0" in an element means "no picture". One-name arrays hold the picture
// of grid row i in element i; pair arrays hold picture 1 and 2 of test column i in 2i-1 and 2i.

#include "app/foundation/PageEdits.h"
#include "app/foundation/PictureFiles.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace forms {
class CommonDialog;
class Form;
class Image;
class Label;
class Picture;
class TextBox;
}  // namespace forms

// The picture name of a kind: 1 base+ext, 2 base+"_"+n+ext, 3 base+"_"+n+"_I"+k+ext, 4 base+"_I"+k+ext;
// any other kind gives "". n and k are whole numbers as text, written without leading zeros.
QString MakeImageName(short kind, const QString& base, const QString& n, const QString& k, const QString& ext);


// What showing a stored picture came to.
enum class StoredPicture {
    Shown,
    NoName,     // "" or "0": no picture
    OtherKind,  // the name from its first "." on is not ".jpg" (lower case)
    Unusable,   // no "." in the name, or no plain file name: never used as a path
    Missing,    // no file of that name in the folder
};
// The outcomes that empty a page's picture-name box too, one bit each (EmptiesNameBox): pages differ in
// this, and a missing file empties it on every page.
using NameBoxEmptying = unsigned;
constexpr NameBoxEmptying EmptiesNameBox(StoredPicture outcome) { return 1u << static_cast<unsigned>(outcome); }
constexpr NameBoxEmptying kEmptiedWhenMissing = EmptiesNameBox(StoredPicture::Missing);
constexpr NameBoxEmptying kEmptiedWhenNotShown = kEmptiedWhenMissing | EmptiesNameBox(StoredPicture::NoName) |
                                                 EmptiesNameBox(StoredPicture::OtherKind) |
                                                 EmptiesNameBox(StoredPicture::Unusable);

// The picture box of every page: shows `picture` (nullptr: none) in `image` with `prompt` hidden: a pick not
// saved yet from the file picked, a stored picture from its file (under its stored name until the save).
// Only a plain file name (IsPlainPictureName) whose part from its first "." on is ".jpg" is ever used as
// a path, so a name read from the database never reaches outside the folder. Otherwise the image is
// emptied and the prompt shown, and `nameBox` emptied when the outcome is one of `emptying`.
StoredPicture ShowLinePicture(forms::Image& image, forms::Label& prompt, forms::TextBox& nameBox,
                              const PageEdits::Picture* picture, NameBoxEmptying emptying);

// What a page does when the file picked for a picture is the stored copy itself: some keep what they hold,
// others take the picture (its name recorded, though nothing needs copying).
enum class StoredCopyPicked { ChangesNothing, Taken };

// The picture button of every page, for the picture in slot `slot` of line `line` of `lines`: asks for a
// JPEG file in `dialog` (title "File Open", filter "*.jpg|*.jpg") and makes it the line's pick under
// `name` in `folder`, the chosen file beside it (Lines::PickPicture): nothing is copied yet; the page's save
// copies it (PageEdits::StoreFiles), and a page let go leaves the folder as it was. Returns the chosen
// file's path, the pick noted as the user's input of `page` (forms::NoteTypedInput); empty when the dialog
// was cancelled, or when the stored copy itself was picked and `storedCopy` is ChangesNothing, and nothing
// changed then (Taken: the line takes the name, nothing to copy). Throws on a name that is not a plain file
// name or a file that is no picture, the line's picture left as it was.
QString PickLinePicture(forms::Form& page, PageEdits::Lines& lines, long line, int slot, forms::CommonDialog& dialog,
                        const QString& folder, const QString& name, StoredCopyPicked storedCopy);
// The picture shown for `picture`: the pick, else the stored file. Throws as forms::LoadPicture does.
forms::Picture ShownPicture(const PageEdits::Picture& picture);


enum class ErrLog;
// IsPlainPictureName for a picture name read from the database, where a caller builds a path from it:
// a name that fails is passed over and logged (tag and the name, to the log of `which` when its switch
// is on); it is never used as a path and never stops what the caller does with the row.
bool IsUsableStoredPictureName(const QString& name, ErrLog which, const QString& tag);

// Moves the picture folder/source onto the name folder/target at once (an older file of the target name is
// replaced). The folder is created when missing. Same names: nothing happens. A missing source leaves
// everything as it is, an existing target included. The target is replaced by a copy in one step
// (fs::FileSystemObject::ReplaceFileByCopy) and the source removed only then, so a failed copy leaves
// both files as they were. Throws fs::FileError on a file-system error or on a name that is not a
// plain file name.
void MoveImageFile(const QString& target, const QString& source, const QString& folder);

// Renames the picture folder/name to MakeImageName(kind, base, n, k, ".jpg") and returns the new name
// in name. Nothing happens when folder/name does not exist (as for the mark "0") or already has the
// new name. The file is moved by MoveImageFile. Never throws: any error leaves the name as it was, and
// the file under that name, and is logged (" [Err]modControlInfo -> DeleteImageFile " to
// "Borvane_log.txt" when gLogModuleErrors is on).
void DeleteImageFile(short kind, const QString& base, QString& name, const QString& folder, long n,
                     const QString& k);
// The same procedure under the name the field test and laboratory test pages call it by.
void RenameImageFile(short kind, const QString& base, QString& name, const QString& folder, long n,
                     const QString& k);

// Keep a pair array in step after one test column was inserted after column pos (below 1: before the
// first) or column pos was deleted; count is the number of test columns after the change.
// Throw std::out_of_range for a negative count, or a delete on an array that was never sized.
void ImagePairsInsert(long pos, short count, QStringList& names);
void ImagePairsDelete(long pos, short count, QStringList& names);

// The same for a one-name array and grid rows; count is the number of rows after the change.
void ImageNamesInsert(long pos, short count, QStringList& names);
void ImageNamesDelete(long pos, short count, QStringList& names);
