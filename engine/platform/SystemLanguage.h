#pragma once
// The device language as a short code ("en", "zh", ...): --lang when given, else the locale.

#include <string>

namespace engine {

class SystemLanguage {
public:
    static std::string Get();
    static void Override(std::string code) { s_override = std::move(code); }

private:
    static inline std::string s_override;
};

} // namespace engine
