#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"

namespace db {

Recordset::Recordset(QStringList columns, std::vector<std::vector<Value>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
}

void Recordset::MoveNext()
{
    if (pos_ >= rows_.size())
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
    if (pos_ >= rows_.size())
        throw Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return rows_[pos_][static_cast<std::size_t>(index)];
}

}  // namespace db
