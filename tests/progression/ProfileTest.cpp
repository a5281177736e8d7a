/*
 * Covers the player's profile: the country table with its picture atlas, the two galleries that
 * page through them, and the stored picture, flag and name. The numbering ties these together:
 * table entries, flag pictures and gallery items count from 0, while a player's flagId and
 * GetCountryByIndex count from 1, so flag 280 is entry 279. Gallery builds a manager with its
 * hidden window and Pages scrolls it; UserManager holds the chosen numbers and exchanges them with
 * UplayerPrefs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Scrollbar.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "progression/CountryRepository.h"
#include "progression/FlagController.h"
#include "progression/ProfileController.h"
#include "progression/ProfileFlagManager.h"
#include "progression/ProfileGalleryGuiController.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/UserManager.h"
#include "progression/UsernameHudManager.h"
#include "support/TestWorld.h"

namespace {

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The cast matters because std::tolower is undefined for negative values, which bytes of non-ASCII
// names can be where char is signed.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The shipped country table and atlas, read by the game's own loaders, with the profile's
// managers on them.
class ProfileTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Members are built in the order of declaration, so the world comes first and the prefs exist
    // before the managers.
    UplayerPrefs* prefs = world.Object("Prefs")->AddComponent<UplayerPrefs>();
    CountryRepository* countries = world.Object("Countries")->AddComponent<CountryRepository>();
    UserManager* user = world.Object("User")->AddComponent<UserManager>();
    std::map<std::string, engine::GameObject*> windows;
    std::map<std::string, engine::Scrollbar*> bars;

    // Builds either gallery. Content and prefab are set before the frame runs, because the manager
    // fills its first page when it starts, even though the window is hidden. The scrollbar is
    // handed to the gui before the window is first shown, and the maps keep window and bar under
    // the name so that Pages can find them.
    template <class Manager, class Gui>
    Manager& Gallery(const std::string& name, engine::Prefab item) {
        auto* manager = world.Object(name)->AddComponent<Manager>();
        manager->content = world.Object(name + "Content");
        manager->itemPrefab = std::move(item);
        engine::GameObject* window = world.Object(name + "Window");
        window->SetActive(false);
        bars[name] = world.Object(name + "Bar")->AddComponent<engine::Scrollbar>();
        window->AddComponent<Gui>()->_scrollbar = bars[name];
        windows[name] = window;
        world.Frames(1);
        return *manager;
    }
    ProfileGalleryManager& Pictures() {
        return Gallery<ProfileGalleryManager, ProfileGalleryGuiController>(
            "Pictures", [](engine::GameObject& item) { item.AddComponent<ProfileController>(); });
    }
    ProfileFlagManager& Flags() {
        return Gallery<ProfileFlagManager, FlagGalleryGuiController>(
            "Flags", [](engine::GameObject& item) { item.AddComponent<FlagController>(); });
    }
    // Shows the window, then scrolls near the bottom until no new item comes; the items made by
    // each showing or scroll.
    std::vector<size_t> Pages(const std::string& name, engine::GameObject& content) {
        // The first entry is what showing the window adds; items already made at the manager's
        // start are not counted.
        engine::GameObject* window = windows.at(name);
        engine::Scrollbar* bar = bars.at(name);
        std::vector<size_t> pages;
        size_t before = content.childCount();
        window->SetActive(true);
        world.Frames(2);
        pages.push_back(content.childCount() - before);
        // Each pass goes near the bottom, which loads a page, and back up to 0.5, so that the next
        // pass approaches the bottom anew. A pass that adds nothing ends the loop unrecorded; the
        // limit of 20 keeps a gallery that never runs out from looping forever, and the longest
        // one here needs nine passes.
        for (int i = 0; i < 20; ++i) {
            before = content.childCount();
            bar->SetValue(0.05f);
            bar->SetValue(0.5f);
            if (content.childCount() == before) break;
            pages.push_back(content.childCount() - before);
        }
        return pages;
    }
};

// Entry k has countryIndex k and atlas picture k is its flag; names are unique ignoring case;
// the atlas has the 284 flags, then the 110 pictures from number 285, each in its place.
TEST_F(ProfileTest, TheShippedTableAndAtlasAgreeOnTheFlagNumbering) {
    // These sizes are asserted because the loops below index both lists: 284 flags + 110 pictures
    // = 394.
    ASSERT_EQ(CountryRepository::countries.size(), 284u);
    ASSERT_EQ(CountryRepository::sprites.size(), 394u);
    std::set<std::string> names;
    for (size_t k = 0; k < CountryRepository::countries.size(); ++k) {
        const STRUCT_Counrty& country = CountryRepository::countries[k];
        EXPECT_EQ(country.countryIndex, static_cast<int>(k)) << country.countryName;
        EXPECT_FALSE(country.countryName.empty());
        EXPECT_TRUE(names.insert(Lower(country.countryName)).second) << country.countryName << " twice";
        EXPECT_EQ(CountryRepository::sprites[k], "flag_" + std::to_string(k));
        EXPECT_EQ(countries->GetCountrySprite(country.countryName), "flag_" + std::to_string(k));
    }
    // A flag's number equals its position, but a picture's is one higher: position 284 holds
    // profile_285 and position 393 holds profile_394.
    for (size_t k = 0; k < 110; ++k)
        EXPECT_EQ(CountryRepository::sprites[284 + k], "profile_" + std::to_string(285 + k));
    // The first flag of a new player and the picture of a name the table does not know are the
    // neutral ones.
    EXPECT_EQ(CountryRepository::GetCountryByIndex(ProfileFlagManager::kFirstFlag).countryName,
              "United Nations");
    // The two lookups fall back differently for an unknown name: the sprite is that of entry 112,
    // while GetCountryIndexByName returns the first entry.
    EXPECT_EQ(countries->GetCountrySprite("Atlantis"), "flag_112");
    EXPECT_EQ(CountryRepository::DisplayName(CountryRepository::countries[112]), "Country");
}

TEST_F(ProfileTest, LookupsByNumberAndNameFallBackToTheFirstEntry) {
    const std::string first = CountryRepository::countries.front().countryName;
    const std::string last = CountryRepository::countries.back().countryName;
    // Valid numbers run from 1 to 284. Both 0 and 285 lie just outside and give the first entry,
    // as 1 does by right.
    for (const auto& [n, expected] : std::vector<std::pair<int, std::string>>{
             {0, first}, {-3, first}, {285, first}, {1, first}, {284, last}, {280, "United Nations"}})
        EXPECT_EQ(CountryRepository::GetCountryByIndex(n).countryName, expected) << n;
    EXPECT_EQ(CountryRepository::GetCountryIndexByName("cHiLe").countryName, "Chile");
    EXPECT_EQ(CountryRepository::GetCountryIndexByName("Atlantis").countryName, first);
    // The word "abroad" anywhere in the name, in any case, turns the shown name into "Country".
    for (const auto& [name, shown] :
         std::vector<std::pair<std::string, std::string>>{{"Abroad", "Country"},
                                                          {"ABROAD: Polynesia", "Country"},
                                                          {"Living aBrOaD", "Country"},
                                                          {"Chile", "Chile"}})
        EXPECT_EQ(CountryRepository::DisplayName({name, 0}), shown) << name;
}

TEST_F(ProfileTest, ATableNeitherReaderTakesIsEmptyNotFatal) {
    // The texts fail in different ways: nothing at all, an object instead of an array, a name that
    // is a number, a row without its countryIndex, and an array cut off. Each gives an empty table
    // instead of an exception.
    for (const char* text :
         {"", "{}", "[{\"countryName\":1,\"countryIndex\":0}]", "[{\"countryName\":\"A\"}]", "[1"})
        EXPECT_TRUE(CountryRepository::ParseTable(text).empty()) << text;
    const auto rows = CountryRepository::ParseTable(R"([{"countryName":"A","countryIndex":0},
        {"countryName":"B","countryIndex":1}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].countryName, "B");
    EXPECT_EQ(CountryRepository::PictureNumber("flag_12"), 12);
    // The part after the underscore must be there and consist of digits, and seven digits are
    // refused although they would fit an int.
    for (const char* bad : {"flag", "flag_", "flag_x1", "profile_1234567"})
        EXPECT_FALSE(CountryRepository::PictureNumber(bad).has_value()) << bad;
}

// The picture gallery offers 90 pictures in three pages of 30; the flag gallery all 284 flags in
// nine pages (8 x 32 + 28). Hiding a gallery drops its items and starts its paging again.
TEST_F(ProfileTest, TheGalleriesPageAsTheyScrollAndStartAgainWhenShownAgain) {
    // The start has already made 30 items, so the first Pages call sees two more pages. Hiding
    // empties the gallery, and the second call then sees all three.
    ProfileGalleryManager& pictures = Pictures();
    ASSERT_EQ(pictures.content->childCount(), 30u) << "a page when the gallery starts";
    for (engine::GameObject* item :
         std::vector{pictures.content->GetChild(0), pictures.content->GetChild(29)})
        EXPECT_FALSE(item->GetComponent<ProfileController>()->picture().empty());
    EXPECT_EQ(pictures.content->GetChild(29)->GetComponent<ProfileController>()->id, 29);
    EXPECT_EQ(Pages("Pictures", *pictures.content), (std::vector<size_t>{30, 30}));
    EXPECT_EQ(pictures.content->childCount(), 90u);
    windows.at("Pictures")->SetActive(false);
    world.Frames(1);
    EXPECT_EQ(pictures.content->childCount(), 0u);
    EXPECT_EQ(Pages("Pictures", *pictures.content), (std::vector<size_t>{30, 30, 30}));

    ProfileFlagManager& flags = Flags();
    EXPECT_EQ(flags.content->childCount(), 32u);
    // The start made 32 items, so eight pages remain here: 7 x 32 + 28 = 252, and 252 + 32 = 284.
    // After hiding, the same walk takes nine.
    EXPECT_EQ(Pages("Flags", *flags.content), (std::vector<size_t>{32, 32, 32, 32, 32, 32, 32, 28}));
    ASSERT_EQ(flags.content->childCount(), 284u);
    auto* last = flags.content->GetChild(283)->GetComponent<FlagController>();
    EXPECT_EQ(last->id, 283);
    EXPECT_EQ(last->picture(), "flag_283");
    // The short last page clears this flag; hiding sets it again, without which a reopened gallery
    // would stay empty.
    EXPECT_FALSE(flags.anyMoreFlag);
    windows.at("Flags")->SetActive(false);
    world.Frames(1);
    EXPECT_EQ(flags.content->childCount(), 0u);
    EXPECT_TRUE(flags.anyMoreFlag);
    EXPECT_EQ(Pages("Flags", *flags.content), (std::vector<size_t>{32, 32, 32, 32, 32, 32, 32, 32, 28}));
}

// Dragging the list moves its scrollbar without the bar's own event: the view's movement near the
// bottom loads the next page as well.
TEST_F(ProfileTest, DraggingTheListNearItsBottomLoadsTheNextPage) {
    ProfileFlagManager& flags = Flags();
    auto* view = world.Object("FlagsView")->AddComponent<engine::ScrollRect>();
    // The view is connected while the window is still hidden, before the gui is first activated.
    windows.at("Flags")->GetComponent<FlagGalleryGuiController>()->scrollView = view;
    windows.at("Flags")->SetActive(true);
    world.Frames(2);
    ASSERT_EQ(flags.content->childCount(), 64u);
    // The bar is moved silently, so a new page can come from the view's event alone. At 0.5 the
    // event loads nothing and the count stays at 32 + 32 = 64; at 0.05 it adds the next 32.
    bars.at("Flags")->SetValueWithoutNotify(0.5f);
    view->onValueChanged.Invoke({0, 0.5f});
    EXPECT_EQ(flags.content->childCount(), 64u);
    bars.at("Flags")->SetValueWithoutNotify(0.05f);
    view->onValueChanged.Invoke({0, 0.05f});
    EXPECT_EQ(flags.content->childCount(), 96u);
}

// The loads at game start hold the stored numbers to the lists: ProfileId 200 gives 109.
TEST_F(ProfileTest, TheLoadsHoldStoredNumbersToTheLists) {
    struct Case {
        int storedPicture, picture;
        int storedFlag, flag;
    };
    Pictures();
    Flags();
    // The bounds follow the two numberings: pictures run from 0 to 109, flags from 1 to 284. So
    // 200 becomes 109 with the image profile_394, -4 becomes 0 with profile_285, and flag 284 is
    // kept as the last valid one.
    for (const Case& c : {Case{200, 109, 999, 284}, Case{7, 7, 284, 284}, Case{-4, 0, 12, 12}}) {
        SCOPED_TRACE(c.storedPicture);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::ProfileId), c.storedPicture);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::FlagId), c.storedFlag);
        user->StartCoroutine(UserManager::LoadPofileId());
        user->StartCoroutine(UserManager::LoadFlagId());
        world.Frames(2);
        EXPECT_EQ(user->profileId, c.picture);
        EXPECT_EQ(user->profileImage, "profile_" + std::to_string(285 + c.picture));
        EXPECT_EQ(user->flagId, c.flag);
    }
    UserManager::userName = "Ace";
    // The values saved are those of the last case above, after the correction: the stored -4 is
    // replaced by 0. The flag is written along with the name and the picture.
    UserManager::SaveUserNameAndProfileId();
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::ProfileId), -1), 0);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::FlagId), -1), 12);
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::userName), ""), "Ace");
}

// A new player starts on flag 280 until a location the table knows replaces it; once the player
// has picked a flag, the server's location no longer does.
TEST_F(ProfileTest, TheServersLocationReplacesTheFirstFlagUntilThePlayerPicksOne) {
    ProfileFlagManager& flags = Flags();
    EXPECT_EQ(user->flagId, 280);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::FlagId), 0), 280);
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::IsUserSetFlag), ""), "FALSE");
    // The table's index counts from 0 and flagId from 1, hence the added one.
    const int chile = CountryRepository::GetCountryIndexByName("Chile").countryIndex + 1;
    // None of these names a country. Looking one up by name would return the first entry, so an
    // unknown location has to be told apart from a match, or the player would end up with flag 1.
    for (const char* location : {"N/A", "Atlantis", ""}) {
        flags.TakeLocation({{"rank", "3"}, {"location", location}});
        EXPECT_EQ(user->flagId, 280) << location;
    }
    // The match ignores case, and the new flag is stored at once, not just held in memory.
    flags.TakeLocation({{"rank", "3"}, {"location", "CHILE"}});
    EXPECT_EQ(user->flagId, chile);
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::FlagId), 0), chile);
    // Writing the key directly stands in for the player's pick; TakeLocation heeds it on the next
    // call.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::IsUserSetFlag), "TRUE");
    flags.TakeLocation({{"rank", "3"}, {"location", "Brazil"}});
    EXPECT_EQ(user->flagId, chile);
}

TEST_F(ProfileTest, TheNameWindowTakesLettersAndDigitsUpToFifteen) {
    auto* names = world.Object("Names")->AddComponent<UsernameHudManager>();
    // The second name has exactly 15 characters and the third 16. The last one holds an accented
    // letter as two UTF-8 bytes, neither of them an ASCII letter or digit, so it is refused.
    for (const auto& [name, valid] : std::vector<std::pair<std::string, bool>>{{"Ace", true},
                                                                               {"a1B2c3D4e5F6g7H", true},
                                                                               {"a1B2c3D4e5F6g7H8", false},
                                                                               {"", false},
                                                                               {"Captain_x", false},
                                                                               {"Ace Pilot", false},
                                                                               {"P\xC3\xA9lot", false}})
        EXPECT_EQ(names->IsValidName(name), valid) << name;
}

}  // namespace
