/*
 * Checks how remotely configured versions lead to a forced update, an optional one or none, and
 * what the player then sees. A test may write the configuration file, then adds the remote
 * configuration component and the GameManager and lets time pass. The resulting state is read from
 * ForceUpdateController, next to the visibility of the window and its exit button. Analytics
 * readiness comes first: without it there is no decision and the banner preference stays as it
 * was. Further tests cover the store link, the merging of defaults and the built-in version.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "foundations/ENUM_prefsKeys.h"
#include "platform/Links.h"
#include "platform/RemoteConfig.h"
#include "services/CrashlyticsInit.h"
#include "services/FireBaseRemoteConfig.h"
#include "services/ForceUpdateController.h"
#include "session/GameManager.h"
#include "support/HubWorld.h"

namespace {

// The window hub with its update window, the update controller and the remote configuration
// read from the data folder's file, as the game has them.
struct UpdateWorld {
    test::HubWorld w;
    engine::GameObject* window = nullptr;
    ForceUpdateController* update = nullptr;

    explicit UpdateWorld(const std::optional<std::string>& remoteFile) {
        // The file has to be there before the configuration component is added and fetches. With
        // nullopt no file is written and the defaults apply.
        if (remoteFile) std::ofstream(platform::LocalRemoteConfig::FilePath()) << *remoteFile;
        window = w.world.Object("ForceUpdateWindow");
        // Window and exit button start hidden, so finding them active later proves that the check
        // opened them.
        window->SetActive(false);
        w.hub->forceUpdateWindow = window;
        update = w.world.Object("Update")->AddComponent<ForceUpdateController>();
        update->exitButton = w.world.Object("Later", window);
        update->exitButton->SetActive(false);
    }

    // The component's routine, with the session controller present from `sessionAt` seconds.
    void Check(double sessionAt = 0) {
        w.world.Object("FireBaseRemoteConfig")->AddComponent<FireBaseRemoteConfig>();
        w.world.Advance(sessionAt);
        w.world.Object("GameManager")->AddComponent<GameManager>();
        w.world.Advance(3);
    }
};

// Builds the file text around three versions; mind the order optional, force, specific.
// Controls("1.0.0", "9.0.0", "1.0.0") sets android_force to 9.0.0 and the other two to 1.0.0.
std::string Controls(const std::string& optional, const std::string& force, const std::string& specific) {
    return R"({"version_controls": {"android_optional": ")" + optional + R"(", "android_force": ")" + force +
           R"(", "android_specific": ")" + specific + R"("}})";
}

TEST(UpdateCheckTest, TheRemoteVersionsDecideTheWindow) {
    struct Case {
        const char* name;
        std::string app;
        std::optional<std::string> file;
        // Whether the optional window has been opened before: if so, the same versions end in
        // normal_state and the window stays shut.
        bool openedOnce;
        ENUM_versionCode state;
        bool window;
        // The exit button appears for an optional update; a forced one opens the window without
        // it.
        bool exit;
    };
    using V = ENUM_versionCode;
    // App 1.0.0 is forced by the defaults because it equals android_specific, as in the "specific"
    // row; merely equalling android_force does not force. App 1.2.10 against force 1.2.9 separates
    // number from text order: 10 is above 9, while as text "1.2.10" sorts before "1.2.9" and would
    // look older. A version with a part that is no number, or with too few parts, leaves the state
    // undecided and the window shut.
    const std::vector<Case> cases = {
        {"defaults, app 1.0.0", "1.0.0", std::nullopt, false, V::force_update, true, false},
        {"defaults, app 1.1.0", "1.1.0", std::nullopt, false, V::normal_state, false, false},
        {"force 9.0.0", "1.1.0", Controls("1.0.0", "9.0.0", "1.0.0"), false, V::force_update, true, false},
        {"force equal as text", "1.2.10", Controls("1.0.0", "1.2.10", "1.0.0"), false, V::normal_state, false,
         false},
        {"newer by number", "1.2.10", Controls("1.0.0", "1.2.9", "1.0.0"), false, V::normal_state, false,
         false},
        {"optional", "1.1.0", Controls("9.0.0", "1.0.0", "1.0.0"), false, V::optional_update, true, true},
        {"optional seen", "1.1.0", Controls("9.0.0", "1.0.0", "1.0.0"), true, V::normal_state, false, false},
        {"specific", "1.1.0", Controls("1.0.0", "1.0.0", "1.1.0"), false, V::force_update, true, false},
        {"not JSON", "1.1.0", R"({"version_controls": "[oops"})", false, V::normal_state, false, false},
        {"unreadable part", "1.1.0", Controls("1.0.0", "1.x.0", "1.0.0"), false, V::not_intialize, false,
         false},
        {"too few parts", "1.1.0", Controls("1.0.0", "2.0", "1.0.0"), false, V::not_intialize, false, false},
    };
    for (const Case& c : cases) {
        // A fresh world per row matters because the state is read through a static method: rows
        // expecting not_intialize come after rows that reached a decision.
        UpdateWorld u(c.file);
        engine::Application::version = c.app;
        CrashlyticsInit::isAvailable = true;
        u.w.hub->optionalUpdateOpenedOnce = c.openedOnce;
        u.Check();
        EXPECT_EQ(ForceUpdateController::GetVersionState(), c.state) << c.name;
        EXPECT_EQ(u.window->activeSelf(), c.window) << c.name;
        EXPECT_EQ(u.update->exitButton->activeSelf(), c.exit) << c.name;
    }
}

TEST(UpdateCheckTest, WithoutAnalyticsReadinessNothingIsAskedOrDecided) {
    UpdateWorld u(Controls("1.0.0", "9.0.0", "1.0.0"));
    // A value stored beforehand lets the last check tell a preference left alone from one written
    // with something else.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::MainBanner), "False");
    u.Check();
    EXPECT_EQ(ForceUpdateController::GetVersionState(), ENUM_versionCode::not_intialize);
    EXPECT_FALSE(u.window->activeSelf());
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::MainBanner), ""), "False") << "kept as it was";
}

TEST(UpdateCheckTest, TheCheckWaitsForTheSessionAndWritesTheBannerSwitch) {
    UpdateWorld u(R"({"main_banner": false, "version_controls": {"android_force": "9.0.0",
                     "android_optional": "1.0.0", "android_specific": "1.0.0"}})");
    CrashlyticsInit::isAvailable = true;
    u.w.world.Object("FireBaseRemoteConfig")->AddComponent<FireBaseRemoteConfig>();
    // Thirty seconds without a GameManager leave the version undecided, yet the banner switch is
    // already stored. The banner therefore does not wait for the session, and JSON false is kept
    // as the text "False".
    u.w.world.Advance(30);
    EXPECT_EQ(ForceUpdateController::GetVersionState(), ENUM_versionCode::not_intialize) << "no session yet";
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::MainBanner), ""), "False");
    u.w.world.Object("GameManager")->AddComponent<GameManager>();
    // Once the GameManager is there, the waiting check must finish within 0.4 seconds.
    u.w.world.Advance(0.4);
    EXPECT_EQ(ForceUpdateController::GetVersionState(), ENUM_versionCode::force_update);
    EXPECT_TRUE(u.window->activeSelf());
}

TEST(UpdateCheckTest, TheUpdateButtonOpensTheStorePage) {
    UpdateWorld u(std::nullopt);
    auto links = std::make_shared<platform::LocalLinks>();
    platform::Links::Install(links);
    u.update->UpdateButton();
    EXPECT_EQ(links->Opened(), std::vector<std::string>{std::string("market://details?id=") +
                                                        engine::Application::identifier});
    // The link handler is shared by the whole process, so the recording one is not left installed
    // for later tests.
    platform::Links::Install(nullptr);
}

TEST(RemoteDefaultsTest, EachOwnersDefaultsStayBesideTheOthers) {
    test::TestWorld world;
    platform::LocalRemoteConfig remote;
    // Three separate calls stand for three owners. Defaults are merged key by key:
    // int_ad_show_period survives both later calls, and int_ad_show takes the value given last.
    remote.SetDefaults({{"int_ad_show_period", "240"}, {"int_ad_show", "true"}});
    remote.SetDefaults(
        {{"version_controls", FireBaseRemoteConfig::DefaultVersionControls()}, {"main_banner", "true"}});
    remote.SetDefaults({{"ComeBackReward", "{}"}, {"int_ad_show", "false"}});
    // Values are read after both steps, the fetch and then the activation.
    ASSERT_TRUE(remote.Fetch(0));
    remote.Activate();
    EXPECT_EQ(remote.GetString("int_ad_show_period"), "240");
    EXPECT_EQ(remote.GetString("int_ad_show"), "false") << "a later owner replaces only its own key";
    EXPECT_EQ(remote.GetString("main_banner"), "true");
    EXPECT_EQ(remote.GetString("ComeBackReward"), "{}");
    EXPECT_EQ(remote.GetString("version_controls"),
              R"({"android_optional":"1.0.0","android_force":"1.0.0","android_specific":"1.0.0",)"
              R"("ios_optional":"1.0.0","ios_force":"1.0.0","ios_specific":"1.0.0"})");
}

TEST(AppVersionTest, TheBuildCarriesTheProjectVersion) {
    test::TestWorld world;
    // Tests that leave the version unset depend on this value, such as the one expecting a force
    // version of 9.0.0 to be newer.
    EXPECT_EQ(engine::Application::version, "1.1.0");
}

}  // namespace
