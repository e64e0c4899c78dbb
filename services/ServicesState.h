#pragma once
// The services layer's process-wide state back to a fresh process: settings unread, no analytics
// service or social SDK, no queued main-thread work, no listener of the ads layer's events. For
// test processes that run many tests; the game never calls it.

void ResetServicesState();
