#include "BenchmarkFlags.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

bool initializeBenchmark(int argc, char** argv) {
    // Defaults first, so that flags given on the command line come later and win.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repetitions.data(), interleaving.data(),
                            aggregatesOnly.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
