/*
 * Builds picture folder paths from the current gImagePath and checks picture names by their
 * characters alone, picture contents through Qt's image reader.
 */
#include "app/foundation/PictureFiles.h"

#include "app/foundation/modGlobal.h"
#include "platform/fs/FileSystemObject.h"

#include <QImageReader>

QString ProjectPictureFolder(const QString& sub) { return gImagePath + sub; }

bool IsPlainPictureName(const QString& name)
{
    // Dots are refused only as the whole name, so "a..b.jpg" passes.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

void RequirePictureFile(const QString& path)
{
    QImageReader reader(path);
    // size() is invalid when the format cannot tell it, so such a file is refused too.
    if (!reader.canRead() || !reader.size().isValid() || reader.size().isEmpty())
        throw fs::FileError(QStringLiteral("'%1' is no picture").arg(path));
}
