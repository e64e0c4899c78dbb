/*
 * Keeps one queue of functions that threads fill through Post and Drain empties in order; the
 * queue is touched only with its mutex held.
 */
#include "services/MainThread.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

} // namespace

void MainThread::Discard() {
    std::lock_guard lock(QueueMutex());
    Queue().clear();
}

void MainThread::Post(std::function<void()> work) {
    if (!work)
        return;
    std::lock_guard lock(QueueMutex());
    Queue().push_back(std::move(work));
}

size_t MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap. Work runs without it, so a function may call Post itself
        // without a deadlock.
        std::lock_guard lock(QueueMutex());
        batch.swap(Queue());
    }
    for (auto& work : batch)
        work();
    return batch.size();
}

size_t MainThread::PendingCount() {
    std::lock_guard lock(QueueMutex());
    return Queue().size();
}

void MainThread::EnsurePump() {
    if (engine::Scene::HasCurrent())
        MainThreadPump::Instance();
}
