/*
 * Presents a Qt action, with a QMenu where there is a drop-down, as a VB menu. Click runs when a
 * bar's menu is about to open or an item is triggered. Caption, Enabled, Visible and Checked live
 * in the action alone, so there is no copy to keep in step.
 */
#include "platform/forms/Menu.h"

#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

Menu::Menu(Form& form, const QString& name, const QString& caption) : name_(name)
{
    menu_ = form.MenuBar().addMenu(caption);
    menu_->setObjectName(name);
    action_ = menu_->menuAction();
    QObject::connect(menu_.data(), &QMenu::aboutToShow, menu_.data(), [this] { Click.Raise(); });
}

Menu::Menu(Menu& parent, const QString& name, const QString& caption) : name_(name)
{
    QMenu& container = parent.SubMenu();
    action_ = container.addAction(caption);
    action_->setObjectName(name);
    action_->setSeparator(caption == QStringLiteral("-"));
    QObject::connect(action_.data(), &QAction::triggered, action_.data(), [this] {
        if (!MessageBoxOnStack())
            Click.Raise();
    });
}

Menu::~Menu()
{
    // Both are QPointers: what Qt has already destroyed reads as null, and deleting null does
    // nothing.
    delete menu_.data();  // a bar's menu takes its action along
    delete action_.data();
}

// Index 2 of "FileNew" gives "FileNew(2)"; a negative index gives the bare name.
QString Menu::SourceName() const { return index_ >= 0 ? name_ + QStringLiteral("(%1)").arg(index_) : name_; }

QMenu& Menu::SubMenu()
{
    if (!menu_) {
        menu_ = new QMenu(action_->text(), qobject_cast<QWidget*>(action_->parent()));
        action_->setMenu(menu_.data());
    }
    return *menu_;
}

QString Menu::Caption() const { return action_->text(); }

void Menu::SetCaption(const QString& caption)
{
    action_->setText(caption);
    action_->setSeparator(caption == QStringLiteral("-"));
}

bool Menu::Enabled() const { return action_->isEnabled(); }
void Menu::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool Menu::Visible() const { return action_->isVisible(); }
void Menu::SetVisible(bool visible) { action_->setVisible(visible); }
bool Menu::Checked() const { return action_->isChecked(); }

void Menu::SetChecked(bool checked)
{
    // Qt shows a check mark only on a checkable action.
    action_->setCheckable(true);
    action_->setChecked(checked);
}

}  // namespace forms
