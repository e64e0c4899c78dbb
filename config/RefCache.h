#pragma once
// The records of one kind by key, in the order their rows were loaded. A later record with the
// same key replaces the earlier one in its place.

#include "config/D2Table.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <class Key, class T> class RefCache {
public:
    using Entry = std::pair<Key, std::unique_ptr<T>>;

    class Iterator {
    public:
        explicit Iterator(typename std::vector<Entry>::const_iterator at) : m_at(at) {}
        const T& operator*() const { return *m_at->second; }
        const T* operator->() const { return m_at->second.get(); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        typename std::vector<Entry>::const_iterator m_at;
    };

    template <class K> const T* Find(const K& key) const {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : m_entries[found->second].second.get();
    }
    template <class K> bool Contains(const K& key) const { return Find(key) != nullptr; }

    void Set(Key key, std::unique_ptr<T> record) {
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            m_entries[found->second].second = std::move(record);
            return;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(std::move(key), std::move(record));
    }

    size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    Iterator begin() const { return Iterator(m_entries.begin()); }
    Iterator end() const { return Iterator(m_entries.end()); }
    // The tables are loaded once per process; tests that load twice start over with this.
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

private:
    using Index = std::conditional_t<std::is_same_v<Key, std::string>, StringMap<size_t>,
                                     std::unordered_map<Key, size_t>>;
    std::vector<Entry> m_entries;
    Index m_index;
};
