#pragma once
// One fuzz target: a function libFuzzer calls with each input. The same sources build two ways:
// with clang and libFuzzer (tools/fuzz.sh) to search for new inputs, and with the test suite's
// compiler as a replay of every kept input (the seed corpus and the crashes found), so an input
// that once failed stays a failing test until it is mended.

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Quiet logging once per process: the targets look for crashes, not messages.
void QuietOnce();

// Stops the process the way a sanitizer would: a broken promise of the code under test.
[[noreturn]] void Broken(const char* what);

} // namespace fuzz
