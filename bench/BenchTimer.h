#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

// Wall-clock milliseconds of a piece of work, best of a few runs.
template <class Work> double bestMilliseconds(int runs, Work&& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms < best) best = ms;
    }
    return best;
}

// Best times of a piece of work and of its baseline, run alternately so that both see the same load.
template <class Work, class Baseline>
std::pair<double, double> bestAlternating(int runs, Work&& work, Baseline&& baseline) {
    double best = 1e300, bestBaseline = 1e300;
    for (int i = 0; i < runs; ++i) {
        bestBaseline = std::min(bestBaseline, bestMilliseconds(1, baseline));
        best = std::min(best, bestMilliseconds(1, work));
    }
    return {best, bestBaseline};
}

// The middle of a few figures: on a shared machine it passes over a run that a burst of load slowed.
inline double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

inline void report(const char* what, double ms, double baselineMs, double limitRatio) {
    double ratio = ms / baselineMs;
    std::printf("%-40s %9.1f ms   baseline %9.1f ms   ratio %.2f (limit %.1f) %s\n", what, ms, baselineMs,
                ratio, limitRatio, ratio <= limitRatio ? "ok" : "OVER");
}
