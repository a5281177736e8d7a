#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

// The device clock. Headless runs and tests use a manual clock that the runtime moves
// with real frame time, so a minute of play is a minute on the device clock.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual SystemTime UtcNow() const = 0;
    // Called by the runtime with the real seconds of each frame and of a pause.
    virtual void Advance(double realSeconds) = 0;
};

class SystemClock final : public Clock {
  public:
    SystemTime UtcNow() const override { return std::chrono::system_clock::now(); }
    void Advance(double) override {}
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(SystemTime start) : now_(start) {}
    SystemTime UtcNow() const override { return now_; }
    void Advance(double realSeconds) override;
    void Set(SystemTime t) { now_ = t; }

  private:
    SystemTime now_;
};

// Access to the runtime's device clock and calendar helpers.
class DeviceClock {
  public:
    static SystemTime UtcNow();
    // Local broken-down time in the zone of TZ.
    static std::tm LocalNow();
    static std::tm ToLocal(SystemTime t);
    static std::tm ToUtc(SystemTime t);
    // Seconds east of UTC of the local zone at t.
    static long UtcOffsetSeconds(SystemTime t);

    static void Install(std::shared_ptr<Clock> clock);
    static Clock& Current();
    static std::shared_ptr<Clock> Shared();
};

// The device times the game runs at, from 1970-01-01 up to but not including 2200-01-01. The
// clock type itself holds 1677 to 2262; the room beyond 2200 is for play and time away, and
// every second count the game keeps (from 1970, 2010 or the year 1) is exact in 64 bits there.
// Times outside are refused where they come in (the command line, a script), not wrapped.
inline constexpr int kEarliestClockYear = 1970;
inline constexpr int kClockYearsEnd = 2200;
bool InClockRange(SystemTime t);

// "2026-12-26T02:11:04Z" (whole seconds) or with ".500" when the time has a fraction.
std::string ToIso8601(SystemTime t);
// Accepts "YYYY-MM-DDTHH:MM:SS[.fff](Z|+HH:MM|-HH:MM)"; a missing zone means UTC. A time the
// clock type cannot hold (before 1677 or after 2262) does not parse.
std::optional<SystemTime> ParseIso8601(std::string_view text);
// Saturates at the ends of what the clock type holds; NaN gives 1970-01-01.
SystemTime FromUnixSeconds(double seconds);
double ToUnixSeconds(SystemTime t);
// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int year, unsigned month, unsigned day);

}  // namespace engine
