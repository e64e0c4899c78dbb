#pragma once
// Whether this build runs under a sanitizer (AddressSanitizer, ThreadSanitizer, MemorySanitizer).
// Such builds keep the plain C library heap and tear everything down at exit, so that what the
// teardown touches is checked too.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FF_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#ifndef FF_SANITIZED_BUILD
#define FF_SANITIZED_BUILD 1
#endif
#endif

namespace engine {

#ifdef FF_SANITIZED_BUILD
inline constexpr bool SANITIZED_BUILD = true;
#else
inline constexpr bool SANITIZED_BUILD = false;
#endif

} // namespace engine
