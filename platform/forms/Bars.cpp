/*
 * Keeps numbered and keyed collections of pictures, tool bar buttons and status bar panels, and
 * mirrors them in Qt icons, actions and labels. Numbers seen by callers count from 1, while the
 * vectors behind them count from 0. A button stores its image number and fetches the icon from the
 * bar's image list, so a change of list is passed on by setting each button's image again. Changes
 * that can alter a bar's size end with the form arranging its bars anew.
 */
#include "platform/forms/Bars.h"

#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"
#include "platform/vb/VbRuntime.h"

#include <QAction>

namespace forms {

namespace {

[[noreturn]] void outOfBounds() { throw vb::VbError(35600, QStringLiteral("Index out of bounds")); }
[[noreturn]] void notFound() { throw vb::VbError(35601, QStringLiteral("Element not found")); }

}  // namespace

// --- ImageList ---

int ImageList::Add(const QPixmap& picture, const QString& key, int index)
{
    // Only keyed pictures must be unique; any number of pictures may have no key.
    if (!key.isEmpty() && IndexOf(key) != 0)
        throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    // With three pictures, the default -1 becomes 4, which appends.
    if (index < 0 || index > Count())
        index = Count() + 1;
    // Index 2 inserts at offset 1, so the former second picture and those after it move up by one.
    images_.insert(images_.begin() + (index - 1), Entry{picture, key, QIcon(picture)});
    return index;
}

const QPixmap& ImageList::Picture(int index) const
{
    if (index < 1 || index > Count())
        outOfBounds();
    return images_[static_cast<size_t>(index - 1)].picture;
}

int ImageList::IndexOf(const QString& key) const
{
    for (size_t i = 0; i < images_.size(); ++i)
        if (images_[i].key == key)
            return static_cast<int>(i) + 1;
    return 0;
}

// Unlike Picture, this accepts an index outside the list, so a button with image 0 simply shows no
// icon.
QIcon ImageList::Icon(int index) const
{
    if (index < 1 || index > Count())
        return QIcon();
    return images_[static_cast<size_t>(index - 1)].icon;
}

// --- ToolbarButton ---

QString ToolbarButton::Caption() const { return action_->text(); }
void ToolbarButton::SetCaption(const QString& caption) { action_->setText(caption); }
QString ToolbarButton::ToolTipText() const { return action_->toolTip(); }
void ToolbarButton::SetToolTipText(const QString& text) { action_->setToolTip(text); }

void ToolbarButton::SetImage(int image)
{
    // The number is kept even without an image list, so that SetImageList can apply it later.
    image_ = image;
    action_->setIcon(bar_->images_ ? bar_->images_->Icon(image) : QIcon());
    bar_->form_.ArrangeBars();
}

bool ToolbarButton::Enabled() const { return action_->isEnabled(); }
void ToolbarButton::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool ToolbarButton::Visible() const { return action_->isVisible(); }
void ToolbarButton::SetVisible(bool visible) { action_->setVisible(visible); }
bool ToolbarButton::Value() const { return action_->isChecked(); }
// Works only for the check and group styles, whose actions are checkable. setChecked doesn't emit
// triggered, so no ButtonClick follows.
void ToolbarButton::SetValue(bool pressed) { action_->setChecked(pressed); }

// --- Toolbar ---

Toolbar::Toolbar(Form& form, const QString& name)
    : QToolBar(nullptr), Control(*this, form, name, nullptr), form_(form)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    resize(width(), sizeHint().height());
    form.AlignTop(*this);
}

void Toolbar::SetImageList(const forms::ImageList* images)
{
    images_ = images;
    for (auto& b : buttons_)
        b->SetImage(b->image_);
}

ToolbarButton& Toolbar::AddButton(const QString& key, const QString& caption, int style, int image, int index)
{
    if (!key.isEmpty())
        for (const auto& b : buttons_)
            if (b->key_ == key)
                throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    // With three buttons, -1 or 7 becomes 4 and appends, while 2 stays and inserts before the
    // second.
    if (index < 1 || index > ButtonCount())
        index = ButtonCount() + 1;
    auto button = std::make_unique<ToolbarButton>();
    button->bar_ = this;
    button->key_ = key;
    button->style_ = style;
    // The action now at that place. A null pointer makes insertAction append, so the order on
    // screen stays the same as in `buttons_`.
    QAction* before = index <= ButtonCount() ? buttons_[static_cast<size_t>(index - 1)]->action_.data() : nullptr;
    auto* action = new QAction(caption, this);
    if (style == tbrSeparator)
        action->setSeparator(true);
    if (style == tbrCheck || style == tbrButtonGroup)
        action->setCheckable(true);
    insertAction(before, action);
    button->action_ = action;
    ToolbarButton* raw = button.get();
    // The captured pointer stays valid when the vector grows or shifts, since only the unique_ptr
    // moves and not the button. Clicks that arrive while a message box is on the stack are
    // dropped.
    QObject::connect(action, &QAction::triggered, this, [this, raw] {
        if (!MessageBoxOnStack())
            ButtonClick.Raise(*raw);
    });
    buttons_.insert(buttons_.begin() + (index - 1), std::move(button));
    Renumber();
    // Needs `bar_` and `action_`, which were set above.
    raw->SetImage(image);
    form_.ArrangeBars();
    return *raw;
}

// Must follow an insertion, because the buttons behind the new one still carry their old numbers.
void Toolbar::Renumber()
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->index_ = static_cast<int>(i) + 1;
}

ToolbarButton& Toolbar::Buttons(int index) const
{
    if (index < 1 || index > ButtonCount())
        outOfBounds();
    return *buttons_[static_cast<size_t>(index - 1)];
}

ToolbarButton& Toolbar::Buttons(const QString& key) const
{
    // An empty key finds nothing, although buttons without a key store an empty one.
    for (const auto& b : buttons_)
        if (!key.isEmpty() && b->key_ == key)
            return *b;
    notFound();
}

// --- StatusBar ---

StatusBar::StatusBar(Form& form, const QString& name)
    : QStatusBar(nullptr), Control(*this, form, name, nullptr), form_(form)
{
    setSizeGripEnabled(false);
    resize(width(), sizeHint().height());
    form.AlignBottom(*this);
}

Panel& StatusBar::AddPanel(const QString& key, const QString& text)
{
    if (!key.isEmpty())
        for (const auto& p : panels_)
            if (p->key_ == key)
                throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    auto panel = std::make_unique<Panel>();
    panel->key_ = key;
    // Taken before the panel is stored, hence the + 1: the first panel gets 1.
    panel->index_ = PanelCount() + 1;
    panel->label_ = new QLabel(text, this);
    // A panel added while the bar shows its simple text stays hidden until SetStyle brings the
    // panels back.
    panel->label_->setVisible(style_ == sbrNormal);
    addWidget(panel->label_, 1);
    panels_.push_back(std::move(panel));
    form_.ArrangeBars();
    return *panels_.back();
}

Panel& StatusBar::Panels(int index) const
{
    if (index < 1 || index > PanelCount())
        outOfBounds();
    return *panels_[static_cast<size_t>(index - 1)];
}

Panel& StatusBar::Panels(const QString& key) const
{
    for (const auto& p : panels_)
        if (!key.isEmpty() && p->key_ == key)
            return *p;
    notFound();
}

// The label for the simple text is made on the first call and then kept. From there on, a style
// change only switches which labels are visible, so panel texts survive it.
void StatusBar::SetStyle(int style)
{
    style_ = style;
    if (!simple_) {
        simple_ = new QLabel(simpleText_, this);
        addWidget(simple_, 1);
    }
    simple_->setVisible(style == sbrSimple);
    for (const auto& p : panels_)
        p->label_->setVisible(style != sbrSimple);
}

void StatusBar::SetSimpleText(const QString& text)
{
    // Stored even when there is no label yet; SetStyle creates the label with this text.
    simpleText_ = text;
    if (simple_)
        simple_->setText(text);
}

}  // namespace forms
