#pragma once
// The services layer's routine runner: its routines belong to the layer's node and stop with it.

#include "core/SingletonMonoBehavior.h"
#include "engine/routine/RoutineScheduler.h"

#include <string>

namespace OstrelGames::Bundles::Internal {

class OstrelCoDelegator : public SingletonMonoBehavior<OstrelCoDelegator> {
public:
    static engine::RoutineHandle Coroutine(const engine::Routine& routine, std::string name = {}) {
        return engine::RoutineScheduler::Current().Start(routine, std::move(name), Instance().GetNode());
    }
};

} // namespace OstrelGames::Bundles::Internal
