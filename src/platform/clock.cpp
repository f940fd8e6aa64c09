/*
 * Implements SteadyClock on std::chrono::steady_clock: construction records a nanosecond origin,
 * and NowMs adds the whole milliseconds elapsed since then, truncated, to the start count.
 */
#include "platform/clock.h"

#include <chrono>

namespace zv {

namespace {
std::int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock(std::uint32_t startMs) : originNs_(MonotonicNs()), startMs_(startMs) {}

std::uint32_t SteadyClock::NowMs() {
    const auto elapsedMs = static_cast<std::uint64_t>((MonotonicNs() - originNs_) / 1'000'000);
    return startMs_ + static_cast<std::uint32_t>(elapsedMs);  // wraps modulo 2^32 by design
}

}  // namespace zv
