#pragma once

// The console reporter of the benchmarks that measure the store against the
// same statements on a bare handle: it prints the ratio of their times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace ferlo {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `store` and `bare`: the two benchmarks' names; `per`: what one
    // iteration is ("posting", "invoice"); `goal`: the ratio not to pass.
    RatioReporter(std::string store, std::string bare, std::string per, double goal)
        : m_store(std::move(store)), m_bare(std::move(bare)), m_per(std::move(per)), m_goal(goal)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                m_real[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // "store / bare real time per invoice: 1.090 (goal: at most 1.3)", and
    // the same for CPU time.
    void printRatios() const
    {
        print("real time", m_real);
        print("CPU time", m_cpu);
    }

private:
    void print(const char* what, const std::map<std::string, double>& times) const
    {
        const auto store = times.find(m_store);
        const auto bare = times.find(m_bare);
        if (store != times.end() && bare != times.end() && bare->second > 0)
            std::printf("store / bare %s per %s: %.3f (goal: at most %.1f)\n", what, m_per.c_str(),
                        store->second / bare->second, m_goal);
    }

    std::string m_store, m_bare, m_per;
    double m_goal;
    std::map<std::string, double> m_real, m_cpu;
};

} // namespace ferlo
