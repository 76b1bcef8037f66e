#pragma once
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Display.h"

// Small helpers shared by the game benchmarks.
namespace bench {

// CPU time of this thread: a busy machine preempting the benchmark does not count against it.
inline double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double WallMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "20,40,60" -> {20, 40, 60}
inline std::vector<int> ParseList(const std::string& list) {
    std::vector<int> out;
    for (size_t p = 0; p < list.size();) {
        out.push_back(std::atoi(list.c_str() + p));
        p = list.find(',', p);
        p = p == std::string::npos ? list.size() : p + 1;
    }
    return out;
}

// The headless display at the design size, on SDL's software renderer; false (said on stderr)
// when it cannot open.
inline bool OpenDisplay(const char* program) {
    platform::DisplayOptions options;
    options.headless = true;
    options.width = 750;
    options.height = 1334;
    platform::Result<> opened = platform::Display::Open(options);
    if (!opened) std::fprintf(stderr, "%s: %s\n", program, opened.error().c_str());
    return opened.ok();
}

}  // namespace bench
