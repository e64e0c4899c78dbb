/*
 * Reads typed values out of the current table row and reports cells that cannot be read.
 * LoadByLine stores the row in the static lineValue and its number in the record; the getters then
 * fetch a cell through CurrentCell and convert it. A missing column is logged as an error, an
 * empty cell quietly gives the zero value, and text that does not parse is logged and read as
 * zero. All records share the one current row, so a record must be read completely before the next
 * row is loaded.
 */
#include "config/RefBase.h"

#include "engine/core/Log.h"

void RefBase::LoadByLine(const D2Row& row, int _line) {
    lineValue = row;
    line = _line;
}

std::optional<std::string_view> RefBase::CurrentCell(std::string_view key) {
    // The table loader clears lineValue after each row, so a getter called on a finished record
    // ends here and reports its column as missing.
    if (!lineValue)
        return std::nullopt;
    return lineValue->Get(key);
}

// Callers pass an empty `cell` when the column itself is missing, so a message with nothing after
// the colon means that.
void RefBase::LogCellError(std::string_view column, std::string_view cell) const {
    std::string text = "表\"";
    text += GetKindName();
    text += "\"：第";
    text += std::to_string(line);
    text += "行第";
    text += column;
    text += "列数据填写错误: ";
    text += cell;
    engine::Log::Error(text);
}

void RefBase::LogNotNumber(std::string_view column, std::string_view cell, std::string_view typeName) const {
    std::string text = "Table \"";
    text += GetKindName();
    text += "\": line ";
    text += std::to_string(line);
    text += ", column ";
    text += column;
    text += " is not ";
    text += typeName;
    text += " (read as 0): ";
    text += cell;
    engine::Log::Warning(text);
}

// Static, so it knows neither table nor line; the message carries just the column, the enumeration
// and the cell.
void RefBase::LogEnumError(std::string_view column, std::string_view enumName, std::string_view cell) {
    std::string text = "字段名";
    text += column;
    text += ":填写错误 ";
    text += enumName;
    text += "枚举不存在";
    text += cell;
    text += "这个值, 将返回一个默认值";
    engine::Log::Error(text);
}

void RefBase::LogListTextEmpty(std::string_view text) {
    engine::Log::Error("原字符串" + std::string(text) + "：为空");
}

void RefBase::LogListElementFailed(std::string_view text) {
    engine::Log::Error("字符串转换失败,原字符串为" + std::string(text));
}

template <class T, class Parse>
T RefBase::GetNumber(std::string_view key, Parse parse, std::string_view typeName) const {
    const auto cell = CurrentCell(key);
    if (!cell) {
        LogCellError(key, "");
        return T{};
    }
    // Tested before parsing so that a blank cell gives 0 without a warning.
    if (cell->empty())
        return T{};
    if (const auto value = parse(*cell))
        return *value;
    LogNotNumber(key, *cell, typeName);
    return T{};
}

int RefBase::GetInt(std::string_view key) const {
    return GetNumber<int>(key, CellText::ParseInt, "an integer");
}

int64_t RefBase::GetLong(std::string_view key) const {
    return GetNumber<int64_t>(key, CellText::ParseLong, "an integer");
}

float RefBase::GetFloat(std::string_view key) const {
    return GetNumber<float>(key, CellText::ParseFloat, "a number");
}

bool RefBase::GetBool(std::string_view key) const {
    const auto cell = CurrentCell(key);
    if (!cell) {
        LogCellError(key, "");
        return false;
    }
    if (cell->empty())
        return false;
    if (const auto value = CellText::ParseBool(*cell))
        return *value;
    // Bad text is an error here, while the numeric getters only warn.
    LogCellError(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const auto cell = CurrentCell(key);
    if (!cell) {
        LogCellError(key, "");
        return {};
    }
    return std::string(*cell);
}
