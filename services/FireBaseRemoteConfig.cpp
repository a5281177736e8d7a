/*
 * Turns remotely configured values into a stored banner switch and an update decision. Start
 * launches StartUp, which waits, ends early if analytics is not ready, and otherwise sets
 * defaults, fetches, activates and launches SetData. SetData reads the values, waits for a
 * GameManager and compares the app version with up to three configured versions. The outcome goes
 * to ForceUpdateController, and HudEvenetHandler opens the window when an update is due.
 */
#include "services/FireBaseRemoteConfig.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/GameObject.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/RemoteConfig.h"
#include "services/CrashlyticsInit.h"
#include "services/ForceUpdateController.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
// A version entry of the "version_controls" object; a missing or non-text one throws, as a
// typed read of the object would.
std::string VersionEntry(const std::string& controls, const char* entry) {
    // The whole text is parsed again for each entry, so a malformed document makes the first
    // lookup throw.
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(controls, "Remote version_controls", engine::BoundedJson::kReply);
    if (!parsed || !parsed->is_object()) throw std::invalid_argument("version_controls is not a JSON object");
    const auto it = parsed->find(entry);
    if (it == parsed->end() || !it->is_string()) throw std::invalid_argument(std::string("no text ") + entry);
    return it->get<std::string>();
}

void Open(ENUM_versionCode state) {
    // The state is set before the window opens, so code run by the opening already sees it;
    // without a HUD the state is still stored.
    ForceUpdateController::SetVersionState(state);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenForceUpdateWindow();
}
}  // namespace

std::string FireBaseRemoteConfig::DefaultVersionControls() {
    // The ordered type keeps the entries in the order of the list below, where plain
    // nlohmann::json would sort them by key.
    nlohmann::ordered_json controls;
    for (const char* entry : {"android_optional", "android_force", "android_specific", "ios_optional",
                              "ios_force", "ios_specific"})
        controls[entry] = kDefaultVersion;
    return controls.dump();
}

void FireBaseRemoteConfig::Awake() {
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void FireBaseRemoteConfig::Start() {
    StartCoroutine(StartUp());
}

engine::Routine FireBaseRemoteConfig::StartUp() {
    co_await engine::WaitForSecondsRealtime(kStartDelaySeconds);
    const platform::RemoteConfig::Values defaults = {{VERSION_CONTROLS_KEY, DefaultVersionControls()},
                                                     {MAIN_BANNER, "true"}};
    if (!CrashlyticsInit::isAvailable) {
        LogManager::Log("Remote configuration: analytics not ready, no update check");
        co_return;
    }
    platform::RemoteConfig& remote = platform::RemoteConfig::Current();
    remote.SetDefaults(defaults);
    if (!remote.Fetch(0)) LogManager::Log("Remote configuration: fetch failed; the values held stay");
    // Activation follows a failed fetch too, so SetData runs in either case and reads whatever the
    // service then holds.
    remote.Activate();
    StartCoroutine(SetData());
}

engine::Routine FireBaseRemoteConfig::SetData() {
    platform::RemoteConfig& remote = platform::RemoteConfig::Current();
    if (UplayerPrefs::ins) {
        const std::string banner = remote.GetString(MAIN_BANNER);
        // Three spellings count as on; any other text, an empty one included, is stored as
        // "False".
        const bool on = banner == "true" || banner == "True" || banner == "1";
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::MainBanner), on ? "True" : "False");
    }
    std::string optionalVersion = kDefaultVersion, lastVersion = kDefaultVersion,
                specificVersion = kDefaultVersion;
    // The entries are read in order and the first failure skips the rest. With android_optional
    // "1.2.0" and android_force the number 2, optionalVersion becomes "1.2.0", the second lookup
    // throws, and lastVersion and specificVersion both stay "1.0.0".
    try {
        base_url = remote.GetString("base_url");
        update_service = remote.GetString("check_update_base_url");
        adUnitId = remote.GetString("ad_unit_id");
        const std::string controls = remote.GetString(VERSION_CONTROLS_KEY);
        optionalVersion = VersionEntry(controls, VERSION_OPTIONAL_KEY);
        lastVersion = VersionEntry(controls, VERSION_FORCE_KEY);
        specificVersion = VersionEntry(controls, VERSION_SPECIFIC_KEY);
    } catch (const std::exception& e) {
        LogManager::Log(std::string("Remote version_controls: ") + e.what());
    }
    const std::string appVersion = engine::Application::version;
    while (!GameManager::ins) co_await engine::WaitForSecondsRealtime(kWaitForSessionSeconds);
    // An unreadable version decides nothing: no window, the state stays as it was.
    try {
        // The order sets the priority: a forced update wins over an optional one, and the specific
        // version is looked at only when neither applies.
        if (!lastVersion.empty() && GameManager::VersionForcedUpdate(appVersion, lastVersion)) {
            Open(ENUM_versionCode::force_update);
        } else if (!optionalVersion.empty() &&
                   GameManager::VersionForcedUpdate(appVersion, optionalVersion)) {
            // Once the optional window has been opened, a later check reports the normal state
            // instead of showing it again; the specific version is not consulted on this path.
            if (HudEvenetHandler::ins && HudEvenetHandler::ins->optionalUpdateOpenedOnce) {
                ForceUpdateController::SetVersionState(ENUM_versionCode::normal_state);
            } else {
                Open(ENUM_versionCode::optional_update);
            }
        } else if (!specificVersion.empty() &&
                   GameManager::VersionSpecificUpdate(appVersion, specificVersion)) {
            // A match on the specific version is handled exactly like a forced update.
            Open(ENUM_versionCode::force_update);
        } else {
            ForceUpdateController::SetVersionState(ENUM_versionCode::normal_state);
        }
    } catch (const std::exception& e) {
        LogManager::Warning(std::string("Update check: unreadable version: ") + e.what());
    }
}
