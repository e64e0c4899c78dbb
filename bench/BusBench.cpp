// The bus: one send to eight handlers, the common per-frame case (FactoryCoinChange, CtrlDrag),
// registered by hand and through Subscriptions (the way every owner registers): the two should
// cost the same per send.

#include "AllocCounter.h"
#include "core/Send.h"
#include "core/Subscriptions.h"

#include <benchmark/benchmark.h>

namespace {

struct Listener {
    double total = 0;
    void OnCoin(MsgArgs args) { total += MsgArg<int32_t>(args, 0); }
};

void BM_SendMsgEightHandlers(benchmark::State& state) {
    Listener listeners[8];
    for (auto& l : listeners)
        Send::RegisterMsg(SendType::FactoryCoinChange, BroadcastCallBack::Of<&Listener::OnCoin>(&l));
    Send::SendMsg(SendType::FactoryCoinChange, {int32_t{1}}); // warm the snapshot buffer
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        Send::SendMsg(SendType::FactoryCoinChange, {int32_t{1}});
    state.counters["allocs/send"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(listeners[0].total);
    for (auto& l : listeners)
        Send::UnregisterMsg(SendType::FactoryCoinChange, BroadcastCallBack::Of<&Listener::OnCoin>(&l));
}
BENCHMARK(BM_SendMsgEightHandlers);

void BM_SendMsgEightSubscribedHandlers(benchmark::State& state) {
    Listener listeners[8];
    Subscriptions subscriptions;
    for (auto& l : listeners)
        subscriptions.Add<&Listener::OnCoin>(SendType::FactoryCoinChange, &l);
    Send::SendMsg(SendType::FactoryCoinChange, {int32_t{1}}); // warm the snapshot buffer
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        Send::SendMsg(SendType::FactoryCoinChange, {int32_t{1}});
    state.counters["allocs/send"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(BM_SendMsgEightSubscribedHandlers);

} // namespace
