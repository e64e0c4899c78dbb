/*
 * Forwards starts and stops to the current RoutineScheduler. Starting also hands over the
 * singleton's node, which ties the routine to that node's life; stopping works by routine, handle
 * or name.
 */
#include "core/CoDelegator.h"

using engine::RoutineScheduler;

engine::RoutineHandle CoDelegator::Coroutine(const engine::Routine& routine, std::string name) {
    return RoutineScheduler::Current().Start(routine, std::move(name), Instance().GetNode());
}

void CoDelegator::StopCoroutineEx(const engine::Routine& routine) {
    RoutineScheduler::Current().Stop(routine);
}
void CoDelegator::StopCoroutineEx(const engine::RoutineHandle& handle) {
    RoutineScheduler::Current().Stop(handle);
}
void CoDelegator::StopCoroutineEx(std::string_view name) {
    RoutineScheduler::Current().Stop(name);
}
