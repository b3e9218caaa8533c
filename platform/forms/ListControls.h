#pragma once

#include "platform/forms/Control.h"

#include <QComboBox>
#include <QListWidget>

namespace forms {

enum ComboBoxStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };
enum ListBoxMultiSelect : int { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

// A combo box. ListIndex is -1 when no entry is chosen. Click runs at once whenever ListIndex changes to
// an entry, by the user or by code (setting ListIndex, or Text to an entry's text); filling, emptying
// and removing entries never run it. Change runs when the text of an editable combo changes by typing
// or by setting Text.
class ComboBox : public QComboBox, public Control {
public:
    ComboBox(ControlHost& host, const QString& name, QWidget* container = nullptr, int style = vbComboDropdown);

    int Style() const { return style_; }

    // Adds an entry at the end, or before entry `index`.
    void AddItem(const QString& item, int index = -1);
    // VB's error 5 for an index outside the list.
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    // The text of entry `index`; empty outside the list.
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const { return currentIndex(); }
    // -1 to ListCount - 1, else VB's error 380.
    void SetListIndex(int index);
    long ItemData(int index) const;
    void SetItemData(int index, long value);
    // Index of the entry added last.
    int NewIndex() const { return newIndex_; }

    QString Text() const { return currentText(); }
    // Selects the entry with that text when there is one (a drop-down list accepts nothing else: VB's
    // error 383); an editable combo takes any text.
    void SetText(const QString& text);
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    // The list chooses what its window shows (a page's sample list): an entry the user chooses shows the
    // window anew as far as the keyboard goes, which is then where a window shown puts it
    // (WindowKeyboard), at the active cell of the grid that shows the entry chosen.
    void SetChoosesPage(bool chooses) { choosesPage_ = chooses; }

    Event<> Click{this, "Click"};
    Event<> Change{this, "Change"};
    Event<> DropDown{this, "DropDown"};

    void showPopup() override;

private:
    void IndexChanged(int index);
    // Runs a change of the list that must not count as a choice; keeps ListIndex and the typed text.
    template <class F>
    void Quietly(F&& change, bool keepIndex);

    int style_;
    int guard_ = 0;
    int newIndex_ = -1;
    bool locked_ = false;
    bool choosesPage_ = false;
};

// A list box. Click runs at once whenever ListIndex changes, by the user or by code.
class ListBox : public QListWidget, public Control {
public:
    ListBox(ControlHost& host, const QString& name, QWidget* container = nullptr);

    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index);
    long ItemData(int index) const;
    void SetItemData(int index, long value);
    int NewIndex() const { return newIndex_; }
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(int mode);
    // The text of the entry at ListIndex (empty when none).
    QString Text() const;

    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    QListWidgetItem* CheckedItem(int index) const;
    int guard_ = 0;
    int newIndex_ = -1;
    int multiSelect_ = vbMultiSelectNone;
};

}  // namespace forms
