/*
 * Sends each logged line first to the live captures and then, if its level passes the threshold,
 * to stderr. A LogCapture adds itself to a shared list when built and takes itself out when
 * destroyed, and Log::Write copies the line into each capture on that list.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

LogLevel g_level = LogLevel::Info;
// The list is built on first use, so a capture or a log call during static initialization finds it
// ready.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "[debug] ";
    case LogLevel::Info:
        return "[info] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    case LogLevel::Off:
        break;
    }
    return "";
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures())
        capture->m_lines.push_back({level, std::string(text)});
    // Off is the highest value and would pass the comparison alone, hence the second test.
    if (level < g_level || level == LogLevel::Off)
        return;
    // A string_view need not end in a zero byte, so the length goes in as the precision.
    std::fprintf(stderr, "%s%.*s\n", LevelTag(level), static_cast<int>(text.size()), text.data());
}

void Log::SetLevel(LogLevel level) {
    g_level = level;
}
LogLevel Log::GetLevel() {
    return g_level;
}

// Matches exact lower-case names; `out` keeps its value when the text is unknown.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "debug")
        out = LogLevel::Debug;
    else if (text == "info")
        out = LogLevel::Info;
    else if (text == "warning")
        out = LogLevel::Warning;
    else if (text == "error")
        out = LogLevel::Error;
    else if (text == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Erases by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

} // namespace engine
