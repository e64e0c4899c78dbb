/*
 * Drops messages the configured level does not admit and passes the rest to the engine log with a
 * common prefix.
 */
#include "services/OstrelGames/OstrelLog.h"

#include "engine/core/Log.h"

#include <string>

namespace OstrelGames::Bundles::Internal {

namespace {

// Tag "GDPR" and message "Initializing Ads" give " SDKBundle/GDPR: Initializing Ads".
std::string Line(std::string_view tag, std::string_view message) {
    std::string line = " ";
    line += OstrelLog::TAG;
    line += '/';
    line += tag;
    line += ": ";
    line += message;
    return line;
}

} // namespace

void OstrelLog::Log(std::string_view tag, std::string_view message) {
    // At WARNING, 1 >= 2 fails and the message is dropped before its line is built.
    if (s_level >= OstrelLogLevel::DEBUG)
        engine::Log::Info(Line(tag, message));
}

void OstrelLog::LogW(std::string_view tag, std::string_view message) {
    if (s_level >= OstrelLogLevel::WARNING)
        engine::Log::Warning(Line(tag, message));
}

void OstrelLog::LogE(std::string_view tag, std::string_view message) {
    if (s_level >= OstrelLogLevel::ERROR)
        engine::Log::Error(Line(tag, message));
}

} // namespace OstrelGames::Bundles::Internal
