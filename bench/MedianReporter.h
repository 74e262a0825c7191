// The console reporter of the benchmark programs, keeping each benchmark's time per iteration for the
// closing ratio lines: the median over repetitions when the run repeats, else the single run's time.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                mReal[name] = run.GetAdjustedRealTime();
                mCpu[name] = run.GetAdjustedCPUTime();
                mMedian[name] = true;
            }
            else if (run.run_type == Run::RT_Iteration && !mMedian[name])
            {
                mReal[name] = run.GetAdjustedRealTime();
                mCpu[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration in the benchmark's own unit; 0 when it did not run.
    double Real(const std::string& name) const { return Find(mReal, name); }
    double Cpu(const std::string& name) const { return Find(mCpu, name); }

private:
    static double Find(const std::map<std::string, double>& times, const std::string& name)
    {
        auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> mReal;
    std::map<std::string, double> mCpu;
    std::map<std::string, bool> mMedian;
};
