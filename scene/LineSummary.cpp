/*
 * Writes a run's totals to the log: one line for the payments, one for each floor that has a
 * worker, and one for the truck. The totals are static counters, so they are read even without a
 * view, while the factory's figures then show as 0 and the worker lines are left out.
 */
#include "scene/LineSummary.h"

#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "scene/FactoryView.h"
#include "scene/FloorView.h"
#include "scene/FxEarnProxy.h"
#include "scene/PlatformCar.h"
#include "scene/TruckView.h"
#include "scene/WorkerProxy.h"

#include <algorithm>
#include <cstdio>
#include <string>

void LogLineSummary(const FactoryView* view, double seconds) {
    char text[512];
    const PlatformCar* platform = view ? view->platformCar : nullptr;
    const FactoryInfo* factory = view ? view->factoryInfo : nullptr;
    const double income = factory ? factory->FloorsPerSecondIncome : 0.0;
    // Both divisions are guarded, so a run of zero seconds or a model income of zero prints 0. For
    // example, 600 paid in 120 s is 5 per second, and against an income of 4 the ratio is 1.25.
    const double perSecond = seconds > 0.0 ? PlatformCar::s_paid / seconds : 0.0;
    std::snprintf(text, sizeof text,
                  "Production line: payments %lld, paid %.6g, coin store %.6g, %.6g per second against the "
                  "model's %.6g per second (ratio %.4f), station stacked %lld, dropped %lld, pops %lld",
                  PlatformCar::s_payments, PlatformCar::s_paid, factory ? factory->Coin() : 0.0, perSecond,
                  income, income > 0.0 ? perSecond / income : 0.0, PlatformCar::s_stationItems,
                  PlatformCar::s_stationDropped, FxEarnProxy::s_shown);
    engine::Log::Info(text);
    if (platform)
        for (const auto& [id, floor] : platform->floorViewDic) {
            // A floor view can be bound without having a worker; it gets no line.
            const WorkerProxy* w = floor->worker;
            if (!w)
                continue;
            // The text buffer is reused because each line is logged before the next is formatted.
            std::snprintf(text, sizeof text,
                          "Worker of floor %d: rounds %lld, machine runs %lld, longest leg %.2f s, longest "
                          "stand-still %.2f s, failed path searches %d, off the walkable area %d, state %d",
                          floor->index, w->cycles, floor->machineRuns, static_cast<double>(w->maxLegTime),
                          static_cast<double>(w->maxStuckTime), w->failedSearches, w->offWalkable,
                          static_cast<int>(w->State()));
            engine::Log::Info(text);
        }
    std::snprintf(text, sizeof text, "Truck: runs %lld, items loaded %lld", TruckView::s_runs,
                  TruckView::s_loaded);
    engine::Log::Info(text);
}
