/*
 * Holds a result as one flat run of cells, row after row, with a cursor that ranges from the first
 * row to one past the last. Both ways of filling it end in FromCells, which fixes the row count
 * that the cursor and field lookups check against.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Error.h"

namespace db {

Recordset Recordset::FromCells(QStringList columns, std::vector<Value> cells)
{
    Recordset rs;
    const auto width = static_cast<std::size_t>(columns.size());
    // The division rounds down, so multiplying back exposes a partial row: 7 cells in 3 columns
    // give 2 rows, and 6 is not 7. Cells without columns fail the same way.
    rs.rows_ = width == 0 ? 0 : cells.size() / width;
    if (rs.rows_ * width != cells.size())
        throw Error(QStringLiteral("The cells of a record set do not fill its rows."));
    rs.columns_ = std::move(columns);
    rs.cells_ = std::move(cells);
    return rs;
}

namespace {

std::vector<Value> cellsOf(const std::vector<std::vector<Value>>& rows, qsizetype columns)
{
    std::vector<Value> cells;
    for (const std::vector<Value>& row : rows) {
        // Checked per row, because a total can fit by accident: rows of 1 and 3 cells would pass
        // as two rows of 2.
        if (static_cast<qsizetype>(row.size()) != columns)
            throw Error(QStringLiteral("The cells of a record set do not fill its rows."));
        cells.insert(cells.end(), row.begin(), row.end());
    }
    return cells;
}

}  // namespace

// columns is copied, not moved, because its size is read in the same call and the argument order
// is unspecified.
Recordset::Recordset(QStringList columns, const std::vector<std::vector<Value>>& rows)
    : Recordset(FromCells(columns, cellsOf(rows, columns.size())))
{
}

void Recordset::MoveNext()
{
    if (pos_ >= rows_)
        throw Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    ++pos_;
}

QString Recordset::FieldName(int index) const
{
    if (index < 0 || index >= columns_.size())
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return columns_[index];
}

int Recordset::FieldIndex(const QString& name) const
{
    // Most callers spell the name as the statement does.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i] == name)
            return i;
    // Runs only after no exact match, so with columns "a" and "A" each spelling finds its own.
    // Among equal names the first wins.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Value& Recordset::Fields(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name));
    return Fields(i);
}

const Value& Recordset::Fields(int index) const
{
    if (index < 0 || index >= columns_.size())
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    if (pos_ >= rows_)
        throw Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // With 3 columns, row 2 and index 1 give cell 7. The reference points into this record set's
    // own cells.
    return cells_[pos_ * static_cast<std::size_t>(columns_.size()) + static_cast<std::size_t>(index)];
}

}  // namespace db
