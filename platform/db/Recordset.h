#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// The rows a statement returned, all read at once so that RecordCount is exact before the first row
// is looked at. The cursor starts on the first row; EOF is true past the last row (and at once when
// there are no rows).
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, const std::vector<std::vector<Value>>& rows);
    // From the rows' cells one row after another, each row as many as there are columns.
    static Recordset FromCells(QStringList columns, std::vector<Value> cells);

    long RecordCount() const { return static_cast<long>(rows_); }
    bool EOF_() const { return pos_ >= rows_; }
    bool BOF() const { return rows_ == 0; }
    void MoveFirst() { pos_ = 0; }
    void MoveNext();
    void MoveLast() { pos_ = rows_ == 0 ? 0 : rows_ - 1; }
    long AbsolutePosition() const { return static_cast<long>(pos_) + 1; }

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    QString FieldName(int index) const;
    // Index of a column by name in any case, or -1.
    int FieldIndex(const QString& name) const;

    // The current row's value by column name (any case) or 0-based position. Throws db::Error for an
    // unknown column, a position out of range, or no current row.
    const Value& Fields(const QString& name) const;
    const Value& Fields(int index) const;
    const Value& operator[](const QString& name) const { return Fields(name); }
    const Value& operator[](int index) const { return Fields(index); }

    const QStringList& Columns() const { return columns_; }

private:
    QStringList columns_;
    std::vector<Value> cells_;
    std::size_t rows_ = 0;
    std::size_t pos_ = 0;
};

}  // namespace db
