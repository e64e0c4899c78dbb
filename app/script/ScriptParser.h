#pragma once
// Scripted play: one command a line, '#' starts a comment (anywhere a word may start, except
// inside expect's text, which runs to the end of the line). The whole file is checked before
// anything runs.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class CommandKind {
    Wait,
    WaitFor,
    Tap,
    TapAt,
    Hold,
    Drag,
    Back,
    Expect,
    ExpectActive,
    Screenshot,
    Save,
    Quit
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;
    std::string path;       // waitfor, tap, hold, drag, expect, expect-active
    std::string text;       // expect: the text; screenshot: the file
    double seconds = 0.0;   // wait, hold, drag; waitfor: the timeout
    glm::vec2 vector{0.0f}; // tapat: the point, drag: the offset (pixels, x right, y down)
    bool active = false;    // expect-active
};

struct Script {
    std::vector<Command> commands;
    int errorLine = 0; // 0: parsed
    std::string error;
    bool Ok() const { return errorLine == 0; }
};

inline constexpr double DEFAULT_WAITFOR_TIMEOUT = 10.0;
// Longer lines are refused rather than read: no command needs them.
inline constexpr size_t MAX_LINE_BYTES = 4096;
// Waits beyond this (about eleven days of game time) are typing mistakes.
inline constexpr double MAX_SECONDS = 1e6;

Script ParseScript(std::string_view source);

} // namespace script
