#include "app/foundation/ButtonPictures.h"

// The resource file lives in a static library: its registration is called for, not left to a
// static initialiser that the linker may drop.
static void RegisterButtonPictures() { Q_INIT_RESOURCE(icons); }

namespace {

const char* FileStem(ButtonPicture picture)
{
    switch (picture) {
    case ButtonPicture::ColumnInsert: return "column-insert";
    case ButtonPicture::ColumnDelete: return "column-delete";
    case ButtonPicture::RowInsert: return "row-insert";
    case ButtonPicture::RowDelete: return "row-delete";
    case ButtonPicture::PictureOpen: return "picture-open";
    }
    return "";
}

}  // namespace

QIcon ButtonIcon(ButtonPicture picture)
{
    static const bool registered = (RegisterButtonPictures(), true);
    (void)registered;
    QIcon icon;
    for (const int size : {16, 32})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(FileStem(picture))).arg(size), QSize(size, size));
    return icon;
}

void SetButtonPicture(forms::CommandButton& button, ButtonPicture picture, const QString& toolTip)
{
    button.setIcon(ButtonIcon(picture));
    button.SetToolTipText(toolTip);
}
