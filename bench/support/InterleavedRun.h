#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Runs the registered benchmarks with their repetitions interleaved, so that a busy
// machine slows both sides of a ratio alike; `reporter` prints the results.
inline int RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
