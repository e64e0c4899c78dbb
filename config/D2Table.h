#pragma once
// A parsed table text: the header's column names and the rows in text order, each row reachable
// by its first cell. A row reads as a dictionary column name -> trimmed cell text; a column that is
// in the header always has a value (empty when the row is short), a column that is not has none.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TransparentStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, TransparentStringHash, std::equal_to<>>;

class D2Table;

// One row seen through its table's header.
class D2Row {
public:
    D2Row(const D2Table& table, const std::vector<std::string>& cells) : m_table(&table), m_cells(&cells) {}
    // The cell under `column`; nothing when the header has no such column.
    std::optional<std::string_view> Get(std::string_view column) const;
    bool Has(std::string_view column) const { return Get(column).has_value(); }
    const std::vector<std::string>& Cells() const { return *m_cells; }

private:
    const D2Table* m_table;
    const std::vector<std::string>* m_cells;
};

class D2Table {
public:
    struct Row {
        std::string key;                // the first cell as written
        std::vector<std::string> cells; // one trimmed cell per header column
        int textLine = 0;               // the line number the parser gave it
    };

    std::string name;
    std::vector<std::string> fields; // header cells in order

    size_t Count() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    const std::vector<Row>& Rows() const { return m_rows; }
    D2Row RowAt(size_t index) const { return D2Row(*this, m_rows[index].cells); }
    // The row whose first cell is `key`, or nothing.
    std::optional<D2Row> Find(std::string_view key) const;
    // Index of `column` in a row's cells; -1 when the header lacks it. With a repeated column
    // name the later column wins.
    int FieldIndex(std::string_view column) const;

    void SetFields(std::vector<std::string> names);
    // Adds a row, or replaces the row with the same first cell (returns false then).
    bool AddRow(Row row);

private:
    std::vector<Row> m_rows;
    StringMap<size_t> m_rowIndex;
    StringMap<int> m_fieldIndex;
};

inline std::optional<std::string_view> D2Row::Get(std::string_view column) const {
    const int index = m_table->FieldIndex(column);
    if (index < 0)
        return std::nullopt;
    return std::string_view((*m_cells)[static_cast<size_t>(index)]);
}
