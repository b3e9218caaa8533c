/*
 * Shows captions and pictures through Qt labels and a group box, and loads the pictures from disk.
 * A picture read by LoadPicture goes to SetPicture, which keeps it, shows its pixmap and may
 * resize the control to it. Mouse events reach Click and DblClick only when Control::FilterEvent
 * has not taken them first. The controls that can hold others release them on destruction.
 */
#include "platform/forms/StaticControls.h"

#include "platform/forms/TextBox.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>

namespace forms {

Picture LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return Picture();
    // A directory fails this test too and gives error 53, like a path that does not exist.
    if (!QFileInfo(path).isFile())
        throw vb::VbError(53, QStringLiteral("File not found: ") + path);
    QImageReader reader(path);
    // Applies the orientation stored in the file, without which a photo taken sideways would show
    // sideways.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw vb::VbError(481, QStringLiteral("Invalid picture: ") + path);
    return Picture(QPixmap::fromImage(image));
}

// --- Label ---

Label::Label(ControlHost& host, const QString& name, QWidget* container)
    : QLabel(nullptr), Control(*this, host, name, container)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int Label::Alignment() const
{
    // Qt's value also carries the vertical bits, so each horizontal bit is tested by itself; what
    // is neither right nor centred counts as left.
    if (alignment() & Qt::AlignRight)
        return vbRightJustify;
    if (alignment() & Qt::AlignHCenter)
        return vbCenter;
    return vbLeftJustify;
}

void Label::SetAlignment(int a)
{
    // A value that is neither vbRightJustify nor vbCenter gives left.
    const Qt::Alignment h = a == vbRightJustify ? Qt::AlignRight : a == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize)
        adjustSize();
}

bool Label::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    return RaiseMouseClicks(event, Click, DblClick);
}

// --- Frame ---

Frame::Frame(ControlHost& host, const QString& name, QWidget* container)
    : QGroupBox(nullptr), Control(*this, host, name, container)
{
}

// This body runs before Qt deletes the child widgets, so the controls are still there to release.
Frame::~Frame() { ReleaseChildControls(this); }

// --- PictureBox ---

PictureBox::PictureBox(ControlHost& host, const QString& name, QWidget* container)
    : QLabel(nullptr), Control(*this, host, name, container)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

PictureBox::~PictureBox() { ReleaseChildControls(this); }

void PictureBox::SetPicture(const forms::Picture& picture)
{
    picture_ = picture;
    setPixmap(picture.Pixmap());
    if (picture.IsEmpty())
        clear();
    // An empty picture leaves the size as it was.
    if (autoSize_ && !picture.IsEmpty())
        resize(picture.Pixmap().size());
}

void PictureBox::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    // Fits a picture set earlier; switching AutoSize off keeps the present size.
    if (autoSize && !picture_.IsEmpty())
        resize(picture_.Pixmap().size());
}

bool PictureBox::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    return RaiseMouseClicks(event, Click, DblClick);
}

// --- Image ---

Image::Image(ControlHost& host, const QString& name, QWidget* container)
    : QLabel(nullptr), Control(*this, host, name, container)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Image::SetPicture(const forms::Picture& picture)
{
    picture_ = picture;
    if (picture.IsEmpty())
        clear();
    else
        setPixmap(picture.Pixmap());
    // The Stretch state at this moment decides: a 200 by 100 pixel picture set in an 80 by 80
    // control makes it 200 by 100 without Stretch, and is drawn at 80 by 80 with it.
    if (!hasScaledContents() && !picture.IsEmpty())
        resize(picture.Pixmap().size());  // an image control without Stretch takes the picture's size
}

void Image::SetStretch(bool stretch) { setScaledContents(stretch); }

bool Image::FilterEvent(QObject* watched, QEvent* event)
{
    if (Control::FilterEvent(watched, event))
        return true;
    return RaiseMouseClicks(event, Click, DblClick);
}

}  // namespace forms
