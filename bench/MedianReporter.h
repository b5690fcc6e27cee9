#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console report and keeps the median real time of each
// benchmark, in ms, by name.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // 0 when the benchmark did not run.
    double medianMs(const std::string& name) const;

private:
    // By benchmark name: the median aggregate, or each repetition when there is none.
    std::map<std::string, double> medianAggregate_;
    std::map<std::string, std::vector<double>> msPerRepetition_;
};

// Then a table of the median ms per frame of the baseline and the shipped
// stage at each time, and their ratio.
class MedianReporter : public MedianCollector {
public:
    struct Pair {
        std::string scene;
        float seconds;
        std::string baselineName;
        std::string shippedName;
    };

    explicit MedianReporter(std::vector<Pair> pairs);

    void Finalize() override;

private:
    std::vector<Pair> pairs_;
};
