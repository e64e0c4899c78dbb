#pragma once
// List storage in the save: a list is kept as the JSON text of a wrapper whose one field holds it,
// {"target":[...]}, and a dictionary as two parallel lists, {"keys":[...],"values":[...]}.
// Element types need nlohmann::json conversions (numbers, strings, or records with to_json/from_json).
// Text that does not read back as the wrapper is logged and gives an empty list; it never throws.

#include "engine/core/Log.h"
#include "save/LocalSave.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

template <class... T> struct Serialization;

template <class T> struct Serialization<T> { std::vector<T> target; };

template <class T> void to_json(nlohmann::json& json, const Serialization<T>& wrapper) {
    json = nlohmann::json{{"target", wrapper.target}};
}

template <class T> void from_json(const nlohmann::json& json, Serialization<T>& wrapper) {
    json.at("target").get_to(wrapper.target);
}

template <class K, class V> struct Serialization<K, V> {
    std::vector<K> keys;
    std::vector<V> values;

    Serialization() = default;
    explicit Serialization(const std::map<K, V>& dictionary) {
        keys.reserve(dictionary.size());
        values.reserve(dictionary.size());
        for (const auto& [key, value] : dictionary) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // The pairs both lists have; a key listed twice keeps its first value.
    std::map<K, V> ToDictionary() const {
        std::map<K, V> dictionary;
        const size_t count = std::min(keys.size(), values.size());
        for (size_t i = 0; i < count; ++i)
            dictionary.emplace(keys[i], values[i]);
        return dictionary;
    }
};

template <class K, class V> void to_json(nlohmann::json& json, const Serialization<K, V>& wrapper) {
    json = nlohmann::json{{"keys", wrapper.keys}, {"values", wrapper.values}};
}

template <class K, class V> void from_json(const nlohmann::json& json, Serialization<K, V>& wrapper) {
    json.at("keys").get_to(wrapper.keys);
    json.at("values").get_to(wrapper.values);
}

namespace save_detail {

template <class Wrapper> void Store(std::string_view key, const Wrapper& wrapper) {
    // Invalid UTF-8 in a string element is replaced rather than thrown on.
    const nlohmann::json json = wrapper;
    LocalSave::SetString(key, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

template <class Wrapper> bool Load(std::string_view key, Wrapper& out) {
    const std::string* text = LocalSave::Instance().Store().FindString(key);
    if (!text || text->empty())
        return false;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("save: \"" + std::string(key) + "\" does not hold JSON; read as an empty list");
        return false;
    }
    try {
        json.get_to(out);
        return true;
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error("save: \"" + std::string(key) + "\" is not a stored list (" + error.what() +
                           "); read as an empty list");
        return false;
    }
}

} // namespace save_detail

template <class T> void LocalSave::SetList(std::string_view key, const std::vector<T>& list) {
    save_detail::Store(key, Serialization<T>{list});
}

template <class T> std::vector<T> LocalSave::GetList(std::string_view key) {
    Serialization<T> wrapper;
    if (!save_detail::Load(key, wrapper))
        return {};
    return std::move(wrapper.target);
}

template <class K, class V>
void LocalSave::SetDictionary(std::string_view key, const std::map<K, V>& dictionary) {
    save_detail::Store(key, Serialization<K, V>(dictionary));
}

template <class K, class V> std::map<K, V> LocalSave::GetDictionary(std::string_view key) {
    Serialization<K, V> wrapper;
    if (!save_detail::Load(key, wrapper))
        return {};
    return wrapper.ToDictionary();
}
