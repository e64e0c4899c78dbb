/*
 * Keeps rows in a vector with a map from key to position, which stays valid because rows are only
 * appended or replaced in place.
 */
#include "config/D2Table.h"

std::optional<D2Row> D2Table::Find(std::string_view key) const {
    const auto found = m_rowIndex.find(key);
    if (found == m_rowIndex.end())
        return std::nullopt;
    // The result points into this table, so it must not outlive the table or be kept across
    // AddRow, which may move the rows.
    return D2Row(*this, m_rows[found->second].cells);
}

int D2Table::FieldIndex(std::string_view column) const {
    const auto found = m_fieldIndex.find(column);
    return found == m_fieldIndex.end() ? -1 : found->second;
}

void D2Table::SetFields(std::vector<std::string> names) {
    fields = std::move(names);
    m_fieldIndex.clear();
    for (size_t i = 0; i < fields.size(); ++i)
        m_fieldIndex[fields[i]] = static_cast<int>(i);
}

bool D2Table::AddRow(Row row) {
    const auto found = m_rowIndex.find(row.key);
    if (found != m_rowIndex.end()) {
        m_rows[found->second] = std::move(row);
        return false;
    }
    m_rowIndex.emplace(row.key, m_rows.size());
    m_rows.push_back(std::move(row));
    return true;
}
