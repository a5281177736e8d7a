// A store of random keys and values, then a start of the game on it: the start scene, the main
// scene with every loader, the lot built from the saved board, a few seconds of play and the
// save on quit. Input: lines of "key<TAB>value"; a key "#n" names catalogue member n (the main
// catalogue, then the event one), so mutations reach real keys.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "support/FuzzWorld.h"

namespace {

constexpr double kPlaySeconds = 8;  // the splash, the main scene's start and the lot's build

std::string KeyText(std::string_view key) {
    int member = 0;
    if (key.size() < 2 || key[0] != '#') return std::string(key);
    const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), member);
    if (error != std::errc() || member < 0) return std::string(key);
    member %= kPrefsKeysCount + kEventPrefsKeysCount;
    if (member < kPrefsKeysCount) return ToString(static_cast<ENUM_prefsKeys>(member));
    return ToString(static_cast<ENUM_eventPrefsKeys>(member - kPrefsKeysCount));
}

std::vector<std::pair<std::string, std::string>> Entries(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> entries;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        entries.emplace_back(KeyText(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    return entries;
}

// Written with the game's own stores, as a returning player's device holds them.
void Seed(const std::vector<std::pair<std::string, std::string>>& entries) {
    engine::Runtime runtime;
    engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
    for (const auto& [key, value] : entries) UplayerPrefs::SetString(key, value);
    engine::Preferences::Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& world = fuzz::FuzzWorld::Get();
    world.BeginInput();
    Seed(Entries(fuzz::Text(data, size)));
    world.Restart();
    fuzz::PlayGame(kPlaySeconds);
    return 0;
}
