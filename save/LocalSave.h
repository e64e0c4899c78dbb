#pragma once
// The game's save: every persisted value is a key of the preference store, named by the model that
// owns it. All operations are static; the store opens on first use, in the save folder, so it is
// there before the first manager reads it.
//
// Numbers that do not fit an int (money, timestamps) are stored as text in the forms of
// save/SaveFormat.h. Commits happen when the boot component saves (after every SaveGame handler has
// written its accumulators), at most a second after a change (Update(), once per frame), and at
// process end.
//
// List storage (SetList/GetList, SetDictionary/GetDictionary) is defined in save/Serialization.h;
// include that header where it is used.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "engine/platform/PrefStore.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class LocalSave : public Singleton<LocalSave> {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite3";

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    // Keyed by an enumeration value's name, as returned by an EnumName(value) found next to the
    // enumeration (for example the mission type Earn keys "Earn").
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static int GetInt(E obj, int defaultValue) {
        return GetInt(std::string_view(EnumName(obj)), defaultValue);
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0> static void SetInt(E obj, int value) {
        SetInt(std::string_view(EnumName(obj)), value);
    }

    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    // True only when the stored int is exactly 1; the default when the key is absent.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();
    // Commits every change now.
    static void SaveAll();

    // {"target":[...]} of the list's JSON; an absent key or empty text gives an empty list.
    template <class T> static void SetList(std::string_view key, const std::vector<T>& list);
    template <class T> static std::vector<T> GetList(std::string_view key);
    // {"keys":[...],"values":[...]}; read back from the pairs both lists have.
    template <class K, class V>
    static void SetDictionary(std::string_view key, const std::map<K, V>& dictionary);
    template <class K, class V> static std::map<K, V> GetDictionary(std::string_view key);

    // Once per frame from the boot component: commits changes before they are a second old.
    static void Update();

    engine::PrefStore& Store() { return m_store; }

private:
    friend class Singleton<LocalSave>;
    LocalSave();
    static void CommitAtExit();

    engine::PrefStore m_store;
};
