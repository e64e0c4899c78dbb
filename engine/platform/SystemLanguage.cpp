/*
 * Takes the override first, then the first locale variable that starts with letters, then English.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string SystemLanguage::Get() {
    if (!s_override.empty())
        return s_override;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value)
            continue;
        std::string code;
        // Stops at the first non-letter, so "zh_CN.UTF-8" gives "zh"; the unsigned cast keeps
        // bytes above 127 valid for isalpha.
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (code == "c" || code == "posix")
            return "en";
        if (!code.empty())
            return code;
    }
    return "en";
}

} // namespace engine
