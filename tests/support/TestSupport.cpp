/*
 * Gives tests throwaway folders, child processes with captured output, and an assets folder with
 * chosen tables swapped. RunGame is RunProcess on the game's executable: it forks, joins both
 * output streams in one pipe, reads to the end and then reaps the child. UseTablesIn fills its
 * folder first and then repoints engine::Paths, which is process-wide state.
 */
#include "support/TestSupport.h"

#include "engine/platform/Paths.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    const char* root = std::getenv("FF_TEST_TMP");
    // An empty FF_TEST_TMP counts as unset.
    std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::random_device device;
    for (;;) {
        m_path = base / ("ff-" + std::to_string(getpid()) + "-" + std::to_string(device()));
        // False means the name is already taken, so the loop draws another number rather than
        // share a folder.
        if (std::filesystem::create_directory(m_path))
            break;
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, int signal,
                         const std::string& signalWhenOutputHas) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // putenv keeps the pointer rather than a copy; the strings outlive the exec.
        for (const std::string& assignment : env)
            putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    // While the parent holds a write end, read would never report end of file.
    close(pipeFds[1]);
    bool signalled = signal == 0 || signalWhenOutputHas.empty();
    ProcessResult result;
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), static_cast<size_t>(n));
        // Searches all output so far, so a marker split between two reads is still found.
        if (!signalled && result.output.find(signalWhenOutputHas) != std::string::npos) {
            kill(pid, signal);
            signalled = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // Waiting before draining the pipe could hang, with the child blocked on a full pipe.
    waitpid(pid, &status, 0);
    // A child ended by a signal reports 128 plus its number: SIGTERM (15) gives 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void UseTablesIn(const std::filesystem::path& assetsRoot,
                 const std::map<std::string, std::string>& replacements) {
    namespace fs = std::filesystem;
    const fs::path target = assetsRoot / "refdata";
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(fs::path(FF_ASSETS_DIR) / "refdata"))
        if (entry.path().extension() == ".txt")
            fs::copy_file(entry.path(), target / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    // Written after the copies, so a replacement wins over the shipped table of the same name.
    for (const auto& [asset, text] : replacements)
        std::ofstream(target / (asset + ".txt"), std::ios::binary | std::ios::trunc) << text;
    engine::Paths::SetAssetsDir(assetsRoot);
}

ProcessResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return RunProcess(FF_GAME_EXE, args, env);
}

} // namespace testing_support
