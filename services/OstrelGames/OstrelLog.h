#pragma once
// The services layer's log: every line reads " SDKBundle/<tag>: <message>" and is written only when
// the configured level admits it.

#include <string_view>

namespace OstrelGames::Bundles::Internal {

enum class OstrelLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

class OstrelLog {
public:
    static constexpr const char* TAG = "SDKBundle";

    static void Initialize(OstrelLogLevel level) { s_level = level; }
    static OstrelLogLevel Level() { return s_level; }

    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);

private:
    static inline OstrelLogLevel s_level = OstrelLogLevel::DEBUG;
};

} // namespace OstrelGames::Bundles::Internal
