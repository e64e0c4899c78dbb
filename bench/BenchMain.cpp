// The one entry point of ff_bench; every other bench file only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
