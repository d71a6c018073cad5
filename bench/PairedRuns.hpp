// Interleaved timed runs of a row's two sides, as the harness in Bench.cpp
// makes them for its rows: one warm-up run each, then runs in pairs whose
// first side alternates, and the line bench/run.sh reads.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench
{

inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `timedRun(onLibrarySide, first)` runs one side from unit `first` and gives
// its microseconds per unit; prints "wall <key> <library> <reference>
// <ratio> <paired ratio> <name>".
template <typename TimedRun>
void printPairedRuns(const char* key, const char* name, int runs, long unitsPerRun,
                     const TimedRun& timedRun)
{
    timedRun(true, 0L);
    timedRun(false, 0L);
    std::vector<double> library, reference, ratios;
    for (int run = 0; run < runs; ++run)
    {
        const bool libraryFirst = run % 2 == 0;
        const long first = run * unitsPerRun;
        const double a = timedRun(libraryFirst, first);
        const double b = timedRun(!libraryFirst, first);
        library.push_back(libraryFirst ? a : b);
        reference.push_back(libraryFirst ? b : a);
        ratios.push_back(library.back() / reference.back());
    }
    const double l = medianOf(library), r = medianOf(reference);
    std::printf("wall %-16s %12.1f %12.1f %8.3f %8.3f  %s\n", key, l, r, l / r, medianOf(ratios),
                name);
    std::fflush(stdout);
}

} // namespace bench
