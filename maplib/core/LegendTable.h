#pragma once
// A legend table of up to a fixed number of entries that holds only the entries written so far: an
// entry never written reads as a value-initialised one (a zero pen, a zero brush, an empty text), as
// if the whole table had been made at once. Opening a layer then costs nothing for the table, however
// large the legend may grow.
#include <cstddef>
#include <stdexcept>
#include <vector>

template <typename Entry>
class LegendTable {
public:
    explicit LegendTable(std::size_t limit) : m_Limit(limit) {}

    // The entry to write; the table grows up to it. An index at or past the limit throws
    // std::out_of_range, as a table of the full size would.
    Entry& operator[](std::size_t index)
    {
        if (index >= m_Limit)
            throw std::out_of_range("legend entry past the table's end");
        if (index >= m_Entries.size())
            m_Entries.resize(index + 1);
        return m_Entries[index];
    }
    // The entry to read: a blank one when it was never written (or lies past the limit).
    const Entry& operator[](std::size_t index) const { return index < m_Entries.size() ? m_Entries[index] : Blank(); }
    const Entry& Get(std::size_t index) const { return (*this)[index]; }

    // The number of entries the table may hold.
    std::size_t size() const { return m_Limit; }
    // The number of entries written so far (or up to the last written one).
    std::size_t Filled() const { return m_Entries.size(); }

private:
    static const Entry& Blank()
    {
        static const Entry blank{};
        return blank;
    }

    std::size_t m_Limit;
    std::vector<Entry> m_Entries;
};
