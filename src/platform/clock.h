#pragma once

#include <cstdint>

namespace zv {

/// @brief The system's millisecond clock: a 32-bit count that wraps every 2^32 ms.
///
/// Differences between two readings are taken as 32-bit signed numbers (ElapsedMs), which stays
/// correct across the wrap as long as the two readings are less than 2^31 ms apart.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since an arbitrary start, modulo 2^32.
    virtual std::uint32_t NowMs() = 0;
};

/// later - earlier as a signed 32-bit difference, correct across the wrap of the count.
constexpr std::int32_t ElapsedMs(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

/// @brief The real clock: a monotonic millisecond count.
class SteadyClock final : public Clock {
public:
    /// The count starts at startMs (a test can start it just before the wrap).
    explicit SteadyClock(std::uint32_t startMs = 0);
    std::uint32_t NowMs() override;

private:
    std::int64_t originNs_;
    std::uint32_t startMs_;
};

/// @brief A clock that moves only when told to; for tests and the headless backend.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t startMs = 0) : now_(startMs) {}
    std::uint32_t NowMs() override { return now_; }
    void Advance(std::uint32_t ms) { now_ += ms; }
    void Set(std::uint32_t ms) { now_ = ms; }

private:
    std::uint32_t now_;
};

}  // namespace zv
