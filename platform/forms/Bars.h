#pragma once

#include "platform/forms/Control.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <memory>
#include <vector>

class QAction;

namespace forms {

class Form;

// An image list: pictures numbered from 1 (and optionally keyed) that tree views and tool bars show.
class ImageList {
public:
    explicit ImageList(QString name = QString()) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    // Adds a picture at the end (or before the 1-based `index`); returns its index.
    int Add(const QPixmap& picture, const QString& key = QString(), int index = -1);
    int Count() const { return static_cast<int>(images_.size()); }
    // The picture at a 1-based index; VB's error 35600 outside the list.
    const QPixmap& Picture(int index) const;
    // 1-based index of the keyed picture; 0 when there is none.
    int IndexOf(const QString& key) const;
    // The icon of a 1-based index; the empty icon for 0 or an index outside the list.
    QIcon Icon(int index) const;
    void Clear() { images_.clear(); }

private:
    struct Entry {
        QPixmap picture;
        QString key;
        QIcon icon;  // made once: every node showing the picture shares it
    };
    QString name_;
    std::vector<Entry> images_;
};

enum ButtonStyleConstants : int {
    tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4, tbrDropdown = 5,
};

class Toolbar;

// One button of a tool bar; Index counts from 1.
class ToolbarButton {
public:
    int Index() const { return index_; }
    const QString& Key() const { return key_; }
    QString Caption() const;
    void SetCaption(const QString& caption);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    int Image() const { return image_; }
    void SetImage(int image);
    int Style() const { return style_; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    // Pressed state of a check button.
    bool Value() const;
    void SetValue(bool pressed);
    QString Tag;
    QAction& Action() const { return *action_; }

private:
    friend class Toolbar;
    Toolbar* bar_ = nullptr;
    int index_ = 0;
    QString key_;
    int image_ = 0;
    int style_ = tbrDefault;
    QPointer<QAction> action_;
};

// A tool bar across the top of its form's client area. ButtonClick runs with the button the user clicked.
class Toolbar : public QToolBar, public Control {
public:
    Toolbar(Form& form, const QString& name);

    void SetImageList(const forms::ImageList* images);
    const forms::ImageList* ImageList() const { return images_; }

    // Adds a button at the end (or before the 1-based `index`).
    ToolbarButton& AddButton(const QString& key = QString(), const QString& caption = QString(),
                             int style = tbrDefault, int image = 0, int index = -1);
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // The button at a 1-based index or with a key; VB's error 35600/35601 when there is none.
    ToolbarButton& Buttons(int index) const;
    ToolbarButton& Buttons(const QString& key) const;

    Event<ToolbarButton&> ButtonClick{this, "ButtonClick"};

private:
    friend class ToolbarButton;
    void Renumber();
    Form& form_;
    const forms::ImageList* images_ = nullptr;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

enum PanelStyleConstants : int { sbrNormal = 0, sbrSimple = 1 };

// One panel of a status bar; Index counts from 1.
class Panel {
public:
    int Index() const { return index_; }
    const QString& Key() const { return key_; }
    QString Text() const { return label_->text(); }
    void SetText(const QString& text) { label_->setText(text); }
    int Width() const { return ToTwips(label_->width()); }
    void SetWidth(double twips) { label_->setMinimumWidth(ToPixels(twips)); }
    QLabel& Label() const { return *label_; }

private:
    friend class StatusBar;
    int index_ = 0;
    QString key_;
    QLabel* label_ = nullptr;
};

// A status bar across the bottom of its form's client area, with panels or one simple text.
class StatusBar : public QStatusBar, public Control {
public:
    StatusBar(Form& form, const QString& name);

    Panel& AddPanel(const QString& key = QString(), const QString& text = QString());
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    Panel& Panels(int index) const;
    Panel& Panels(const QString& key) const;
    int Style() const { return style_; }
    void SetStyle(int style);
    QString SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString& text);

private:
    Form& form_;
    std::vector<std::unique_ptr<Panel>> panels_;
    QLabel* simple_ = nullptr;
    QString simpleText_;
    int style_ = sbrNormal;
};

}  // namespace forms
