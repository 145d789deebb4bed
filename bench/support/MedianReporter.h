#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the console report, then lets a benchmark print its ratios from the medians
// of each named benchmark (or its single run when it was not repeated).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit MedianReporter(Clock clock) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.run_name.function_name;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && !medians_.count(name)))
                (median ? medians_ : singles_)[name] =
                    clock_ == Clock::Cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& m : singles_) medians_.try_emplace(m.first, m.second);
        PrintRatios(medians_);
    }

protected:
    virtual void PrintRatios(const std::map<std::string, double>& medians) = 0;

private:
    Clock clock_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;
};
