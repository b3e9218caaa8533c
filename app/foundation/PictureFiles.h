#pragma once

// What makes a picture file of a picture folder usable: a plain name that stays inside its folder, and
// content that reads as a picture. Shared by the picture box and button (TestPictures) and the page's save
// of its picture files (PageEdits).

#include <QString>

// The picture sub-folder `sub` ("/HOLE", "/SOIL_CBR", with its leading "/"; "" the picture folder itself)
// of the project as it is now: gImagePath & sub. Pages ask it whenever they read, write or remove a
// picture, and keep no folder of their own, so that a picture follows a project found moved.
QString ProjectPictureFolder(const QString& sub);

// True when name is a plain file name that stays inside its folder (not empty, no "/" or "\",
// not "." or "..").
bool IsPlainPictureName(const QString& name);

// Throws fs::FileError unless path is a file whose content reads as a picture: a picked file is checked
// before it replaces a stored photo, so that a stored picture is never replaced by something else.
void RequirePictureFile(const QString& path);
