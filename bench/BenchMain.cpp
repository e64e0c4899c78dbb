// The one main of ff_bench (the benchmark files only register benchmarks).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
