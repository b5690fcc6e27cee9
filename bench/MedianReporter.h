#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console report, then a table of the median ms per frame of
// the baseline and the shipped stage at each time, and their ratio.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string scene;
        float seconds;
        std::string baselineName;
        std::string shippedName;
    };

    explicit MedianReporter(std::vector<Pair> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    double medianMs(const std::string& name) const;

    std::vector<Pair> pairs_;
    // By benchmark name: the median aggregate, or each repetition when there is none.
    std::map<std::string, double> medianAggregate_;
    std::map<std::string, std::vector<double>> msPerRepetition_;
};
