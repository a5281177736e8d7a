/*
 * Turns the command-line words into LaunchOptions in two steps. CLI11 first fills the strings of
 * RawOptions, while the two flags go straight into the options; Convert then checks the strings
 * and writes the typed values, so messages about bad values are worded here. Problems travel as
 * exceptions, and Parse turns them into a result that carries a message and the usage exit code. A
 * result gets run = true only when both steps succeed, so a request for help returns its text
 * without it.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kUsageExitCode = 2;
// As long as the game's link handler reads.
constexpr size_t kMaxDeepLinkLength = 2048;

// Values as they were typed. An empty string can mean an option left out or one given an empty
// value, so Convert asks the app's count to tell them apart.
struct RawOptions {
    std::string seconds;
    std::string dataDir;
    std::string now;
    std::string scriptFile;
    std::string dumpStateFile;
    std::string screenshotFile;
    std::string apiUrl;
    std::string bundleUrl;
    std::string deepLink;
    std::string ntp;
    std::string resourcesDir;
    std::string screen;
    std::string cloudFile;
    std::string seed;
};

// CLI11 keeps references to these fields and writes them during parse, so raw and options must
// outlive that call.
void DeclareOptions(CLI::App& app, RawOptions& raw, LaunchOptions& options) {
    app.add_flag("--headless", options.headless, "No window; fixed 60 fps steps, as fast as possible");
    app.add_option("--seconds", raw.seconds, "Play N seconds of game time, then quit")->type_name("N");
    app.add_option("--data-dir", raw.dataDir, "Data folder (default ~/.local/share/hangar)")
        ->type_name("DIR");
    app.add_option("--now", raw.now, "Device clock at start, ISO-8601 (e.g. 2026-01-15T12:00:00Z)")
        ->type_name("TIME");
    app.add_option("--script", raw.scriptFile,
                   "Timed input script; - reads it from standard input as it is written (headless)")
        ->type_name("FILE");
    app.add_option("--dump-state", raw.dumpStateFile, "Write the scene tree and state as JSON at exit")
        ->type_name("FILE");
    app.add_option("--screenshot", raw.screenshotFile, "Write the last frame as PNG at exit")
        ->type_name("FILE");
    app.add_option("--api-url", raw.apiUrl, "Base address of the game's web API")->type_name("URL");
    app.add_option("--bundle-url", raw.bundleUrl, "Base address of the event race's content bundles")
        ->type_name("URL");
    app.add_option("--deep-link", raw.deepLink, "Open the game with this link, as a launch intent would")
        ->type_name("URL");
    app.add_option("--ntp", raw.ntp, "Network-time server")->type_name("HOST[:PORT]");
    app.add_flag("--offline", options.offline, "Make no network requests");
    app.add_option("--resources", raw.resourcesDir, "Resource root folder")->type_name("DIR");
    app.add_option("--cloud", raw.cloudFile, "SQLite file standing for the cloud document database")
        ->type_name("FILE");
    app.add_option("--seed", raw.seed, "Seed of the game's random draws (default: a new one each launch)")
        ->type_name("N");
    app.add_option("--screen", raw.screen, "Device screen in pixels (default 1080x1920)")->type_name("WxH");
}

// Takes the whole text or nothing: "1.5" and "0" give a value, while an empty text, "5s", "inf"
// and "-1" give none.
std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return {};
    return value;
}

// Consumes text matching pattern at pos: 'd' is a digit, 'T' is 'T' or a space, anything else
// stands for itself.
bool Consume(std::string_view text, size_t& pos, std::string_view pattern) {
    // A mismatch leaves pos where it was, which lets HasIsoShape try a '+' zone and then a '-'
    // zone at the same place. Callers keep pos within the text; past its end the unsigned
    // subtraction would wrap and the test would pass.
    if (text.size() - pos < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = text[pos + i], p = pattern[i];
        bool ok = p == 'd'   ? std::isdigit(static_cast<unsigned char>(c)) != 0
                  : p == 'T' ? (c == 'T' || c == ' ')
                             : c == p;
        if (!ok) return false;
    }
    pos += pattern.size();
    return true;
}

// Does not check that the characters are digits or that they exist, so the text must have passed
// HasIsoShape first. For "2026-01-15", position 5 and count 2 give 1.
int Digits(std::string_view text, size_t pos, size_t count) {
    int value = 0;
    for (size_t i = 0; i < count; ++i) value = value * 10 + (text[pos + i] - '0');
    return value;
}

// "YYYY-MM-DD[THH:MM:SS[.fff][Z|+HH:MM|-HH:MM]]"
bool HasIsoShape(std::string_view text) {
    // Judges the form and the zone's range only; whether the month and day exist is left to
    // ParseStartTime.
    size_t pos = 0;
    if (!Consume(text, pos, "dddd-dd-dd")) return false;
    if (pos == text.size()) return true;
    if (!Consume(text, pos, "Tdd:dd:dd")) return false;
    if (pos < text.size() && text[pos] == '.') {
        // Steps over the dot and remembers where the digits should start, so a dot with no digit
        // after it is refused.
        size_t first = ++pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos == first) return false;
    }
    if (pos == text.size() || Consume(text, pos, "Z")) return pos == text.size();
    // Taken before Consume moves pos, so it points just past the sign. In
    // "2026-01-15T12:00:00+05:30" the sign is at 19, the zone's hours at 20 and its minutes at 23,
    // which is zone + 3.
    size_t zone = pos + 1;
    if (!Consume(text, pos, "+dd:dd") && !Consume(text, pos, "-dd:dd")) return false;
    return pos == text.size() && Digits(text, zone, 2) <= 23 && Digits(text, zone + 3, 2) <= 59;
}

// A century year is leap only when 400 divides it: 2000 is, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The engine's parser is lenient about day-of-month and zone digits; the command line is not.
std::optional<engine::SystemTime> ParseStartTime(const std::string& text) {
    if (!HasIsoShape(text)) return {};
    int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table is read, since month 00 or 13 would index outside it.
    if (month < 1 || month > 12) return {};
    // February gets its extra day here, so 2024-02-29 passes and 2026-02-29 is refused.
    int monthDays = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    if (day < 1 || day > monthDays) return {};
    return engine::ParseIso8601(text);
}

// Writes port only on success, so a refused text leaves the earlier value in place.
bool ParsePort(const std::string& text, int& port) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// "host", "host:123", "[::1]" or "[::1]:123"; a bare IPv6 address has no port.
bool ParseNtp(const std::string& text, std::string& host, int& port) {
    // A text without a port leaves port untouched, so the value already in the options stands. The
    // host may be written even when the port then fails, which does no harm because Convert throws
    // on false.
    if (text.empty()) return false;
    if (text.front() == '[') {
        auto close = text.find(']');
        // A closing bracket at position 1 means there is nothing between the brackets.
        if (close == std::string::npos || close == 1) return false;
        host = text.substr(1, close - 1);
        std::string rest = text.substr(close + 1);
        if (rest.empty()) return true;
        // Anything after the bracket must be a colon and a port: "[::1]:123" gives host "::1" and
        // port 123, while "[::1]123" is refused.
        return rest.front() == ':' && ParsePort(rest.substr(1), port);
    }
    auto colon = text.find(':');
    // Two or more colons without brackets mean an IPv6 address, so "::1" is the host as a whole,
    // while "host:123" has a single colon and is split there.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
        host = text;
        return true;
    }
    host = text.substr(0, colon);
    return !host.empty() && ParsePort(text.substr(colon + 1), port);
}

// "WxH" with each side from 100 to 8192 pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    // Splits at the first 'x' and each side must be a number to its end: "1080x1920" gives 1080
    // and 1920, but "1080x1920x2" fails because "1920x2" has text left over.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view digits, int& out) {
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size() || value < 100 || value > 8192)
            return false;
        out = value;
        return true;
    };
    std::string_view all(text);
    return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

bool IsHttpUrl(const std::string& url) {
    for (std::string scheme : {"http://", "https://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size() && url[scheme.size()] != '/') return true;
    return false;
}

// An option left out keeps the path already in the options. One given with an empty value is an
// error, so a script that passes an unset variable does not quietly get the default.
void SetPath(const CLI::App& app, const char* option, const std::string& value, std::filesystem::path& out) {
    if (app.count(option) == 0) return;
    if (value.empty()) throw std::invalid_argument(std::string(option) + " needs a non-empty value");
    out = value;
}

std::invalid_argument OutOfClockRange(const std::string& text) {
    return std::invalid_argument("--now needs a time from " + std::to_string(engine::kEarliestClockYear) +
                                 "-01-01 up to " + std::to_string(engine::kClockYearsEnd) +
                                 "-01-01, the span the game's clock keeps, not '" + text + "'");
}

// Throws at the first bad value and may leave options half filled; Parse then returns a new result
// instead of this one.
void Convert(const CLI::App& app, const RawOptions& raw, LaunchOptions& options) {
    auto given = [&](const char* name) { return app.count(name) > 0; };
    if (given("--seconds")) {
        options.seconds = ParseSeconds(raw.seconds);
        if (!options.seconds)
            throw std::invalid_argument("--seconds needs a number of seconds >= 0, not '" + raw.seconds +
                                        "'");
    }
    if (given("--now")) {
        options.now = ParseStartTime(raw.now);
        // A missing value can mean a bad form or a year the clock cannot keep. When the form is
        // right and the year lies outside the range, the message names the range; the other cases
        // fall through to the one about the format.
        if (!options.now && HasIsoShape(raw.now) && raw.now.size() >= 4 &&
            (Digits(raw.now, 0, 4) < engine::kEarliestClockYear ||
             Digits(raw.now, 0, 4) >= engine::kClockYearsEnd))
            throw OutOfClockRange(raw.now);
        if (!options.now)
            throw std::invalid_argument("--now needs an ISO-8601 time such as 2026-01-15T12:00:00Z, not '" +
                                        raw.now + "'");
        // A text that parses can still name a moment outside the range, so the parsed time itself
        // is tested too.
        if (!engine::InClockRange(*options.now)) throw OutOfClockRange(raw.now);
    }
    if (given("--ntp") && !ParseNtp(raw.ntp, options.ntpHost, options.ntpPort))
        throw std::invalid_argument("--ntp needs HOST or HOST:PORT with a port from 1 to 65535, not '" +
                                    raw.ntp + "'");
    if (given("--api-url") && !IsHttpUrl(raw.apiUrl))
        throw std::invalid_argument("--api-url needs an http:// or https:// address, not '" + raw.apiUrl +
                                    "'");
    if (given("--screen") && !ParseScreen(raw.screen, options.screenWidth, options.screenHeight))
        throw std::invalid_argument("--screen needs WIDTHxHEIGHT in pixels, each from 100 to 8192, not '" +
                                    raw.screen + "'");
    if (given("--bundle-url") && !IsHttpUrl(raw.bundleUrl))
        throw std::invalid_argument("--bundle-url needs an http:// or https:// address, not '" +
                                    raw.bundleUrl + "'");
    if (given("--deep-link") && (raw.deepLink.empty() || raw.deepLink.size() > kMaxDeepLinkLength))
        throw std::invalid_argument("--deep-link needs a link of 1 to " + std::to_string(kMaxDeepLinkLength) +
                                    " characters");
    if (given("--seed")) {
        uint32_t value = 0;
        // The unsigned 32-bit type sets the range: from_chars reports 4294967296 as out of range
        // and takes no minus sign, so "-1" fails as well.
        auto [end, ec] = std::from_chars(raw.seed.data(), raw.seed.data() + raw.seed.size(), value);
        if (ec != std::errc() || end != raw.seed.data() + raw.seed.size() || raw.seed.empty())
            throw std::invalid_argument("--seed needs a whole number from 0 to 4294967295, not '" + raw.seed +
                                        "'");
        options.seed = value;
    }
    // Copied whether or not the option was given, so one left out becomes an empty string, unlike
    // the paths below, which keep their earlier value.
    options.apiUrl = raw.apiUrl;
    options.bundleUrl = raw.bundleUrl;
    // The address is the base followed by the bundle's name.
    if (!options.bundleUrl.empty() && options.bundleUrl.back() != '/') options.bundleUrl += '/';
    options.deepLink = raw.deepLink;
    SetPath(app, "--data-dir", raw.dataDir, options.dataDir);
    SetPath(app, "--script", raw.scriptFile, options.scriptFile);
    SetPath(app, "--dump-state", raw.dumpStateFile, options.dumpStateFile);
    SetPath(app, "--screenshot", raw.screenshotFile, options.screenshotFile);
    SetPath(app, "--resources", raw.resourcesDir, options.resourcesDir);
    SetPath(app, "--cloud", raw.cloudFile, options.cloudFile);
}

// Starts from a new result, so values converted before the problem do not reach the caller.
LaunchOptions::ParseResult Failure(const std::string& problem) {
    LaunchOptions::ParseResult result;
    result.exitCode = kUsageExitCode;
    result.message = "hangar: " + problem + "\nRun 'hangar --help' for the options.\n";
    return result;
}

}  // namespace

LaunchOptions::ParseResult LaunchOptions::Parse(const std::vector<std::string>& args) {
    CLI::App app{"Hangar: an idle merge-and-race tycoon.", "hangar"};
    RawOptions raw;
    ParseResult result;
    DeclareOptions(app, raw, result.options);
    // The vector form of CLI11's parse takes the arguments last first, as it pops them off the
    // back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
        Convert(app, raw, result.options);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must stand first; otherwise --help
        // would come out as a usage failure.
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        return Failure(e.what());
    } catch (const std::invalid_argument& e) {
        return Failure(e.what());
    }
    result.run = true;
    return result;
}
