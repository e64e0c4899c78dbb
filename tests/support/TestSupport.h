#pragma once
// Helpers shared by the test folders.

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A fresh folder removed again when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct ProcessResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs the built game with the given arguments (and extra environment, NAME=VALUE) and waits.
ProcessResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// Runs any program. With a signal and a marker, the program is sent the signal as soon as its
// output contains the marker (so a test acts on a program that is known to be up and running).
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, int signal = 0,
                         const std::string& signalWhenOutputHas = {});

// Makes `assetsRoot` the assets folder, holding the shipped tables with some replaced by asset
// name ("spin" -> refdata/spin.txt), so a test can load the real tables or a fixture of its own.
void UseTablesIn(const std::filesystem::path& assetsRoot,
                 const std::map<std::string, std::string>& replacements);

// Runs `body` in a forked child over the same save folder and returns its exit code. The child
// commits the save as it ends, so what the parent reads afterwards is a restart, provided the
// parent had not opened the save yet (it would keep reading its own copy).
template <class Body> int RunInChild(Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        engine::Log::SetLevel(engine::LogLevel::Off);
        std::exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace testing_support
