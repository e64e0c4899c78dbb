/*
 * Returns the version text fixed at build time by FF_VERSION.
 */
#include "core/Version.h"

const char* GameVersion() {
    return FF_VERSION;
}
