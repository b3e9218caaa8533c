#pragma once

// What makes a picture file of a picture folder usable: a plain name that stays inside its folder, and
// content that reads as a picture. Shared by the picture box and button (TestPictures) and the page's save
// of its picture files (PageEdits).

#include <QString>

// True when name is a plain file name that stays inside its folder (not empty, no "/" or "\",
// not "." or "..").
bool IsPlainPictureName(const QString& name);

// Throws fs::FileError unless path is a file whose content reads as a picture: a picked file is checked
// before it replaces a stored photo, so that a stored picture is never replaced by something else.
void RequirePictureFile(const QString& path);
