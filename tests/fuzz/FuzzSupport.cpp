/*
 * Gives the fuzz targets logging that is switched off once, by a static's initializer, and a
 * failure that aborts.
 */
#include "FuzzTarget.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void QuietOnce() {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
}

void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace fuzz
