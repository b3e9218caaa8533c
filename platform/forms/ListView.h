#pragma once

#include "platform/forms/ItemTree.h"

#include <memory>
#include <vector>

namespace forms {

enum ListViewConstants : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListLabelEditConstants : int { lvwAutomatic = 0, lvwManual = 1 };
enum ListColumnAlignmentConstants : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

class ListView;

// A row of a list view, as VB's ListItem: a handle that may be Nothing; using a Nothing handle, or one
// whose row was removed, is VB's error 91.
class ListItem {
public:
    ListItem() = default;
    bool IsNothing() const { return !rec_ || !rec_->item; }
    explicit operator bool() const { return !IsNothing(); }
    bool operator==(const ListItem& other) const { return rec_ == other.rec_; }

    QString Key() const;
    QString Text() const;
    void SetText(const QString& text);
    // Column i + 1 of the row (i from 1 to the column count - 1; VB's error 380 outside).
    QString SubItems(int index) const;
    void SetSubItems(int index, const QString& text);
    bool Selected() const;
    void SetSelected(bool selected);
    // Position of the row (1-based).
    int Index() const;
    QString Tag() const;
    void SetTag(const QString& tag);
    void EnsureVisible();

private:
    friend class ListView;
    ListItem(ListView* view, std::shared_ptr<ItemRecord> rec) : view_(view), rec_(std::move(rec)) {}
    QTreeWidgetItem& Item() const;
    int CheckedSubItem(int index) const;

    ListView* view_ = nullptr;
    std::shared_ptr<ItemRecord> rec_;
};

// A column header of a list view; Index counts from 1.
class ColumnHeader {
public:
    int Index() const { return index_; }
    const QString& Key() const { return key_; }
    QString Text() const;
    void SetText(const QString& text);
    // Width in twips.
    int Width() const;
    void SetWidth(double twips);
    int Alignment() const { return alignment_; }

private:
    friend class ListView;
    ListView* view_ = nullptr;
    int index_ = 0;
    QString key_;
    int alignment_ = lvwColumnLeft;
};

// The list view, in report view: rows (ListItems, 1-based) with sub-items under column headers.
// ItemClick and Click run when the user clicks a row (ItemClick first), DblClick on a double click;
// selecting a row from code runs no event.
class ListView : public ItemTree {
public:
    ListView(ControlHost& host, const QString& name, QWidget* container = nullptr);

    class ColumnCollection {
    public:
        explicit ColumnCollection(ListView& view) : view_(view) {}
        // Adds a column at the end (or before the 1-based `index`); width in twips (-1: standard).
        ColumnHeader& Add(int index = -1, const QString& key = QString(), const QString& text = QString(),
                          double width = -1, int alignment = lvwColumnLeft);
        int Count() const { return static_cast<int>(view_.columns_.size()); }
        ColumnHeader& operator()(int index) const;
        ColumnHeader& Item(int index) const { return (*this)(index); }
        void Clear();

    private:
        ListView& view_;
    };

    class ItemCollection {
    public:
        explicit ItemCollection(ListView& view) : view_(view) {}
        // Adds a row at the end (or before the 1-based `index`).
        ListItem Add(int index = -1, const QString& key = QString(), const QString& text = QString());
        int Count() const { return view_.topLevelItemCount(); }
        // By 1-based index (VB's error 35600 outside) or key (35601 when none).
        ListItem operator()(int index) const;
        ListItem operator()(const QString& key) const;
        ListItem Item(int index) const { return (*this)(index); }
        void Remove(int index);
        void Remove(const QString& key);
        void Clear();

    private:
        ListView& view_;
    };

    ColumnCollection ColumnHeaders{*this};
    ItemCollection ListItems{*this};

    int View() const { return view_; }
    void SetView(int view);
    bool HideColumnHeaders() const { return isHeaderHidden(); }
    void SetHideColumnHeaders(bool hide) { setHeaderHidden(hide); }
    int LabelEdit() const { return labelEdit_; }
    void SetLabelEdit(int mode);
    bool FullRowSelect() const { return allColumnsShowFocus(); }
    void SetFullRowSelect(bool full);
    bool MultiSelect() const;
    void SetMultiSelect(bool multi);

    // The selected row (Nothing when none).
    ListItem SelectedItem() const;
    void SetSelectedItem(const ListItem& item);

    Event<ListItem> ItemClick{this, "ItemClick"};
    Event<> Click{this, "Click"};
    Event<> DblClick{this, "DblClick"};
    Event<ColumnHeader&> ColumnClick{this, "ColumnClick"};

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    friend class ListItem;
    friend class ColumnHeader;
    ListItem ItemOf(QTreeWidgetItem* item) const;
    void ApplyColumns();

    std::vector<std::unique_ptr<ColumnHeader>> columns_;
    int view_ = lvwIcon;
    int labelEdit_ = lvwAutomatic;
};

}  // namespace forms
