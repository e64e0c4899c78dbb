#pragma once
// An append-only file of JSON lines in the save folder, for the desktop stand-ins of the analytics
// and social services: every event leaves the process as one line. When a line would take the
// file past its size limit, the file is moved aside to "<name>.1" (replacing an older one) and a
// fresh file is started.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace OstrelGames::Bundles::Internal {

class JsonlEventLog {
public:
    static constexpr uintmax_t DEFAULT_SIZE_LIMIT = 1024 * 1024;

    explicit JsonlEventLog(std::string fileName, uintmax_t sizeLimit = DEFAULT_SIZE_LIMIT);

    // Writes one line and flushes it. Failures are logged once and the line is dropped.
    bool Append(const nlohmann::ordered_json& line);
    std::filesystem::path FilePath() const;
    void SetSizeLimit(uintmax_t bytes) { m_sizeLimit = bytes; }

    // One id per process, so lines of different runs can be told apart.
    static const std::string& SessionId();

private:
    bool Open();
    void Rotate();

    std::string m_fileName;
    uintmax_t m_sizeLimit;
    std::ofstream m_out;
    std::filesystem::path m_openPath;
    uintmax_t m_size = 0;
    bool m_errorLogged = false;
};

} // namespace OstrelGames::Bundles::Internal
