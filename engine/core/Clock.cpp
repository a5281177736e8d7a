#include "engine/core/Clock.h"

#include <cctype>
#include <cstdio>

namespace engine {
namespace {
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

void ManualClock::Advance(double realSeconds) {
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

Clock& DeviceClock::Current() {
    return *Installed();
}

int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string ToIso8601(SystemTime t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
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

std::optional<SystemTime> ParseIso8601(std::string_view text) {
    std::string s(text);
    int y, mo, d, h = 0, mi = 0, sec = 0, consumed = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10) return {};
    size_t pos = 10;
    double fraction = 0;
    long offset = 0;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        if (std::sscanf(s.c_str() + pos + 1, "%2d:%2d:%2d%n", &h, &mi, &sec, &consumed) != 3 || consumed != 8)
            return {};
        pos += 9;
        if (pos < s.size() && s[pos] == '.') {
            size_t start = pos;
            ++pos;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
            if (pos == start + 1) return {};
            fraction = std::stod("0" + s.substr(start, pos - start));
        }
        if (pos < s.size()) {
            if (s[pos] == 'Z' && pos + 1 == s.size()) {
                ++pos;
            } else if ((s[pos] == '+' || s[pos] == '-') && s.size() - pos == 6 && s[pos + 3] == ':') {
                int oh = std::stoi(s.substr(pos + 1, 2)), om = std::stoi(s.substr(pos + 4, 2));
                offset = (oh * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
                pos = s.size();
            } else {
                return {};
            }
        }
    }
    if (pos != s.size()) return {};
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return {};
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    double total = static_cast<double>(days) * 86400 + h * 3600 + mi * 60 + sec - offset + fraction;
    return FromUnixSeconds(total);
}

SystemTime FromUnixSeconds(double seconds) {
    return SystemTime(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
}

double ToUnixSeconds(SystemTime t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace engine
