/*
 * Keeps, by benchmark name, the adjusted real time of each successful run as the console reporter
 * passes it through: a "median" aggregate goes into one map, each iteration run onto a list.
 * medianMs takes the aggregate when there is one and otherwise the median of the listed
 * repetitions. MedianReporter then, after the console's own closing, pairs each baseline median
 * with its shipped median, prints their ratio per time, and sums both per scene.
 */
#include "MedianReporter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Even counts average the middle two: {4,1,3,2} sorts to {1,2,3,4}, mid is 2, giving 0.5*(2+3) =
// 2.5; odd {3,1,2} gives values[1] = 2.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

}  // namespace

MedianReporter::MedianReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Iteration) {
            // GetAdjustedRealTime is in the run's own time unit, so these are ms only for
            // benchmarks registered with kMillisecond.
            msPerRepetition_[name].push_back(run.GetAdjustedRealTime());
        } else if (run.aggregate_name == "median") {
            medianAggregate_[name] = run.GetAdjustedRealTime();
        }
    }
}

double MedianCollector::medianMs(const std::string& name) const {
    const auto aggregate = medianAggregate_.find(name);
    if (aggregate != medianAggregate_.end()) {
        return aggregate->second;
    }
    const auto repetitions = msPerRepetition_.find(name);
    return repetitions == msPerRepetition_.end() ? 0.0 : median(repetitions->second);
}

void MedianReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nmedian ms per 1280x720 frame\n%-8s %7s %11s %11s %7s\n", "scene", "time",
                "baseline", "shipped", "ratio");
    std::map<std::string, std::pair<double, double>> totals;
    for (const Pair& pair : pairs_) {
        const double baseline = medianMs(pair.baselineName);
        const double shipped = medianMs(pair.shippedName);
        // medianMs gives 0 for a name with no runs, so a pair missing either side is left out of
        // its row and its scene total, and no ratio divides by zero.
        if (baseline <= 0.0 || shipped <= 0.0) {
            continue;
        }
        std::printf("%-8s %7.1f %11.1f %11.1f %6.2fx\n", pair.scene.c_str(), pair.seconds, baseline,
                    shipped, baseline / shipped);
        totals[pair.scene].first += baseline;
        totals[pair.scene].second += shipped;
    }
    // The total's ratio is of summed times, not a mean of row ratios: rows 10/5 and 2/2 give 12/7,
    // about 1.71x, not 1.5x.
    for (const auto& [scene, sums] : totals) {
        std::printf("%-8s %7s %11.1f %11.1f %6.2fx  (sum over its times)\n", scene.c_str(), "all",
                    sums.first, sums.second, sums.first / sums.second);
    }
}
