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
// Runs any program. With a signal and a marker, the program is sent the signal as soon as its
// output contains the marker (so a test acts on a program that is known to be up and running).
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, int signal = 0,
                         const std::string& signalWhenOutputHas = {});

} // namespace testing_support
