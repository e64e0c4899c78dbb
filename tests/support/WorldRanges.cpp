/*
 * Parses the shipped world table straight from its file and answers range lookups by world ID.
 * ShippedWorld loads it on the first call and keeps the map for the rest of the process; Cell
 * turns a missing or non-numeric field into an exception.
 */
#include "support/WorldRanges.h"

#include "config/D2TableMgr.h"
#include "config/RefBase.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testing_support {

namespace {

int Cell(const D2Row& row, const char* column, int worldID) {
    const auto cell = row.Get(column);
    const auto value = cell ? RefBase::ParseValue<int>(*cell) : std::nullopt;
    if (!value)
        throw std::runtime_error("world " + std::to_string(worldID) + " has no number under " + column);
    return *value;
}

std::map<int, WorldRange> ReadShippedWorlds() {
    const std::filesystem::path path = std::filesystem::path(FF_ASSETS_DIR) / "refdata" / "world.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    const D2Table table =
        D2TableMgr::LoadTableByText("world", text.str(), D2TableMgr::FIELD_LINE, D2TableMgr::CONTENT_LINE);
    std::map<int, WorldRange> worlds;
    for (size_t i = 0; i < table.Count(); ++i) {
        const D2Row row = table.RowAt(i);
        // The row's ID is not known yet, so -1 stands in for it in an error message.
        const int worldID = Cell(row, "WorldID", -1);
        // A repeated WorldID overwrites the earlier row.
        worlds[worldID] = {Cell(row, "StartFactory", worldID), Cell(row, "EndFactory", worldID)};
    }
    return worlds;
}

} // namespace

WorldRange ShippedWorld(int worldID) {
    // If reading throws, the static stays uninitialised and the next call tries again.
    static const std::map<int, WorldRange> worlds = ReadShippedWorlds();
    const auto found = worlds.find(worldID);
    if (found == worlds.end())
        throw std::runtime_error("the shipped world table has no world " + std::to_string(worldID));
    return found->second;
}

} // namespace testing_support
