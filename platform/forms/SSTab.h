#pragma once

#include "platform/forms/Control.h"

#include <QTabWidget>

namespace forms {

// The tabbed-dialog control. Tab is the current tab (0-based). Click(PreviousTab) runs at once whenever
// Tab changes, by the user or by code, with the tab that was current before. Controls are placed on a
// tab by naming Page(tab) as their container. A tab the user turns to shows the window anew as far as the
// keyboard goes: once the command is over, the keys are where a window shown puts them (WindowKeyboard),
// at the active cell of the grid the tab shows, not in a control of the tab left. A turn the page refuses
// (its Click puts the tab left back) leaves the keys where they were.
class SSTab : public QTabWidget, public Control {
public:
    SSTab(ControlHost& host, const QString& name, QWidget* container = nullptr, int tabs = 3);
    ~SSTab() override;

    int Tabs() const { return count(); }
    // Adds empty tabs or removes the last ones (at least one tab stays).
    void SetTabs(int tabs);
    int Tab() const { return currentIndex(); }
    // VB's error 380 outside 0 to Tabs - 1.
    void SetTab(int tab);
    QString TabCaption(int tab) const;
    void SetTabCaption(int tab, const QString& caption);
    bool TabEnabled(int tab) const;
    void SetTabEnabled(int tab, bool enabled);
    bool TabVisible(int tab) const;
    void SetTabVisible(int tab, bool visible);
    // The caption of the current tab.
    QString Caption() const { return TabCaption(Tab()); }
    // The container of the controls of a tab.
    QWidget* Page(int tab) const;

    Event<int> Click{this, "Click"};

private:
    void CheckTab(int tab) const;
    int current_ = 0;
    int guard_ = 0;
    int settingByCode_ = 0;  // SetTab is changing the tab
};

}  // namespace forms
