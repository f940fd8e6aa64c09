#pragma once

// The process's own CPU time and a wall clock, for the benchmarks that measure CPU use.

#include <sys/resource.h>

#include <chrono>

namespace zv::bench {

/// User and system CPU time of the whole process, in seconds.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// A steady wall clock, in seconds.
inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace zv::bench
