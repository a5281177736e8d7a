/*
 * Gives the program its current time through one replaceable clock, and converts times to and from
 * calendar dates, ISO 8601 text and Unix seconds. The shared pointer to the clock is never left
 * empty: it starts as the system clock, and installing null puts a system clock back. Text is
 * written and read in UTC, with a parsed zone offset subtracted. Seconds coming in are compared
 * with what the clock type holds before they are turned into its finer ticks, because that step
 * could overflow.
 */
#include "engine/core/Clock.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
// Whole seconds the clock type holds on either side of 1970, less a second of margin so that a
// fraction added to them cannot overflow.
struct HeldSeconds {
    static constexpr int64_t max() {
        // With nanosecond ticks this is 9223372036 - 1 = 9223372035 seconds.
        return std::chrono::duration_cast<std::chrono::seconds>(SystemTime::duration::max()).count() - 1;
    }
    static constexpr int64_t min() { return -max(); }
};
constexpr HeldSeconds kHeldSeconds;

// A static inside the function is built on first use, so a call made while other files' statics
// are being set up still finds a clock.
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

void ManualClock::Advance(double realSeconds) {
    // The cast cuts toward zero, so a part smaller than one tick is lost at each call.
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(realSeconds));
}

SystemTime DeviceClock::UtcNow() {
    return Installed()->UtcNow();
}
std::tm DeviceClock::LocalNow() {
    return ToLocal(UtcNow());
}

std::tm DeviceClock::ToLocal(SystemTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    // localtime_r need not look at TZ again; the zone may have changed since the last call.
    tzset();
    localtime_r(&tt, &out);
    return out;
}

std::tm DeviceClock::ToUtc(SystemTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    gmtime_r(&tt, &out);
    return out;
}

long DeviceClock::UtcOffsetSeconds(SystemTime t) {
    return ToLocal(t).tm_gmtoff;
}

void DeviceClock::Install(std::shared_ptr<Clock> clock) {
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

// The reference does not keep the clock alive: after an Install it may dangle. A caller that must
// hold on to the clock takes Shared instead.
Clock& DeviceClock::Current() {
    return *Installed();
}

std::shared_ptr<Clock> DeviceClock::Shared() {
    return Installed();
}

int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 falls in year 1969:
    // era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The sum is unsigned, and adding -3 wraps round to the right month index: March gives 0,
    // January gives 10.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string ToIso8601(SystemTime t) {
    using namespace std::chrono;
    auto ms = floor<milliseconds>(t.time_since_epoch()).count();
    // Rounds down below zero too, so millis stays within 0 to 999: -1500 ms gives secs -2 and
    // millis 500, written 1969-12-31T23:59:58.500Z. Plain division would give -1 and -500.
    int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    int millis = static_cast<int>(ms - secs * 1000);
    std::tm tm = DeviceClock::ToUtc(SystemTime(seconds(secs)));
    char buf[96];
    if (millis == 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    }
    return buf;
}

namespace {
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
    // A text that is too short fails before any character is read; out is written only on success.
    if (pos + count > s.size()) return false;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        value = value * 10 + (s[i] - '0');
    }
    out = value;
    return true;
}

bool At(std::string_view s, size_t pos, char c) {
    return pos < s.size() && s[pos] == c;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February has 28 days in 1900 and 29 in 2000. The month indexes the table, so it must be 1 to
    // 12; ParseIso8601 tests that before it calls.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "HH:MM:SS[.fff](Z|+HH:MM|-HH:MM)?" from pos to the end; the fraction in nanoseconds.
bool ParseTimeOfDay(std::string_view s, size_t pos, int64_t& seconds, int64_t& nanos) {
    int h, mi, sec;
    if (!Digits(s, pos, 2, h) || !At(s, pos + 2, ':') || !Digits(s, pos + 3, 2, mi) || !At(s, pos + 5, ':') ||
        !Digits(s, pos + 6, 2, sec) || h > 23 || mi > 59 || sec > 59)
        return false;
    pos += 8;
    nanos = 0;
    if (At(s, pos, '.')) {
        size_t first = ++pos;
        // The first digit is worth 100000000 ns, so .25 gives 200000000 + 50000000. After nine
        // digits scale is 0, and further digits are accepted but add nothing.
        int64_t scale = 100000000;
        for (; pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])); ++pos, scale /= 10)
            nanos += (s[pos] - '0') * scale;
        if (pos == first) return false;
    }
    int offset = 0;
    if (At(s, pos, 'Z')) {
        ++pos;
    } else if (At(s, pos, '+') || At(s, pos, '-')) {
        int oh, om;
        if (!Digits(s, pos + 1, 2, oh) || !At(s, pos + 3, ':') || !Digits(s, pos + 4, 2, om) || oh > 23 ||
            om > 59)
            return false;
        offset = (oh * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    }
    // May fall outside the day: 01:00:00+02:00 gives 3600 - 7200 = -3600, which the caller adds to
    // the day's start to reach 23:00 UTC of the day before.
    seconds = h * 3600 + mi * 60 + sec - offset;
    return pos == s.size();
}
}  // namespace

std::optional<SystemTime> ParseIso8601(std::string_view text) {
    int y, mo, d;
    if (!Digits(text, 0, 4, y) || !At(text, 4, '-') || !Digits(text, 5, 2, mo) || !At(text, 7, '-') ||
        !Digits(text, 8, 2, d) || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo))
        return {};
    int64_t seconds = 0, nanos = 0;
    // Ten characters are a date alone, taken as midnight UTC.
    if (text.size() > 10 &&
        !((At(text, 10, 'T') || At(text, 10, ' ')) && ParseTimeOfDay(text, 11, seconds, nanos)))
        return {};
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    using namespace std::chrono;
    const int64_t whole = days * 86400 + seconds;
    // Compared in whole seconds, where even year 9999 fits easily.
    if (whole <= kHeldSeconds.min() || whole >= kHeldSeconds.max()) return {};
    return SystemTime(duration_cast<system_clock::duration>(std::chrono::seconds(days * 86400 + seconds) +
                                                            nanoseconds(nanos)));
}

SystemTime FromUnixSeconds(double seconds) {
    // NaN fails both comparisons below and would reach the cast, where a double that does not fit
    // the integer is undefined behaviour.
    if (std::isnan(seconds)) return SystemTime{};
    if (seconds <= static_cast<double>(kHeldSeconds.min())) return SystemTime::min();
    if (seconds >= static_cast<double>(kHeldSeconds.max())) return SystemTime::max();
    return SystemTime(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
}

bool InClockRange(SystemTime t) {
    static const SystemTime earliest(std::chrono::seconds(DaysFromCivil(kEarliestClockYear, 1, 1) * 86400));
    // The end itself is refused: 2200-01-01 is day 84006, or second 7258118400.
    static const SystemTime end(std::chrono::seconds(DaysFromCivil(kClockYearsEnd, 1, 1) * 86400));
    return t >= earliest && t < end;
}

double ToUnixSeconds(SystemTime t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace engine
