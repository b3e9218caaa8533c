#pragma once

#include <QString>

class QTreeWidgetItem;

namespace forms {

// What a node or list item keeps beside its Qt item. A handle (Node, ListItem) holds it shared; when the
// item is removed the record loses its item, and the handle reports VB's error 91 on use.
struct ItemRecord {
    QTreeWidgetItem* item = nullptr;
    QString key;
    QString tag;
    int image = 0;
};

}  // namespace forms
