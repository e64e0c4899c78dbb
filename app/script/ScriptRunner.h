#pragma once
// Plays a parsed script, one command after another, from the frame-start hook of a running
// engine: taps, holds and drags go in as pointer events through the input layer, exactly as a
// mouse would send them, and everything read back comes from the screen query. Game time only, so
// a headless run under one seed plays the same way every time.
//
// The first failure stops the run with one message "FILE:LINE: what was wrong" and exit code 1.

#include "app/script/ScriptParser.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace script {

struct RunnerHooks {
    // True once the game has booted; the script starts on the first frame after that.
    std::function<bool()> ready;
    // Sends SaveGame and commits the store.
    std::function<void()> save;
    // Asks for the frame being made to be written to a PNG, and answers whether it will be; the
    // result comes through ScriptRunner::ScreenshotWritten. Null: no window to capture.
    std::function<bool(const std::string& file)> screenshot;
    // Ends the run after this frame.
    std::function<void()> stop;
};

class ScriptRunner {
public:
    ScriptRunner(std::string fileName, Script script, RunnerHooks hooks);

    // Reads and parses a file; a file that cannot be read or parsed gives a runner that has failed.
    static ScriptRunner FromFile(const std::string& file, RunnerHooks hooks);

    // Runs Tick at the start of every frame of this engine, before the input layer reads its queue.
    void Install(engine::Engine& engine);
    void Tick();
    // What the window host reports after a requested capture.
    void ScreenshotWritten(bool ok);
    // The host has stopped; a script still running is cut short, which is a failure.
    void RunEnded();

    bool Finished() const { return m_finished; }
    bool Failed() const { return !m_message.empty(); }
    bool QuitCalled() const { return m_quit; }
    int ExitCode() const { return Failed() ? 1 : 0; }
    // "FILE:LINE: what was wrong", empty while nothing failed.
    const std::string& Message() const { return m_message; }

private:
    // Runs the current command for this frame; true when it is done.
    bool Step(const Command& command);
    bool Begin(const Command& command);
    void Fail(int line, const std::string& what);
    void Finish();
    std::optional<glm::vec2> TapPointOf(const Command& command);
    double Elapsed() const;

    std::string m_file;
    Script m_script;
    RunnerHooks m_hooks;
    size_t m_index = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_quit = false;
    std::string m_message;

    // The current command's progress.
    bool m_commandBegun = false;
    int m_phase = 0;
    double m_startTime = 0.0;
    glm::vec2 m_point{0.0f};
    std::optional<bool> m_shotResult;
};

} // namespace script
