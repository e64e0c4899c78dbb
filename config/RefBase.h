#pragma once
// The base of every configuration record. A record is filled from one table row: LoadByLine makes
// that row the current one (lineValue) and the kind reads its columns through the typed getters,
// which report bad cells with the row's line and fall back to the type's zero value. Records are
// filled one at a time: lineValue is a single static current row.

#include "config/CellText.h"
#include "config/D2Table.h"
#include "config/RefEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class RefBase {
public:
    virtual ~RefBase() = default;

    // The name of the key column.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Makes `row` the current row; each kind calls this first and then reads its columns.
    virtual void LoadByLine(const D2Row& row, int _line);
    // The record kind's name as used in messages ("RefFloor").
    virtual std::string_view GetKindName() const { return "RefBase"; }

    // Forgets the current row.
    static void ClearData() { lineValue.reset(); }

    int GetInt(std::string_view key) const;
    int64_t GetLong(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    template <class E> E GetEnum(std::string_view key) const;
    // The cell split at ';' (empty elements kept), each element converted with ParseValue.
    template <class T> std::vector<T> GetList(std::string_view key) const;
    // The same over a given text and separator.
    template <class T> static std::vector<T> GetList(std::string_view text, char separator);

    // One text as a string, float, double, int, long, bool or enumeration value; nothing when it
    // does not parse. An empty text is the type's zero value (the empty string for text).
    template <class T> static std::optional<T> ParseValue(std::string_view value);

    // The row's position among the accepted rows of its table, the first row being 3.
    int line = 0;
    static inline std::optional<D2Row> lineValue;

protected:
    // The current row's cell under `key`; nothing when the column is missing (or no row is current).
    static std::optional<std::string_view> CurrentCell(std::string_view key);
    void LogCellError(std::string_view column, std::string_view cell) const;
    void LogNotNumber(std::string_view column, std::string_view cell, std::string_view typeName) const;
    // A numeric cell: the cell error and 0 when the column is missing, 0 when empty, the parsed
    // value, or a logged 0 when the text is not a number of the type.
    template <class T, class Parse>
    T GetNumber(std::string_view key, Parse parse, std::string_view typeName) const;
    static void LogEnumError(std::string_view column, std::string_view enumName, std::string_view cell);
    static void LogListTextEmpty(std::string_view text);
    static void LogListElementFailed(std::string_view text);
};

template <class T> std::optional<T> RefBase::ParseValue(std::string_view value) {
    if (value.empty())
        return T{};
    value = CellText::Trim(value);
    if constexpr (std::is_enum_v<T>) {
        if (const T* found = FindEnumValue<T>(value))
            return *found;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (value == "0")
            return 0.0f;
        return CellText::ParseFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return CellText::ParseDouble(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return CellText::ParseBool(value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return CellText::ParseInt(value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return CellText::ParseLong(value);
    } else {
        static_assert(!sizeof(T), "ParseValue: unsupported cell type");
    }
}

template <class E> E RefBase::GetEnum(std::string_view key) const {
    static_assert(std::is_enum_v<E>);
    const auto cell = CurrentCell(key);
    if (!cell) {
        LogCellError(key, "");
        LogEnumError(key, EnumTraits<E>::NAME, "");
        return static_cast<E>(0);
    }
    if (cell->empty())
        return static_cast<E>(0);
    if (const E* found = FindEnumValue<E>(*cell))
        return *found;
    LogEnumError(key, EnumTraits<E>::NAME, *cell);
    return static_cast<E>(0);
}

template <class T> std::vector<T> RefBase::GetList(std::string_view key) const {
    std::vector<T> list;
    const auto cell = CurrentCell(key);
    if (!cell) {
        LogCellError(key, "");
        return list;
    }
    if (cell->empty())
        return list;
    std::string_view rest = *cell;
    while (true) {
        const size_t split = rest.find(';');
        const std::string_view element = rest.substr(0, split);
        if (auto value = ParseValue<T>(element)) {
            list.push_back(std::move(*value));
        } else {
            LogCellError(key, *cell);
            list.push_back(T{});
        }
        if (split == std::string_view::npos)
            break;
        rest.remove_prefix(split + 1);
    }
    return list;
}

template <class T> std::vector<T> RefBase::GetList(std::string_view text, char separator) {
    std::vector<T> list;
    if (text.empty()) {
        LogListTextEmpty(text);
        return list;
    }
    std::string_view rest = text;
    while (true) {
        const size_t split = rest.find(separator);
        if (auto value = ParseValue<T>(rest.substr(0, split))) {
            list.push_back(std::move(*value));
        } else {
            LogListElementFailed(text);
            list.push_back(T{});
        }
        if (split == std::string_view::npos)
            break;
        rest.remove_prefix(split + 1);
    }
    return list;
}
