/*
 * Keeps the rescue game's progress and settings in the player's preferences, in three forms.
 * Numbers under enum keys go through UplayerPrefs, numbers under literal keys go straight to the
 * engine's preferences as text, and two comma lists hold one count per level. Reads and writes of
 * a list's count pass through WholeList, which fills a missing or short list and stores the result
 * before anyone indexes it. Nothing is cached here, so each call asks the store again.
 */
#include "minigames/rescue/MiniSave.h"

#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StateDump.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"

namespace MiniMergeGame::Scripts {

namespace {

// With no fallback given, a value never saved reads 0; the progress and tutorial getters below
// rely on that.
int Get(ENUM_prefsKeys key, int fallback = 0) {
    return UplayerPrefs::GetInt(ToString(key), fallback);
}

void Set(ENUM_prefsKeys key, int value) {
    UplayerPrefs::SetInt(ToString(key), value);
}

// The fallback stands only for a missing key. A key whose text is no number reads 0, so
// GameDuration gives 60 when nothing is stored but 0 when the text cannot be read.
int ReadPlain(std::string_view key, int fallback) {
    if (!engine::Preferences::HasKey(key)) return fallback;
    return PrefsNumberText::ParseInt(engine::Preferences::GetString(key)).value_or(0);
}

// Stores the number as text, because ReadPlain parses text; another setter for the same key would
// have to keep that form.
void WritePlain(std::string_view key, int value) {
    engine::Preferences::SetString(key, PrefsNumberText::FormatInt(value));
}

// Puts commas only between entries, so {"1", "0"} becomes "1,0" and Split gives the same two back.
std::string Join(const std::vector<std::string>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) text += ',';
        text += entries[i];
    }
    return text;
}

// Keeps empty entries, so that later ones do not slide to another level: "1,,3" gives three
// entries, the middle one empty. The result has at least one entry, even for an empty text.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return entries;
        start = comma + 1;
    }
}

// Only the first level's entry differs: with "9999" the list reads 9999,1,1 and so on, one entry
// per level. It needs kLevels to be at least 1, because front() on an empty vector is undefined.
std::string DefaultList(const char* first) {
    std::vector<std::string> entries(MiniSave::kLevels, "1");
    entries.front() = first;
    return Join(entries);
}

// A list as stored, made whole: stored empty, the default; shorter than the levels, padded with
// the default's entries, so that counts already used are kept (a reset would pay claimed levels
// again, as the cloud copy of an older list would).
std::vector<std::string> WholeList(ENUM_prefsKeys key, const std::string& fallback, const char* sizeLine) {
    const std::string name = ToString(key);
    // A key never saved and a text stored empty look the same here, and both get the default.
    std::string stored = UplayerPrefs::GetString(name, "");
    if (stored.empty()) {
        stored = fallback;
        // Written back at once, so the raw getters and the state dump show the filled list from
        // then on.
        UplayerPrefs::SetString(name, stored);
    }
    std::vector<std::string> entries = Split(stored);
    // A list longer than the levels is left as it is, its extra entries included.
    if (entries.size() < static_cast<size_t>(MiniSave::kLevels)) {
        const std::vector<std::string> defaults = Split(fallback);
        // Starts behind the last stored entry: "0,0,1" keeps its three counts and takes the
        // default from index 3 on. The special first entry of the default is never taken here, as
        // Split gives at least one entry.
        for (size_t i = entries.size(); i < defaults.size(); ++i) entries.push_back(defaults[i]);
        UplayerPrefs::SetString(name, Join(entries));
        engine::Debug::Log("Here in mini game in here");
    }
    engine::Debug::Log(sizeLine + std::to_string(entries.size()));
    return entries;
}

// An entry that is not a number reads 0, as the store's own int reader does.
int Count(const std::string& entry) {
    return PrefsNumberText::ParseInt(entry).value_or(0);
}

// WholeList returns at least kLevels entries, so an index that passes here can be used on its
// result without another test.
bool InLists(int levelIndex) {
    return levelIndex >= 0 && levelIndex < MiniSave::kLevels;
}

// Rewrites the whole list to change one entry; the others go back as the same text.
void LowerEntry(ENUM_prefsKeys key, const std::string& fallback, const char* sizeLine, int levelIndex) {
    // Tested first, so that an index outside the lists neither changes nor fills the stored text.
    if (!InLists(levelIndex)) return;
    std::vector<std::string> entries = WholeList(key, fallback, sizeLine);
    std::string& entry = entries[static_cast<size_t>(levelIndex)];
    // Counted in long long, so that the lowest int minus 1 does not overflow. There is no floor: 1
    // becomes 0, and 0 becomes -1.
    entry = std::to_string(static_cast<long long>(Count(entry)) - 1);
    UplayerPrefs::SetString(ToString(key), Join(entries));
}

// The start of the log line in WholeList, to which the number of entries is added.
constexpr const char* kRewardSize = "The size of array reward ";
constexpr const char* kFreeSize = "the size of array free level: ";

// The constructor of this one static object registers the dump while the program's statics are set
// up, so no other code has to name it. The values are read when a dump is asked for, not here.
struct DumpRegistration {
    DumpRegistration() {
        engine::StateDump::Register("MiniSave", [] { return MiniSave::DumpState(); });
    }
} dumpRegistration;

}  // namespace

// The pattern for the pairs below: the overload without an argument reads, the one with an
// argument writes. Neither limits the value, so a lower number simply replaces a higher one.
int MiniSave::HighestLevel() {
    return Get(ENUM_prefsKeys::MiniGameHighestUnlockLevel);
}
void MiniSave::HighestLevel(int v) {
    Set(ENUM_prefsKeys::MiniGameHighestUnlockLevel, v);
}
int MiniSave::CurrentLevelPlayTimes() {
    return Get(ENUM_prefsKeys::MiniGameCurrentLevelPlayTimes);
}
void MiniSave::CurrentLevelPlayTimes(int v) {
    Set(ENUM_prefsKeys::MiniGameCurrentLevelPlayTimes, v);
}
int MiniSave::TutorialGameEnter() {
    return Get(ENUM_prefsKeys::MiniGameTutorialGameEnter);
}
void MiniSave::TutorialGameEnter(int v) {
    Set(ENUM_prefsKeys::MiniGameTutorialGameEnter, v);
}
int MiniSave::TutorialFirstTrap() {
    return Get(ENUM_prefsKeys::MiniGameTutorialFirstTrap);
}
void MiniSave::TutorialFirstTrap(int v) {
    Set(ENUM_prefsKeys::MiniGameTutorialFirstTrap, v);
}
int MiniSave::TutorialFirstBomb() {
    return Get(ENUM_prefsKeys::MiniGameTutorialFirstBomb);
}
void MiniSave::TutorialFirstBomb(int v) {
    Set(ENUM_prefsKeys::MiniGameTutorialFirstBomb, v);
}
int MiniSave::TutorialFirstTimer() {
    return Get(ENUM_prefsKeys::MiniGameTutorialFirstTimer);
}
void MiniSave::TutorialFirstTimer(int v) {
    Set(ENUM_prefsKeys::MiniGameTutorialFirstTimer, v);
}
int MiniSave::TutorialFirstXp() {
    return Get(ENUM_prefsKeys::MiniGameTutorialFirstXp);
}
void MiniSave::TutorialFirstXp(int v) {
    Set(ENUM_prefsKeys::MiniGameTutorialFirstXp, v);
}
int MiniSave::TutorialFirstXpTrap() {
    return Get(ENUM_prefsKeys::MiniGameTutorialFirstXpTrap);
}
void MiniSave::TutorialFirstXpTrap(int v) {
    Set(ENUM_prefsKeys::MiniGameTutorialFirstXpTrap, v);
}
int MiniSave::MiniGamePackPurchased() {
    return Get(ENUM_prefsKeys::MiniGamePackPurchased);
}
void MiniSave::MiniGamePackPurchased(int v) {
    Set(ENUM_prefsKeys::MiniGamePackPurchased, v);
}
// Gives the list as stored, without filling it; it may be empty or shorter than the levels. For
// the count of one level, go through CanClaimReward.
std::string MiniSave::MiniRewards() {
    return UplayerPrefs::GetString(ToString(ENUM_prefsKeys::MiniGameRewards), "");
}
// Replaces all counts at once and does not check the text; a list that is too short is padded at
// the next read through WholeList.
void MiniSave::MiniRewards(const std::string& v) {
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::MiniGameRewards), v);
}
// Raw like MiniRewards, and filled only once HasFreeLevelEntry or UseLevelEntry has run.
std::string MiniSave::FreeLevelEntry() {
    return UplayerPrefs::GetString(ToString(ENUM_prefsKeys::MiniGameFreeLevelEntry), "");
}
void MiniSave::FreeLevelEntry(const std::string& v) {
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::MiniGameFreeLevelEntry), v);
}

// From here to GameWeatherType the keys are literal strings that bypass the enum and UplayerPrefs.
// Changing the spelling in one half of a pair would make the getter return its fallback for ever.
int MiniSave::HandPopupShown() {
    return ReadPlain("MiniGame_HandPopupShown", 0);
}
void MiniSave::HandPopupShown(int v) {
    WritePlain("MiniGame_HandPopupShown", v);
}
// The second argument is what a player without a stored value gets, and these fallbacks differ
// from key to key.
int MiniSave::GameDuration() {
    return ReadPlain("DevMiniGame_Time", 60);
}
void MiniSave::GameDuration(int v) {
    WritePlain("DevMiniGame_Time", v);
}
int MiniSave::RequiredXp() {
    return ReadPlain("DevMiniGame_Xp", 100);
}
void MiniSave::RequiredXp(int v) {
    WritePlain("DevMiniGame_Xp", v);
}
// The fallback is not 0, so a missing key and a stored 0 give different results here: 8 and 0.
int MiniSave::TimerPerBoxDrop() {
    return ReadPlain("DevMiniGame_TimerPerBoxDrop", 8);
}
void MiniSave::TimerPerBoxDrop(int v) {
    WritePlain("DevMiniGame_TimerPerBoxDrop", v);
}
int MiniSave::BombPerBoxDrop() {
    return ReadPlain("DevMiniGame_BombPerBoxDrop", 10);
}
void MiniSave::BombPerBoxDrop(int v) {
    WritePlain("DevMiniGame_BombPerBoxDrop", v);
}
int MiniSave::TrapPerBoxDrop() {
    return ReadPlain("DevMiniGame_TrapPerBoxDrop", 12);
}
void MiniSave::TrapPerBoxDrop(int v) {
    WritePlain("DevMiniGame_TrapPerBoxDrop", v);
}
int MiniSave::XpPerBoxDrop() {
    return ReadPlain("DevMiniGame_XpPerBoxDrop", 12);
}
void MiniSave::XpPerBoxDrop(int v) {
    WritePlain("DevMiniGame_XpPerBoxDrop", v);
}
int MiniSave::XpTrapPerBoxDrop() {
    return ReadPlain("DevMiniGame_XpTrapPerBoxDrop", 12);
}
void MiniSave::XpTrapPerBoxDrop(int v) {
    WritePlain("DevMiniGame_XpTrapPerBoxDrop", v);
}
int MiniSave::TimerBoxDuration() {
    return ReadPlain("DevMiniGame_TimerBoxDuration", 3);
}
void MiniSave::TimerBoxDuration(int v) {
    WritePlain("DevMiniGame_TimerBoxDuration", v);
}
int MiniSave::BombBoxDuration() {
    return ReadPlain("DevMiniGame_BombBoxDuration", 5);
}
void MiniSave::BombBoxDuration(int v) {
    WritePlain("DevMiniGame_BombBoxDuration", v);
}
int MiniSave::TrapBoxDuration() {
    return ReadPlain("DevMiniGame_TrapBoxDuration", 5);
}
void MiniSave::TrapBoxDuration(int v) {
    WritePlain("DevMiniGame_TrapBoxDuration", v);
}
int MiniSave::XpBoxDuration() {
    return ReadPlain("DevMiniGame_XpBoxDuration", 5);
}
void MiniSave::XpBoxDuration(int v) {
    WritePlain("DevMiniGame_XpBoxDuration", v);
}
int MiniSave::XpTrapBoxDuration() {
    return ReadPlain("DevMiniGame_XpTrapBoxDuration", 5);
}
void MiniSave::XpTrapBoxDuration(int v) {
    WritePlain("DevMiniGame_XpTrapBoxDuration", v);
}
// The fallbacks of the four chances, 50, 30, 15 and 5, add up to 100 and equal the default
// lvChance of MiniConfig. Each is stored alone, so changing one changes the total.
int MiniSave::Level1Chance() {
    return ReadPlain("DevMiniGame_Level1Chance", 50);
}
void MiniSave::Level1Chance(int v) {
    WritePlain("DevMiniGame_Level1Chance", v);
}
int MiniSave::Level2Chance() {
    return ReadPlain("DevMiniGame_Level2Chance", 30);
}
void MiniSave::Level2Chance(int v) {
    WritePlain("DevMiniGame_Level2Chance", v);
}
int MiniSave::Level3Chance() {
    return ReadPlain("DevMiniGame_Level3Chance", 15);
}
void MiniSave::Level3Chance(int v) {
    WritePlain("DevMiniGame_Level3Chance", v);
}
int MiniSave::Level4Chance() {
    return ReadPlain("DevMiniGame_Level4Chance", 5);
}
void MiniSave::Level4Chance(int v) {
    WritePlain("DevMiniGame_Level4Chance", v);
}
// Falls back to 1, whereas a MiniConfig built without arguments starts at layout 0.
int MiniSave::ParkingDimensionIndex() {
    return ReadPlain("DevMiniGame_ParkingDimensionIndex", 1);
}
void MiniSave::ParkingDimensionIndex(int v) {
    WritePlain("DevMiniGame_ParkingDimensionIndex", v);
}
int MiniSave::GameType() {
    return ReadPlain("DevMiniGame_GameType", 0);
}
void MiniSave::GameType(int v) {
    WritePlain("DevMiniGame_GameType", v);
}
int MiniSave::GameWeatherType() {
    return ReadPlain("DevMiniGame_GameWeatherType", 0);
}
void MiniSave::GameWeatherType(int v) {
    WritePlain("DevMiniGame_GameWeatherType", v);
}

// One claim for each level, the first included.
std::string MiniSave::DefaultRewards() {
    return DefaultList("1");
}

// The first level starts with 9999 entries, the others with one.
std::string MiniSave::DefaultFreeEntries() {
    return DefaultList("9999");
}

// Asking can write: WholeList stores a filled list before the answer is known, even for an index
// outside the lists.
bool MiniSave::CanClaimReward(int levelIndex) {
    const std::vector<std::string> entries =
        WholeList(ENUM_prefsKeys::MiniGameRewards, DefaultRewards(), kRewardSize);
    // The range test has to stand first, because && then skips the indexing for a bad index. A
    // count of 1 allows the claim; after ClaimLevelReward it is 0 and the answer is false.
    return InLists(levelIndex) && Count(entries[static_cast<size_t>(levelIndex)]) > 0;
}

// Lowers the count without asking whether a claim is left, and pays nothing out itself. Callers
// ask CanClaimReward first; a second claim would take the count from 0 to -1, which still reads as
// claimed.
void MiniSave::ClaimLevelReward(int levelIndex) {
    LowerEntry(ENUM_prefsKeys::MiniGameRewards, DefaultRewards(), kRewardSize, levelIndex);
}

bool MiniSave::HasFreeLevelEntry(int /*levelIndex*/) {
    // Called only for its effect of filling the stored list; the entries it returns are not used,
    // and the answer does not depend on the counts.
    WholeList(ENUM_prefsKeys::MiniGameFreeLevelEntry, DefaultFreeEntries(), kFreeSize);
    return true;
}

// Takes one entry off the level's count, so the first level goes from 9999 to 9998. An index
// outside the lists does nothing.
void MiniSave::UseLevelEntry(int levelIndex) {
    LowerEntry(ENUM_prefsKeys::MiniGameFreeLevelEntry, DefaultFreeEntries(), kFreeSize, levelIndex);
}

// Uses the raw list getters rather than WholeList, so that taking a dump does not fill or change
// the stored lists.
nlohmann::json MiniSave::DumpState() {
    // The unlock key is read with -1, as MiniGameManager does, so that a missing entry can be told
    // from a stored 0.
    return {{"HighestLevel", HighestLevel()},
            {"CurrentLevelPlayTimes", CurrentLevelPlayTimes()},
            {"MiniGamePackPurchased", MiniGamePackPurchased()},
            {"MiniRewards", MiniRewards()},
            {"FreeLevelEntry", FreeLevelEntry()},
            {"TutorialGameEnter", TutorialGameEnter()},
            {"MiniGameUnlockGame", UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MiniGameUnlockGame), -1)}};
}

}  // namespace MiniMergeGame::Scripts
