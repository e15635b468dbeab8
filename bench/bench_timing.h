#pragma once
// What the benchmarks time with: seconds on the steady clock and the median
// of a run's times (0 for none).
#include <algorithm>
#include <chrono>
#include <vector>

using TSteady = std::chrono::steady_clock;

inline double SecondsSince(TSteady::time_point start)
{
    return std::chrono::duration<double>(TSteady::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}
