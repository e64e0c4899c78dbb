#pragma once
// What a factory made of one component's fields in a parsed template, found again by the fields'
// address: every copy of a template reads the same fields, and a forest of one tree template need
// not read them once per tree. An address names the same fields only while no parsed template has
// been freed since (ParsedTemplatesFreed), and only inside the store's builder
// (ParsedFieldsScope). A factory keeps only what it read cleanly (no warning, no error), so a
// component made from an entry is the one reading the fields again would have made.

#include "engine/assets/Template.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Value> class SettledFields {
public:
    // Null when the fields must be read.
    const Value* Find(const nlohmann::json& fields) const {
        if (!ParsedFieldsScope::Active())
            return nullptr;
        auto it = m_entries.find(&fields);
        if (it == m_entries.end() || it->second.freedWhenSeen != ParsedTemplatesFreed())
            return nullptr;
        return &it->second.value;
    }
    void Remember(const nlohmann::json& fields, Value value) {
        if (!ParsedFieldsScope::Active())
            return;
        if (++m_insertions % 64 == 0)
            std::erase_if(m_entries, [](const auto& entry) {
                return entry.second.freedWhenSeen != ParsedTemplatesFreed();
            });
        m_entries.insert_or_assign(&fields, Entry{std::move(value), ParsedTemplatesFreed()});
    }

private:
    struct Entry {
        Value value;
        uint64_t freedWhenSeen = 0;
    };
    std::unordered_map<const nlohmann::json*, Entry> m_entries;
    size_t m_insertions = 0;
};

} // namespace engine
