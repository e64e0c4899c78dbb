/*
 * Takes a non-blocking flock on a file and keeps the descriptor in a process-wide variable, since
 * the lock lasts only while that descriptor stays open. Acquire drops an earlier lock first.
 */
#include "engine/platform/InstanceLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {
int g_fd = -1;
} // namespace

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& folder, const char* fileName) {
    Release();
    const std::filesystem::path file = folder / fileName;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("cannot create the lock file " + file.string() + ": " + std::strerror(errno));
        return Result::Unavailable;
    }
    int rc = 0;
    // A signal can interrupt flock, so EINTR tries again.
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Result::Busy;
        Log::Warning("cannot lock " + file.string() + ": " + std::strerror(error));
        return Result::Unavailable;
    }
    g_fd = fd;
    return Result::Held;
}

// Closing the descriptor drops the lock.
void InstanceLock::Release() {
    if (g_fd >= 0)
        close(g_fd);
    g_fd = -1;
}

} // namespace engine
