/*
 * Reads and writes the quiz's progress, flags, totals and retry times as preferences keyed by
 * story and, where needed, question or character. Retry times pass through ToDateText on the way
 * in and DateTextTicks on the way out, and are compared with the device clock as 100 ns counts.
 * The functions keep no state between calls, so a change made by one is seen by the next only
 * through the stored value.
 */
#include "minigames/quiz/SaveSystem.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsKeyExtensions.h"

namespace {
using K = ENUM_prefsKeys;
using P = PrefsKeyExtensions;

constexpr int64_t kTicksPerSecond = 10'000'000;
// 0001-01-01 to 1970-01-01 in 100 ns steps.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last 100 ns step of 9999-12-31.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// The low 62 bits hold the count; masking them out drops the two kind bits, so a text of another
// kind is read by its count alone.
constexpr int64_t kTicksMask = (int64_t{1} << 62) - 1;
constexpr int64_t kUtcKind = int64_t{1} << 62;

// Steps finer than 100 ns are cut off. One second after 1970-01-01 gives kUnixEpochTicks +
// 10,000,000.
int64_t TicksOf(engine::SystemTime t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return kUnixEpochTicks + ns / 100;
}

int64_t NowTicks() {
    return TicksOf(engine::DeviceClock::UtcNow());
}

// Totals have no bound of their own; only the stored int's range.
int Sum(int stored, int amount) {
    // Widened to 64 bits before adding, so the sum cannot overflow before it is clamped:
    // 2,147,483,647 plus 5 stays 2,147,483,647.
    const int64_t sum = int64_t{stored} + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Only a stored 1 counts as set; an absent key reads as 0 and so as false.
bool Flag(K key, int s, int q) {
    return P::GetInt(key, 0, s, q) == 1;
}
}  // namespace

// The -1 for a story without progress makes LoadProgress + 1 equal 0, the first question index,
// which UIManager's new-tag test relies on.
int SaveSystem::LoadProgress(int s) {
    return P::GetInt(K::CurrentStoryLevel, -1, s);
}
void SaveSystem::SaveProgress(int s, int q) {
    P::SetInt(K::CurrentStoryLevel, q, s);
}

// Date counts up to kMaxTicks stay below bit 62, so the OR adds the UTC mark without changing the
// count.
std::string SaveSystem::ToDateText(engine::SystemTime utc) {
    return std::to_string(TicksOf(utc) | kUtcKind);
}

std::optional<int64_t> SaveSystem::DateTextTicks(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must succeed and use up the whole text: empty text, trailing characters and numbers
    // beyond 64 bits give no date.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The mask also clears the sign bit, so the count is never negative and only the upper bound
    // needs a check.
    const int64_t ticks = value & kTicksMask;
    if (ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

void SaveSystem::SetRetryTime(int s, int q, engine::SystemTime time) {
    P::SetString(K::Retry, ToDateText(time), s, q);
}

bool SaveSystem::CanRetry(int s, int q) {
    if (!P::HasKey(K::Retry, s, q)) return true;
    const auto ticks = DateTextTicks(P::GetString(K::Retry, "", s, q));
    return !ticks || NowTicks() >= *ticks;
}

// Whole seconds, rounded down: 15,000,000 steps left give 1. In the last second this is already 0
// while CanRetry still answers false, so use CanRetry to decide and this value for display.
std::chrono::seconds SaveSystem::GetRemainingWaitTime(int s, int q) {
    if (!P::HasKey(K::Retry, s, q)) return std::chrono::seconds{0};
    const auto ticks = DateTextTicks(P::GetString(K::Retry, "", s, q));
    const int64_t now = NowTicks();
    if (!ticks || *ticks <= now) return std::chrono::seconds{0};
    return std::chrono::seconds{(*ticks - now) / kTicksPerSecond};
}

void SaveSystem::ClearFailedStatus(int s, int q) {
    SetLevelFailed(s, q, false);
    SetRetryTime(s, q, engine::DeviceClock::UtcNow());
}

void SaveSystem::SetLevelFailed(int s, int q, bool failed) {
    P::SetInt(K::Failed, failed ? 1 : 0, s, q);
}
bool SaveSystem::IsLevelFailed(int s, int q) {
    return Flag(K::Failed, s, q);
}
void SaveSystem::SetLevelCompleted(int s, int q, bool completed) {
    P::SetInt(K::Completed, completed ? 1 : 0, s, q);
}
bool SaveSystem::IsLevelCompleted(int s, int q) {
    return Flag(K::Completed, s, q);
}
void SaveSystem::SetRetryChoiceMade(int s, int q, bool made) {
    P::SetInt(K::RetryChoice, made ? 1 : 0, s, q);
}
bool SaveSystem::HasRetryChoiceBeenMade(int s, int q) {
    return Flag(K::RetryChoice, s, q);
}
void SaveSystem::ClearRetryChoice(int, int) {}

void SaveSystem::SaveSelectedAnswer(int s, int q, int option) {
    P::SetInt(K::SelectedAnswer, option, s, q);
}
int SaveSystem::GetSelectedAnswer(int s, int q) {
    return P::GetInt(K::SelectedAnswer, -1, s, q);
}
void SaveSystem::ClearSelectedAnswer(int, int) {}

bool SaveSystem::HasSeenDemo(int s) {
    return P::GetInt(K::DemoSeen, 0, s) == 1;
}
void SaveSystem::SetDemoSeen(int s, bool seen) {
    P::SetInt(K::DemoSeen, seen ? 1 : 0, s);
}

// Reads the old total, adds and writes back; a negative amount lowers the total.
void SaveSystem::AddReward(int s, int amount) {
    P::SetInt(K::TotalRewards, Sum(GetTotalRewards(s), amount), s);
}
int SaveSystem::GetTotalRewards(int s) {
    return P::GetInt(K::TotalRewards, 0, s);
}
void SaveSystem::AddCharacterReward(int s, int c, int amount) {
    P::SetInt(K::CharacterRewards, Sum(GetCharacterRewards(s, c), amount), s, c);
}
int SaveSystem::GetCharacterRewards(int s, int c) {
    return P::GetInt(K::CharacterRewards, 0, s, c);
}
// The result is indexed by character, as AddCharachters expects; a count of 0 or less gives an
// empty list.
std::vector<int> SaveSystem::GetAllCharacterRewards(int s, int count) {
    std::vector<int> values;
    for (int c = 0; c < count; ++c) values.push_back(GetCharacterRewards(s, c));
    return values;
}

bool SaveSystem::HasTakenMiniGameReward(int s, int q) {
    return Flag(K::MiniGameLevelReward, s, q);
}
void SaveSystem::MarkMiniGameRewardTaken(int s, int q) {
    P::SetInt(K::MiniGameLevelReward, 1, s, q);
}
bool SaveSystem::HasSeenMiniGameToturial() {
    return P::GetInt(K::HasSeenToturial, 0) == 1;
}
void SaveSystem::MarkHasSeenMiniGameToturial() {
    P::SetInt(K::HasSeenToturial, 1);
}
