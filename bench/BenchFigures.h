#pragma once
// The figures every benchmark prints of its samples: the median, the 90th percentile and the
// largest, in the samples' own unit.

#include <algorithm>
#include <vector>

struct Figures {
    double Median = 0, P90 = 0, Max = 0;
};

inline Figures Summarise(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 9 / 10], samples.back()};
}
