#pragma once
// The boot table: every manager's start-up call, one row each, in the one order the game starts
// them. The game runs it whole; tests, benchmarks and tools run the part they need through the
// same rows, so no caller keeps a copy of the order.

#include <initializer_list>
#include <span>
#include <string_view>

struct BootStep {
    std::string_view manager; // the singleton's type name, as callers select it
    std::string_view call;    // the operation, for the log
    void (*run)();
};

class BootTable {
public:
    static std::span<const BootStep> Steps();

    // Every row in order. A row that throws is logged by name and the boot goes on: one manager
    // with data it did not guard against must not stop the others or the game.
    static void RunAll();
    // The rows of the named managers only, still in boot order (the order of `managers` does not
    // matter). For tests, benchmarks and tools: a row that throws is not caught, so the caller sees
    // the fault; a name the table does not hold is a caller's mistake (std::invalid_argument).
    static void RunOnly(std::initializer_list<std::string_view> managers);
    // Every row up to and including the last row of `manager`; throws as RunOnly does.
    static void RunUpTo(std::string_view manager);

    static bool Contains(std::string_view manager);
};
