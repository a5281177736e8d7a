/*
 * Shortens big amounts for display and offers small helpers for chance, sorting, colours and
 * elapsed time. An amount is first written out as whole digits; LeadingPart then keeps the front
 * of that text, and the text's length picks the unit. The two steps must agree on how many digits
 * were dropped, so change them together. The unit table is shared by all callers and filled on
 * first use, so the static display functions work without an instance.
 */
#include "foundations/CommonFunctions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace {
engine::StaticReset reset([] { CommonFunctions::ins = nullptr; });

// The amount rounded half away from zero, written without separators ("-1234567").
std::string WholeNumberText(double quantity) {
    // A broken amount must not take the display down with it.
    if (std::isnan(quantity)) quantity = 0;
    // Infinity would be written as "inf"; the largest double has 309 digits, which the buffer and
    // the unit table both hold.
    if (std::isinf(quantity)) quantity = std::copysign(std::numeric_limits<double>::max(), quantity);
    // Every digit of the whole amount, as "%.0f" writes it, without the cost of printf.
    char buffer[400];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, std::round(quantity), std::chars_format::fixed, 0);
    return std::string(buffer, end.ptr);
}

// Keeps 4 to 6 leading characters of a text longer than 6, so the value fits one unit step.
std::string LeadingPart(const std::string& text) {
    size_t n = text.size();
    if (n <= 6) return text;
    // Drops digits in threes, to match the units: 1234567 has 7 characters, so k = 1 + 3 = 4 and
    // "1234" remains; 9 characters keep 6. Dropped digits are cut off, not rounded.
    size_t k = n % 3 != 0 ? n % 3 + 3 : 6;
    return text.substr(0, k);
}

// Text without a leading number leaves 0. LeadingPart passes at most 6 characters, so the value
// fits an int.
int ToInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string WithThousandsSeparators(int value) {
    // Widened before negating, because the smallest int has no positive counterpart in int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: in "1234" that is before
        // the 2.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// Entries 0 and 1 are empty even in a filled table, so entry 2 is the first that can tell.
bool UnitsFilled() {
    return CommonFunctions::_unitLetters[2] == "K";
}

// Unsigned, so a sign is refused like any other non-hex character.
int HexValue(std::string_view digits) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("not a hex number: " + std::string(digits));
    return static_cast<int>(value);
}
}  // namespace

void CommonFunctions::Awake() {
    // A second instance stops here and keeps awakeTime at 0.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    CalculateUnits();
    awakeTime = engine::Time::realtimeSinceStartup;
}

void CommonFunctions::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void CommonFunctions::CalculateUnits() {
    _unitLetters[0] = "";
    _unitLetters[1] = "";
    _unitLetters[2] = "K";
    _unitLetters[3] = "M";
    _unitLetters[4] = "B";
    _unitLetters[5] = "T";
    // The 6 entries above and 26 * 26 letter pairs make 682, exactly kUnitCount. Another named
    // unit needs a larger kUnitCount, or the loop writes past the array.
    size_t i = 6;
    for (char first = 'a'; first <= 'z'; ++first)
        for (char second = 'a'; second <= 'z'; ++second) _unitLetters[i++] = std::string{first, second};
}

std::string CommonFunctions::GetUnitByArrayIndex(int index) {
    if (!UnitsFilled()) CalculateUnits();
    if (index < 0 || static_cast<size_t>(index) >= kUnitCount) return "";
    return _unitLetters[index];
}

// Seven digits give (7 - 1) / 3 = 2, "K"; ten give 3, "M".
std::string CommonFunctions::GetUnitByDigitCount(int digitCount) {
    return GetUnitByArrayIndex((digitCount - 1) / 3);
}

int CommonFunctions::GetCoinQuantity(double quantity) {
    return ToInt(LeadingPart(WholeNumberText(quantity)));
}

std::string CommonFunctions::GetShowableCoinQuantity(double quantity) {
    return WithThousandsSeparators(GetCoinQuantity(quantity));
}

// 1234567 becomes "1,234" and "K". Up to 6 characters the unit is empty and the whole amount is
// shown, as in "123,456".
std::string CommonFunctions::GetShowableCoinWithUnit(double quantity) {
    int digitCount = static_cast<int>(WholeNumberText(quantity).size());
    return GetShowableCoinQuantity(quantity) + GetUnitByDigitCount(digitCount);
}

// The total comes first: (200, 50) gives 0.25.
double CommonFunctions::TurnToPercentage(double allVal, double givenVal) {
    return givenVal / allVal;
}

bool CommonFunctions::IsInRate(int rate) {
    return rate >= engine::Random::Range(0, 100);
}

double CommonFunctions::GenerateRandomDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine::Random::Generator());
}

float CommonFunctions::GenerateRandomFloat(float min, float max) {
    return engine::Random::Range(min, max);
}

// A bubble sort that shortens its range. Everything from the last swap on is already in place, so
// the next pass stops there, and a pass without swaps ends the loop. {1, 3, 2} becomes {3, 2, 1}
// in the first pass, and the second only confirms it. Equal values are not swapped.
std::vector<int>& CommonFunctions::SortingList(std::vector<int>& array) {
    size_t unsorted = array.size();
    while (unsorted > 1) {
        size_t lastSwap = 0;
        for (size_t i = 1; i < unsorted; ++i) {
            if (array[i - 1] < array[i]) {
                std::swap(array[i - 1], array[i]);
                lastSwap = i;
            }
        }
        unsorted = lastSwap;
    }
    return array;
}

// Results are on a byte scale, not 0 to 1: "FF8000" gives 255, 128, 0. The short form has its own
// scale: "F80" gives 256, 81, 1.
std::array<float, 3> CommonFunctions::GetRgbFromHex(std::string_view hex) {
    std::array<float, 3> rgb{};
    if (hex.size() == 6) {
        for (size_t i = 0; i < 3; ++i) rgb[i] = static_cast<float>(HexValue(hex.substr(2 * i, 2)));
    } else if (hex.size() == 3) {
        for (size_t i = 0; i < 3; ++i) {
            int d = HexValue(hex.substr(i, 1));
            rgb[i] = static_cast<float>((d + 1) * (d + 1));
        }
    } else {
        throw std::runtime_error("CUSTOM ERROR! you entered a wrong hex");
    }
    return rgb;
}

engine::Routine CommonFunctions::WaitSeconds(int seconds) {
    co_await engine::WaitForSeconds(seconds);
}

std::string CommonFunctions::PrintTimeStamp(std::string_view, std::string_view) const {
    double elapsed = engine::Time::realtimeSinceStartup - awakeTime;
    // Rounding comes before the split so that a carry reaches the larger fields: 59.999 seconds
    // become 6000 hundredths, shown as "00:01:00.00". Both parameters are ignored.
    long long hundredths = std::llround(elapsed * 100);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return buffer;
}
