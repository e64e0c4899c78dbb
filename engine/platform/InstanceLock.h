#pragma once
// One process per folder: an advisory lock on a file in the folder, held until the process ends.
// The system drops it when the holder dies, however it dies, so a crash never leaves the folder
// locked.

#include <filesystem>

namespace engine {

class InstanceLock {
public:
    enum class Result { Held, Busy, Unavailable };

    // Locks `folder`/`fileName` for the rest of the process. Busy when another process holds it;
    // Unavailable when the lock file cannot be made (the caller decides; already logged).
    static Result Acquire(const std::filesystem::path& folder, const char* fileName);
    // Lets go of the lock this process holds (tests).
    static void Release();
};

} // namespace engine
