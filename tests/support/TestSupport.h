#pragma once
// Helpers shared by the test folders.

#include <filesystem>
#include <string>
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
// Runs any program. With signalAfterSeconds > 0 the program is sent `signal` after that long.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, double signalAfterSeconds = 0,
                         int signal = 0);

} // namespace testing_support
