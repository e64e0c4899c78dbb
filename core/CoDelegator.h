#pragma once
// The one place stepwise routines are started and stopped. Routines run on the delegator's node
// and stop if it is destroyed. Starting runs a routine at once up to its first suspension.

#include "core/SingletonMonoBehavior.h"
#include "engine/routine/RoutineScheduler.h"

#include <string>
#include <string_view>

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    static engine::RoutineHandle Coroutine(const engine::Routine& routine, std::string name = {});
    static void StopCoroutineEx(const engine::Routine& routine);
    static void StopCoroutineEx(const engine::RoutineHandle& handle);
    static void StopCoroutineEx(std::string_view name);
};
