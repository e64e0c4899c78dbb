/*
 * Plays the commands through Tick, which the engine calls at the start of a frame. Tick hands a
 * new command to Begin and, while it is unfinished, to Step on later frames; both return true when
 * the command is done or has failed, so Tick tests Failed() before it moves on. Pointer commands
 * press in Begin and release in Step, at least one frame later. Fail and Finish both call the stop
 * hook, and after either one Tick does nothing. The start time, point and screenshot result belong
 * to the current command.
 */
#include "app/script/ScriptRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/ScreenQuery.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using engine::Input;
using engine::ScreenQuery;

namespace script {
namespace {

// Scripts are short; a file this large is not one.
constexpr std::streamoff MAX_FILE_BYTES = 1 << 20;
// Float sums of frame steps land a hair short of round numbers.
constexpr double TIME_EPSILON = 1e-9;

// Engine points are y up, so y is flipped for the message: on a screen 720 high, (10, 700) prints
// as "(10.0, 20.0)".
std::string Pixels(const glm::vec2& p) {
    // Reported in the script's convention: from the top-left, y down.
    std::string text(1, '(');
    text += engine::FormatFixed(p.x, 1);
    text += ", ";
    text += engine::FormatFixed(static_cast<float>(engine::Screen::Height()) - p.y, 1);
    text += ')';
    return text;
}

// Expects a y-up engine point. The edges count as on the screen.
bool OnScreen(const glm::vec2& p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(engine::Screen::Width()) &&
           p.y <= static_cast<float>(engine::Screen::Height());
}

// Tick ends the frame after these commands complete, even if more commands are waiting.
bool ReleasesPointer(CommandKind kind) {
    return kind == CommandKind::Tap || kind == CommandKind::TapAt || kind == CommandKind::Hold ||
           kind == CommandKind::Drag;
}

} // namespace

// A parse error fails the runner at once, and that calls the stop hook from inside the
// constructor. The hook must therefore be callable before the caller holds the runner.
ScriptRunner::ScriptRunner(std::string fileName, Script script, RunnerHooks hooks)
    : m_file(std::move(fileName)), m_script(std::move(script)), m_hooks(std::move(hooks)) {
    if (!m_script.Ok())
        Fail(m_script.errorLine, m_script.error);
}

ScriptRunner ScriptRunner::FromFile(const std::string& file, RunnerHooks hooks) {
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, error)) // a folder opens, and reads as nothing
        in.open(file, std::ios::binary);
    Script script;
    std::string problem;
    // The stream was left unopened if the path is not a regular file, so that case ends here too.
    if (!in.is_open() || !in) {
        problem = "cannot be read";
    } else {
        in.seekg(0, std::ios::end);
        // tellg gives -1 on failure, which the check for a negative size catches before anything
        // is read.
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size < 0 || size > MAX_FILE_BYTES) {
            problem = "is not a script (larger than " + std::to_string(MAX_FILE_BYTES) + " bytes)";
        } else {
            std::ostringstream text;
            // An empty file parses as an empty script, and such a runner finishes on its first
            // Tick once the game is ready.
            text << in.rdbuf();
            script = ParseScript(text.str());
        }
    }
    // An unreadable file leaves script empty and valid, so the constructor does not fail. The
    // message is set afterwards, without a line number and without calling the stop hook; the
    // caller learns of it from Failed().
    ScriptRunner runner(file, std::move(script), std::move(hooks));
    if (!problem.empty())
        runner.m_message = file + ": " + problem;
    return runner;
}

void ScriptRunner::Install(engine::Engine& engine) {
    // The hook keeps this pointer, so the runner must stay at the same address for as long as the
    // engine can call it. Install it where it will live, not before a move.
    engine.AddFrameStartHook([this] { Tick(); });
}

void ScriptRunner::Fail(int line, const std::string& what) {
    // The first message is kept. A non-empty message is also what Failed() tests, so it is set
    // before the stop hook runs.
    if (Failed())
        return;
    m_message = m_file + ":" + std::to_string(line) + ": " + what;
    if (m_hooks.stop)
        m_hooks.stop();
}

void ScriptRunner::Finish() {
    m_finished = true;
    if (m_hooks.stop)
        m_hooks.stop();
}

void ScriptRunner::ScreenshotWritten(bool ok) {
    m_shotResult = ok;
}

void ScriptRunner::RunEnded() {
    if (m_finished || Failed())
        return;
    const int line = m_index < m_script.commands.size() ? m_script.commands[m_index].line : 0;
    if (!m_started)
        Fail(line, "the run ended before the game finished booting");
    else
        Fail(line, "the run ended (frame or time limit, or the window closed) before this command finished");
}

double ScriptRunner::Elapsed() const {
    return engine::Time::UnscaledTime() - m_startTime;
}

void ScriptRunner::Tick() {
    if (m_finished || Failed())
        return;
    if (!m_started) {
        // Without a ready hook the script starts at once. After the first success the hook is not
        // asked again, so a later change of game state does not pause the script.
        if (m_hooks.ready && !m_hooks.ready())
            return;
        m_started = true;
    }
    // Commands that take no time run back to back in one frame; the first that needs frames ends it.
    while (m_index < m_script.commands.size()) {
        const Command& command = m_script.commands[m_index];
        if (!m_commandBegun) {
            m_commandBegun = true;
            m_phase = 0;
            m_startTime = engine::Time::UnscaledTime();
            // Cleared before Begin asks for the capture, so an old result cannot be taken for the
            // new one, and a result reported during the request is kept.
            m_shotResult.reset();
            if (!Begin(command))
                return;
        } else if (!Step(command)) {
            return;
        } else if (ReleasesPointer(command.kind)) {
            // The release is handled in this frame's input pass, after this hook: what follows
            // must see its effect.
            m_commandBegun = false;
            ++m_index;
            return;
        }
        // Checked before the index moves on, since Begin and Step also return true for a failed
        // command.
        if (Failed())
            return;
        m_commandBegun = false;
        ++m_index;
        // Set by Begin for quit; commands after it are not run.
        if (m_quit) {
            Finish();
            return;
        }
    }
    // When the last command releases the pointer, this is reached one Tick later, which gives the
    // release its frame before the run stops.
    Finish();
}

// An empty result means Fail has already been called with the reason, so callers just return.
std::optional<glm::vec2> ScriptRunner::TapPointOf(const Command& command) {
    const engine::NodeLookup found = ScreenQuery::Find(command.path);
    if (!found.node) {
        Fail(command.line, "unknown node " + command.path + ": " + found.error);
        return std::nullopt;
    }
    if (!ScreenQuery::IsActive(*found.node)) {
        Fail(command.line, command.path + " is not active");
        return std::nullopt;
    }
    const auto point = ScreenQuery::TapPoint(*found.node);
    if (!point) {
        Fail(command.line, command.path +
                               " has no place on the screen (neither a UI rectangle on a canvas nor a "
                               "collider in front of the camera)");
        return std::nullopt;
    }
    if (!OnScreen(*point)) {
        Fail(command.line, command.path + " is off the screen, its centre at " + Pixels(*point));
        return std::nullopt;
    }
    return point;
}

// Starts a command; true when it is already done.
bool ScriptRunner::Begin(const Command& command) {
    switch (command.kind) {
    case CommandKind::Wait:
    case CommandKind::WaitFor:
        // Trying Step at once lets "wait 0", or waitfor on a node that is already active, finish
        // without using a frame.
        return Step(command);
    case CommandKind::Tap:
    case CommandKind::Hold:
    case CommandKind::Drag: {
        const auto point = TapPointOf(command);
        if (!point)
            return true;
        m_point = *point;
        Input::InjectDown(m_point);
        // Returning false leaves the press in place for this frame's input pass; Step sends the
        // release on a later frame.
        return false;
    }
    case CommandKind::TapAt: {
        // The script counts y from the top. On a screen 720 high, "tapat 100 20" becomes the point
        // (100, 700).
        m_point = {command.vector.x, static_cast<float>(engine::Screen::Height()) - command.vector.y};
        if (!OnScreen(m_point)) {
            Fail(command.line, "tapat " + engine::FormatShortest(command.vector.x) + " " +
                                   engine::FormatShortest(command.vector.y) + " is outside the " +
                                   std::to_string(engine::Screen::Width()) + " x " +
                                   std::to_string(engine::Screen::Height()) + " screen");
            return true;
        }
        Input::InjectDown(m_point);
        return false;
    }
    case CommandKind::Back:
        Input::QueueBack();
        return false; // the next command sees the frame after the back key was handled
    case CommandKind::Expect: {
        const engine::NodeLookup found = ScreenQuery::Find(command.path);
        if (!found.node) {
            Fail(command.line, "unknown node " + command.path + ": " + found.error);
            return true;
        }
        // The text is compared once, exactly and without waiting. A script that expects a change
        // over time needs a wait or waitfor first.
        const auto shown = ScreenQuery::ShownText(*found.node);
        if (!shown)
            Fail(command.line, "expected '" + command.text + "' under " + command.path +
                                   (ScreenQuery::IsActive(*found.node) ? ", which shows no text"
                                                                       : ", which is not active"));
        else if (*shown != command.text)
            Fail(command.line,
                 "expected '" + command.text + "' under " + command.path + ", it shows '" + *shown + "'");
        return true;
    }
    case CommandKind::ExpectActive: {
        const engine::NodeLookup found = ScreenQuery::Find(command.path);
        if (!found.node) {
            Fail(command.line, "unknown node " + command.path + ": " + found.error);
            return true;
        }
        const bool active = ScreenQuery::IsActive(*found.node);
        if (active != command.active)
            Fail(command.line, command.path + " is " + (active ? "active" : "not active") +
                                   (command.active ? ", expected active" : ", expected not active"));
        return true;
    }
    case CommandKind::Screenshot:
        // A missing hook or a refusal counts as done and not as a failure, so the same script can
        // run with or without a window.
        if (!m_hooks.screenshot || !m_hooks.screenshot(command.text)) {
            engine::Log::Info("Screenshot not written: headless runs draw nothing (" + command.text + ")");
            return true;
        }
        // Step then waits until ScreenshotWritten has stored a result.
        return false;
    case CommandKind::Save:
        if (m_hooks.save)
            m_hooks.save();
        return true;
    case CommandKind::Quit:
        m_quit = true;
        return true;
    }
    return true;
}

// One more frame of a command under way; true when it is done.
bool ScriptRunner::Step(const Command& command) {
    switch (command.kind) {
    case CommandKind::Wait:
        // Ten steps of 0.1 sum to 0.9999999999999999 in double arithmetic; the epsilon lets "wait
        // 1" end there and not one frame later.
        return Elapsed() + TIME_EPSILON >= command.seconds;
    case CommandKind::WaitFor: {
        const engine::NodeLookup found = ScreenQuery::Find(command.path);
        // Tested before the timeout, so a node that becomes active on the last frame still counts.
        // A failed lookup is no error until time runs out, because the node may be created later.
        if (found.node && ScreenQuery::IsActive(*found.node))
            return true;
        if (Elapsed() + TIME_EPSILON < command.seconds)
            return false;
        Fail(command.line, "timed out after " + engine::FormatShortest(command.seconds) + " s waiting for " +
                               command.path + " to be active (" +
                               (found.node ? std::string("it exists but is not active") : found.error) + ")");
        return true;
    }
    case CommandKind::Tap:
    case CommandKind::TapAt:
        Input::InjectUp(m_point);
        return true;
    case CommandKind::Hold:
        if (Elapsed() + TIME_EPSILON < command.seconds)
            return false;
        Input::InjectUp(m_point);
        return true;
    case CommandKind::Drag: {
        // Offsets are written y down, as on the screen; screen points are y up.
        const glm::vec2 offset{command.vector.x, -command.vector.y};
        // A drag of 0 seconds goes straight to its end, which also avoids dividing by zero. The
        // cap at 1 keeps a long frame from overshooting the target.
        const double t =
            command.seconds <= 0.0 ? 1.0 : std::min(1.0, (Elapsed() + TIME_EPSILON) / command.seconds);
        // Computed from the press point and not from the last position, so steps do not add up
        // errors. With "100 40" over 2 seconds, t is 0.25 after 0.5 seconds and the pointer is 25
        // right of and 10 below the start.
        const glm::vec2 at = m_point + offset * static_cast<float>(t);
        Input::InjectMove(at);
        if (t < 1.0)
            return false;
        // Released at the end point, after the move to it has been sent.
        Input::InjectUp(at);
        return true;
    }
    case CommandKind::Back:
        return true;
    case CommandKind::Screenshot:
        // There is no timeout here: an empty result means the report is still to come, while false
        // means the write failed.
        if (!m_shotResult)
            return false;
        if (!*m_shotResult)
            Fail(command.line, "screenshot " + command.text + " could not be written");
        return true;
    // The remaining commands finish in Begin and do not come here.
    default:
        return true;
    }
}

} // namespace script
