/*
 * Runs the flag gallery and gives the player a starting flag. Start lists the flag pictures,
 * stores a default on the first run, asks the server for the player's location unless a flag has
 * been picked, and makes the first page. The answer arrives later in TakeLocation, which may
 * replace the default. LoadPage adds one page for each call until the pictures run out, and
 * ClearPages returns to the beginning.
 */
#include "progression/ProfileFlagManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "progression/CountryRepository.h"
#include "progression/FlagController.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/UserManager.h"

namespace {
engine::StaticReset reset([] { ProfileFlagManager::ins = nullptr; });

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

bool PlayerHasPicked() {
    // A missing key counts as not picked; any stored text other than "FALSE" counts as picked.
    return UplayerPrefs::GetString(Key(ENUM_prefsKeys::IsUserSetFlag), "FALSE") != "FALSE";
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void ProfileFlagManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ProfileFlagManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ProfileFlagManager::Start() {
    profiles = ProfileGalleryManager::ListPictures(ProfileGalleryManager::Atlas(), 0, kFlags);
    length = static_cast<int>(profiles.size());
    if (!UplayerPrefs::HasKey(Key(ENUM_prefsKeys::FlagId))) {
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::FlagId), kFirstFlag);
        if (UserManager::ins) UserManager::ins->flagId = kFirstFlag;
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::IsUserSetFlag), "FALSE");
    }
    if (!PlayerHasPicked() && ServerApi::ins)
        ServerApi::ins->StartCoroutine(
            ServerApi::ins->GetMyRankFromDatabase([](const ServerApi::RankAnswer& answer) {
                // Goes through ins and not a captured this, since the component may be gone when
                // the answer comes.
                if (ins) ins->TakeLocation(answer);
            }));
    LoadPage();
}

void ProfileFlagManager::TakeLocation(const ServerApi::RankAnswer& answer) {
    // The player may have picked a flag while the request was out.
    if (PlayerHasPicked()) return;
    std::string location = kNoLocation;
    for (const auto& [key, value] : answer)
        if (key == "location") location = value;
    if (location == kNoLocation) return;
    const STRUCT_Counrty country = CountryRepository::GetCountryIndexByName(location);
    // The lookup's result is used only if its name matches the location apart from letter case, so
    // a country of another name is never stored.
    if (Lower(country.countryName) != Lower(location)) return;
    // Table index 0 is flag number 1. IsUserSetFlag stays unchanged, so the next start asks for
    // the location again.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::FlagId), country.countryIndex + 1);
    if (UserManager::ins) UserManager::ins->flagId = country.countryIndex + 1;
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    if (board && board->yourNationality && CountryRepository::ins)
        board->ShowNationality(CountryRepository::ins->GetCountrySprite(country.countryName));
}

void ProfileFlagManager::LoadPage() {
    if (!anyMoreFlag || !content || !itemPrefab) return;
    // loadedPic is the end of the page about to be made, not the number of items already there.
    for (int k = loadedPic - eachScroll; k < loadedPic; ++k) {
        engine::GameObject* item = engine::GameObject::Instantiate(itemPrefab, content.get());
        item->SetName("Flag" + std::to_string(k));
        auto* controller = item->GetComponent<FlagController>();
        if (!controller) continue;
        // A flag past the table's end keeps its picture and shows no name.
        const bool named = k < static_cast<int>(CountryRepository::countries.size());
        controller->SetFlag(profiles[static_cast<size_t>(k)], k,
                            named ? CountryRepository::countries[static_cast<size_t>(k)].countryName : "");
    }
    // Prepares the next page. With 50 pictures and pages of 20, the calls make 0 to 19, 20 to 39
    // and, with eachScroll cut to 10, 40 to 49; the last one finds loadedPic equal to length and
    // ends the paging.
    if (loadedPic == length) {
        anyMoreFlag = false;
    } else if (length - loadedPic < eachScroll) {
        eachScroll = length - loadedPic;
        loadedPic = length;
    } else {
        loadedPic += eachScroll;
    }
}

void ProfileFlagManager::ClearPages() {
    if (content)
        for (size_t i = 0; i < content->childCount(); ++i) engine::GameObject::Destroy(content->GetChild(i));
    // eachScroll must be restored too, as a short last page has reduced it.
    loadedPic = kPageSize;
    eachScroll = kPageSize;
    anyMoreFlag = true;
}

nlohmann::json ProfileFlagManager::DumpState() const {
    return {{"length", length},
            {"loadedPic", loadedPic},
            {"eachScroll", eachScroll},
            {"anyMoreFlag", anyMoreFlag},
            {"items", content ? content->childCount() : 0},
            {"IsUserSetFlag", UplayerPrefs::GetString(Key(ENUM_prefsKeys::IsUserSetFlag), "FALSE")}};
}
