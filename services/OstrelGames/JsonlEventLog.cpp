/*
 * Appends JSON lines to a file that is opened on first use and reopened when its path changes.
 * Append opens the file, rotates it if the line would pass the limit, and opens again; m_size
 * tracks the length so the disk is not asked for each line.
 */
#include "services/OstrelGames/JsonlEventLog.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace OstrelGames::Bundles::Internal {

JsonlEventLog::JsonlEventLog(std::string fileName, uintmax_t sizeLimit)
    : m_fileName(std::move(fileName)), m_sizeLimit(sizeLimit) {}

std::filesystem::path JsonlEventLog::FilePath() const {
    return engine::Paths::SaveDir() / m_fileName;
}

namespace {

std::string Base36(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 36);
    return std::string(buffer, result.ptr);
}

} // namespace

const std::string& JsonlEventLog::SessionId() {
    // Fixed at the first call. The process id separates two runs that begin in the same
    // millisecond.
    static const std::string id = Base36(engine::WallClock::Current().NowUnixMillis()) + "-" +
                                  Base36(static_cast<long long>(::getpid()));
    return id;
}

bool JsonlEventLog::Open() {
    const auto path = FilePath();
    if (m_out.is_open() && path == m_openPath)
        return true;
    m_out.close();
    // Closing a stream that was not open sets its fail bit, which is dropped here.
    m_out.clear();
    std::error_code error;
    m_size = std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (error)
        m_size = 0;
    m_out.open(path, std::ios::binary | std::ios::app);
    if (!m_out) {
        if (!m_errorLogged)
            engine::Log::Error("Cannot open " + path.string() + " for events; they are dropped");
        m_errorLogged = true;
        return false;
    }
    m_openPath = path;
    return true;
}

void JsonlEventLog::Rotate() {
    m_out.close();
    std::error_code error;
    auto aside = m_openPath;
    aside += ".1";
    std::filesystem::rename(m_openPath, aside, error);
    // If the move fails, the next Open continues the same file past the limit, and the following
    // line tries again.
    if (error)
        engine::Log::Error("Cannot move " + m_openPath.string() + " aside: " + error.message());
    m_openPath.clear();
}

bool JsonlEventLog::Append(const nlohmann::ordered_json& line) {
    // Invalid UTF-8 is replaced, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    if (!Open())
        return false;
    // With a limit of 100 and 90 bytes written, a 10-byte line fits and an 11-byte line rotates.
    // An empty file takes a line of any length, since rotating would not help.
    if (m_size > 0 && m_size + text.size() > m_sizeLimit) {
        Rotate();
        if (!Open())
            return false;
    }
    m_out << text;
    m_out.flush();
    if (!m_out) {
        if (!m_errorLogged)
            engine::Log::Error("Cannot write events to " + m_openPath.string());
        m_errorLogged = true;
        // Part of the line may have been written, so the next Append reopens the file and reads
        // its size afresh.
        m_out.close();
        m_openPath.clear();
        return false;
    }
    m_size += text.size();
    return true;
}

} // namespace OstrelGames::Bundles::Internal
