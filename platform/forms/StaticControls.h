#pragma once

#include "platform/forms/Control.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

namespace forms {

// A picture as VB's Picture property holds it; empty when no picture is loaded.
class Picture {
public:
    Picture() = default;
    explicit Picture(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}
    bool IsEmpty() const { return pixmap_.isNull(); }
    // Size in twips.
    int Width() const { return ToTwips(pixmap_.width()); }
    int Height() const { return ToTwips(pixmap_.height()); }
    const QPixmap& Pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};

// VB's LoadPicture: the empty path gives the empty picture; a missing file is VB's error 53, a file that
// is no picture error 481.
Picture LoadPicture(const QString& path = QString());

// A label. Click and DblClick run on the mouse.
class Label : public QLabel, public Control {
public:
    Label(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int Alignment() const;
    void SetAlignment(int alignment);  // vbLeftJustify, vbRightJustify, vbCenter
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    bool autoSize_ = false;
};

// A frame: a captioned container; controls placed in it name it as their container.
class Frame : public QGroupBox, public Control {
public:
    Frame(ControlHost& host, const QString& name, QWidget* container = nullptr);
    ~Frame() override;

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    operator QWidget*() { return this; }
};

// A picture box: shows a picture and can hold controls.
class PictureBox : public QLabel, public Control {
public:
    PictureBox(ControlHost& host, const QString& name, QWidget* container = nullptr);
    ~PictureBox() override;

    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(const forms::Picture& picture);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Clears what was drawn (the picture stays).
    void Cls() {}
    operator QWidget*() { return this; }

    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    forms::Picture picture_;
    bool autoSize_ = false;
};

// An image control: shows a picture, stretched to the control's size when Stretch is set.
class Image : public QLabel, public Control {
public:
    Image(ControlHost& host, const QString& name, QWidget* container = nullptr);

    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(const forms::Picture& picture);
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool stretch);

    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    forms::Picture picture_;
};

}  // namespace forms
