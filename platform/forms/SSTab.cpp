/*
 * Runs a tab control whose page changes, by the user or by code, pass through one currentChanged
 * handler that raises Click with the tab left. current_ holds the tab last reported, and two
 * counters tell the handler what is going on: guard_ silences it while pages are added or removed,
 * settingByCode_ marks a change made by SetTab.
 */
#include "platform/forms/SSTab.h"

#include "platform/vb/VbDispatch.h"
#include "platform/vb/VbRuntime.h"

namespace forms {

SSTab::SSTab(ControlHost& host, const QString& name, QWidget* container, int tabs)
    : QTabWidget(nullptr), Control(*this, host, name, container)
{
    SetTabs(tabs);
    current_ = currentIndex();
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (guard_ != 0 || index < 0 || index == current_)
            return;
        const int previous = current_;
        // Updated before Click runs: if the user turns from 0 to 2 and the handler sets 0 again,
        // that nested change reports 2 as the tab left.
        current_ = index;
        if (settingByCode_ != 0) {
            Click.Raise(previous);
            return;
        }
        const vb::DispatchLevel command;  // the user's: the keyboard is settled at its end
        Click.Raise(previous);
        // A turn the page refused (back on the tab left) leaves the keys where the user was.
        if (currentIndex() == index)
            vb::NoteWindowShown(window());
    });
}

SSTab::~SSTab() { ReleaseChildControls(this); }

void SSTab::SetTabs(int tabs)
{
    tabs = std::max(1, tabs);
    // Adding the first page or removing the current one makes Qt change the index; that must raise
    // no Click, so current_ is read again at the end.
    ++guard_;
    while (count() < tabs)
        addTab(new QWidget, QStringLiteral("Tab %1").arg(count()));
    while (count() > tabs) {
        QWidget* page = widget(count() - 1);
        removeTab(count() - 1);
        // removeTab leaves the page widget alive, so it is deleted here, once its controls are
        // released.
        ReleaseChildControls(page);
        delete page;
    }
    --guard_;
    current_ = currentIndex();
}

void SSTab::CheckTab(int tab) const
{
    if (tab < 0 || tab >= count())
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
}

void SSTab::SetTab(int tab)
{
    CheckTab(tab);
    ++settingByCode_;
    setCurrentIndex(tab);  // currentChanged runs Click before this returns
    --settingByCode_;
}

QString SSTab::TabCaption(int tab) const
{
    CheckTab(tab);
    return tabText(tab);
}

void SSTab::SetTabCaption(int tab, const QString& caption)
{
    CheckTab(tab);
    setTabText(tab, caption);
}

bool SSTab::TabEnabled(int tab) const
{
    CheckTab(tab);
    return isTabEnabled(tab);
}

void SSTab::SetTabEnabled(int tab, bool enabled)
{
    CheckTab(tab);
    setTabEnabled(tab, enabled);
}

bool SSTab::TabVisible(int tab) const
{
    CheckTab(tab);
    return isTabVisible(tab);
}

void SSTab::SetTabVisible(int tab, bool visible)
{
    CheckTab(tab);
    setTabVisible(tab, visible);
}

QWidget* SSTab::Page(int tab) const
{
    CheckTab(tab);
    return widget(tab);
}

}  // namespace forms
