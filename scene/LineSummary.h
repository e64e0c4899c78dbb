#pragma once
// The production line's figures at the end of a run (payments, coin store, the model's income,
// the station, the workers and the truck), logged at info level.

class FactoryView;

void LogLineSummary(const FactoryView* view, double seconds);
