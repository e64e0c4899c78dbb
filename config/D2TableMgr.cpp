/*
 * Parses tab-separated text into a D2Table in a single pass over its lines. One numbered line
 * gives the column names, and lines from contentLine on become rows shaped to that header. Cells
 * are split as views into the text and copied into strings only when stored. Problems are logged,
 * and whatever was gathered up to then is still returned, so a caller sees failure as a table with
 * few or no rows.
 */
#include "config/D2TableMgr.h"

#include "config/CellText.h"
#include "config/CompositeFormat.h"

#include <algorithm>

namespace {

// Splits at tabs into at most maxCells cells; the text past the last one is dropped.
void SplitTabs(std::string_view line, std::vector<std::string_view>& cells, size_t maxCells) {
    cells.clear();
    size_t start = 0;
    while (cells.size() < maxCells) {
        const size_t tab = line.find('\t', start);
        // A trailing tab yields one more, empty cell: "a\t" gives "a" and "".
        cells.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return;
        start = tab + 1;
    }
}

} // namespace

D2Table D2TableMgr::LoadTable(const TextAsset* textAsset, int fieldLine, int contentLine) {
    if (!textAsset)
        return D2Table();
    return LoadTableByText(textAsset->name, textAsset->text, fieldLine, contentLine);
}

D2Table D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                    int contentLine) {
    D2Table table;
    table.name = std::string(tableName);
    // A binary file is no table: its bytes would only produce a flood of rejected rows.
    if (tableText.find('\0') != std::string_view::npos) {
        engine::Log::Error("ParseTable not a text table (NUL byte found), name: " + table.name);
        return table;
    }
    // A UTF-8 byte order mark would otherwise become part of the first line's first cell.
    if (tableText.starts_with("\xEF\xBB\xBF"))
        tableText.remove_prefix(3);

    bool hasHeader = false;
    std::vector<std::string_view> cells;
    int n = 0;
    size_t start = 0;
    while (start < tableText.size()) {
        size_t end = tableText.find('\n', start);
        if (end == std::string_view::npos)
            end = tableText.size();
        std::string_view lineText = tableText.substr(start, end - start);
        start = end + 1;
        // A CRLF line end is a line end like LF, so both spellings of a table number their lines alike.
        if (lineText.ends_with('\r'))
            lineText.remove_suffix(1);
        if (lineText.empty())
            continue;
        ++n;
        if (CellText::Trim(lineText).empty())
            continue;
        if (n == fieldLine) {
            // One cell more than allowed is asked for, so that a header that is too wide can be
            // told from one that just fits.
            SplitTabs(lineText, cells, MAX_COLUMNS + 1);
            if (cells.size() > MAX_COLUMNS) {
                cells.resize(MAX_COLUMNS);
                engine::Log::Error("ParseTable header has more than " + std::to_string(MAX_COLUMNS) +
                                   " columns, the rest are ignored, name: " + table.name);
            }
            std::vector<std::string> names;
            names.reserve(cells.size());
            for (std::string_view cell : cells)
                names.emplace_back(CellText::Trim(cell));
            table.SetFields(std::move(names));
            hasHeader = true;
            continue;
        }
        if (n < contentLine)
            continue;
        // Reached when the header line was blank or does not come before the first content line.
        // Without column names no row can be shaped, so parsing ends.
        if (!hasHeader) {
            engine::Log::Error(FormatComposite("ParseTable fieldCnt null(fieldLine: {0}), name: {1}",
                                               {std::to_string(fieldLine), table.name}));
            return table;
        }
        const size_t columnCount = table.fields.size();
        // Cells past the header's count are ignored, so they are not even split off.
        SplitTabs(lineText, cells, std::max<size_t>(columnCount, 2));
        // A line without a tab is refused only when the header has two or more columns; in a
        // one-column table it is a full row.
        if (cells.size() < 2 && cells.size() < columnCount) {
            engine::Log::Error(
                FormatComposite("这是一个空行,表:{0} , 行:{1}", {table.name, std::to_string(n)}));
            continue;
        }
        D2Table::Row row;
        // The key keeps its spaces while the stored cells are trimmed: a first cell " 7" is found
        // under " 7", though its cell reads "7".
        row.key = std::string(cells[0]);
        row.textLine = n;
        row.cells.reserve(columnCount);
        // Short rows are filled up with empty cells, so a column index from the header is always
        // valid in a row.
        for (size_t i = 0; i < columnCount; ++i)
            row.cells.emplace_back(i < cells.size() ? CellText::Trim(cells[i]) : std::string_view());
        // Copied first, because the row is moved away before the message needs its key.
        const std::string key = row.key;
        if (!table.AddRow(std::move(row)))
            engine::Log::Error("ParseTable repeated row key " + key + ", name: " + table.name +
                               ", line: " + std::to_string(n) + " (the later row is kept)");
    }
    return table;
}
