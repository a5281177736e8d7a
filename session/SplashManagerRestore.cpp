// The automatic sign-in and cloud restore of an online start.
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "backend/ServerApi.h"
#include "engine/core/Routine.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "session/SplashManager.h"

namespace {

using Json = nlohmann::json;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// A whole text as a real number; anything else is an error, as the restore rule needs.
double RealOrThrow(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || !std::isfinite(value))
        throw std::invalid_argument("'" + text + "' is not a number");
    return value;
}

std::optional<double> Real(const std::string& text) {
    try {
        return RealOrThrow(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string TypeName(const Json& value) {
    if (value.is_number_integer()) return "long";
    if (value.is_number_float()) return "double";
    return value.type_name();
}

// Converts a cloud number field: real, whole or numeric text; anything else gives 0.
double CloudNumber(const std::string& name, const Json& value, const char* target) {
    const std::string prefix = "AutoRestore: " + name;
    if (value.is_number_integer() || value.is_number_float()) {
        const double v = value.get<double>();
        LogManager::Log(prefix + " is " + TypeName(value) + ", " + target + " = " + value.dump());
        return v;
    }
    if (value.is_string()) {
        if (auto v = Real(value.get<std::string>())) {
            LogManager::Log(prefix + " is string, " + target + " = " + value.get<std::string>());
            return *v;
        }
        LogManager::Warning(prefix + " string could not be converted to double, " + target + " set to 0");
        return 0;
    }
    LogManager::Warning(prefix + " is " + TypeName(value) + ", " + target + " set to 0");
    return 0;
}

int CloudLevel(const std::string& name, const Json& value) {
    const std::string prefix = "AutoRestore: " + name;
    if (value.is_number_integer()) {
        const auto v = static_cast<int32_t>(static_cast<uint32_t>(value.get<int64_t>() & 0xffffffff));
        LogManager::Log(prefix + " is long, lastPlane = " + std::to_string(v));
        return v;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        int v = 0;
        auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && stop == text.data() + text.size() && !text.empty()) {
            LogManager::Log(prefix + " is string, lastPlane = " + std::to_string(v));
            return v;
        }
        LogManager::Warning(prefix + " string could not be converted to int, lastPlane set to 0");
        return 0;
    }
    LogManager::Warning(prefix + " is " + TypeName(value) + ", lastPlane set to 0");
    return 0;
}

int ToInt(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number()) return static_cast<int>(value.get<int64_t>());
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        int v = 0;
        auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || stop != text.data() + text.size() || text.empty())
            throw std::invalid_argument("'" + text + "' is not a whole number");
        return v;
    }
    throw std::invalid_argument(std::string("a ") + value.type_name() + " is not a whole number");
}

std::string ToText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// What the device has bought for life, or the booster time it still holds, stays when the
// cloud copy has less of it.
bool WouldDowngrade(const std::string& name, const Json& value) {
    int cloud = 0;
    try {
        cloud = ToInt(value);
    } catch (const std::invalid_argument&) {
        return UplayerPrefs::HasKey(name) && ServerApi::KeepsDeviceValue(name, -1);
    }
    return ServerApi::KeepsDeviceValue(name, cloud);
}

}  // namespace

// The start scene goes with the scene load: the outcome is kept with the API client for the dump.
void SplashManager::Settle(const std::string& outcome) {
    autoLoginResult = outcome;
    if (ServerApi::ins) ServerApi::ins->startRestore = outcome;
}

engine::Routine SplashManager::AutoLogin(bool& result) {
    result = false;
    if (ServerApi::ins) ServerApi::ins->isRestoring = true;
    const std::string status = AuthenticateGooglePlay();
    LogManager::Log("Google Play Authenticate callback: " + status);
    if (status != "Success") {
        LogManager::Error("Google Play authentication failed: " + status);
        FailAutoLogin();
        co_return;
    }
    LogManager::Log("Google Play authentication successful.");
    const std::string code = GetGoogleServerAuthCode();
    LogManager::Log("RequestServerSideAccess callback received.");
    if (code.empty()) {
        LogManager::Error("Google server auth code is null.");
        FailAutoLogin();
        co_return;
    }
    LogManager::Log("Google server auth code received.");
    if (!FirebaseGoogleLogin(code)) {
        FailAutoLogin();
        co_return;
    }
    std::string id;
    if (!GetGoogleUID(id)) {
        LogManager::Error("Invalid Google Play UID.");
        FailAutoLogin();
        co_return;
    }
    LogManager::Log("Google Play UID: " + id);
    bool found = false;
    co_await RestoreGoogleAccountAsync(found);
    if (!found) {
        LogManager::Log("No Google account found. Keeping device account.");
        // Only an answered read shows that the cloud holds nothing the device could overwrite.
        Settle(cloudReadAnswered ? "noCloudCopy" : "notRead");
        if (cloudReadAnswered && ServerApi::ins) ServerApi::ins->CopiesCompared(id);
        // Nothing will replace the local data: the cloud saves go on.
        if (ServerApi::ins) ServerApi::ins->isRestoring = false;
        result = true;
        co_return;
    }
    if (!SwitchToUserAccountDataAsync()) {
        FailAutoLogin();
        co_return;
    }
    co_await engine::NextFrame();
    LogManager::Log("##### AUTOMATIC ACCOUNT RESTORE COMPLETE #####");
    LogManager::Log("Restarting game after automatic restore.");
    result = true;
}

std::string SplashManager::AuthenticateGooglePlay() {
    const std::string outcome = platform::CloudDocuments::Current().BeginSignIn();
    if (outcome == "Canceled") return "Canceled";
    platform::Achievements::Current().SignIn();
    return "Success";
}

std::string SplashManager::GetGoogleServerAuthCode() {
    if (platform::CloudDocuments::Current().AttemptOutcome() == "NoAuthCode") return {};
    return "code-" + ServerApi::PlayerId();
}

bool SplashManager::FirebaseGoogleLogin(const std::string& authCode) {
    platform::CloudDocuments& cloud = platform::CloudDocuments::Current();
    if (!cloud.available) {
        LogManager::Error("Firebase/Crashlytics is not available.");
        return false;
    }
    LogManager::Log("Firebase Google login starting...");
    // The chain sets no bound of its own; a sign-in that never answers counts as failed.
    if (cloud.AttemptOutcome() == "TimeOut") {
        LogManager::Error("Firebase login failed: no answer");
        return false;
    }
    if (authCode.empty() || cloud.AttemptOutcome() == "NoUser") {
        LogManager::Error("Firebase returned null user.");
        return false;
    }
    LogManager::Log("Firebase login successful. Firebase UID: " + ServerApi::PlayerId());
    return true;
}

bool SplashManager::GetGoogleUID(std::string& googleUID) {
    const std::string id = ServerApi::PlayerId();
    if (static_cast<int>(id.size()) < ServerApi::kMinPlayerIdLength) return false;
    googleUID = id;
    return true;
}

engine::Routine SplashManager::RestoreGoogleAccountAsync(bool& result) {
    result = false;
    cloudReadAnswered = false;
    std::string id;
    if (!GetGoogleUID(id)) {
        LogManager::Error("Cannot restore account: invalid Google UID.");
        co_return;
    }
    platform::CloudDocuments& cloud = platform::CloudDocuments::Current();
    if (!cloud.available) {
        LogManager::Error("Firebase is not available.");
        co_return;
    }
    LogManager::Log("Loading Google account from Firestore: " + id);
    struct Answer {
        bool ended = false;
        bool ok = false;
        bool found = false;
        Json fields;
    };
    auto answer = std::make_shared<Answer>();
    cloud.Read(ServerApi::kUsersCollection, id, [answer](bool ok, std::optional<Json> fields) {
        answer->ended = true;
        answer->ok = ok;
        answer->found = fields.has_value();
        if (fields) answer->fields = *fields;
    });
    // Named, not made within the co_await: see the note on awaiting a routine.
    std::function<bool()> ended = [answer] { return answer->ended; };
    if (!answer->ended) {
        const auto wait = engine::WaitUntil(ended);
        co_await wait;
    }
    if (!answer->ok) {
        LogManager::Error("RestoreGoogleAccountAsync failed: the read failed");
        co_return;
    }
    cloudReadAnswered = true;
    if (!answer->found) {
        LogManager::Log("No Firestore account found for UID: " + id);
        co_return;
    }
    MainData = answer->fields;
    if (MainData.empty()) {
        LogManager::Error("Firestore account exists but contains no data.");
        co_return;
    }
    int64_t local = 0;
    {
        const std::string text = UplayerPrefs::GetString(Key(ENUM_prefsKeys::LastLocalUpdateTime), "0");
        std::from_chars(text.data(), text.data() + text.size(), local);
    }
    int64_t server = 0;
    if (auto it = MainData.find("LastUpdateTime"); it != MainData.end() && it->is_number())
        server = it->is_number_integer() ? it->get<int64_t>() : static_cast<int64_t>(it->get<double>());
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::LastServerUpdateTime), std::to_string(server));
    LogManager::Log("SYNC CHECK | Local: " + std::to_string(local) + " | Server: " + std::to_string(server));
    for (const auto& [name, value] : MainData.items()) {
        if (value.is_null()) continue;
        if (name == "LastFreeCar") lastPlane = CloudLevel(name, value);
        if (name == "DiamondQuantity") lastDiamond = CloudNumber(name, value, "lastDiamond");
        if (name == "totalCoinQuantitynew") lastGold = CloudNumber(name, value, "lastGold");
    }
    LogManager::Log("Google account data successfully loaded.");
    result = true;
}

bool SplashManager::SwitchToUserAccountDataAsync() {
    if (MainData.empty()) {
        LogManager::Error("Cannot switch account: MainData is empty.");
        return false;
    }
    std::string id;
    if (!GetGoogleUID(id)) {
        LogManager::Error("Cannot switch account: invalid Google UID.");
        return false;
    }
    LogManager::Log("Saving Google account data locally...");
    try {
        const double diamonds =
            RealOrThrow(UplayerPrefs::GetString(Key(ENUM_prefsKeys::DiamondQuantity), "-1"));
        const double coins =
            RealOrThrow(UplayerPrefs::GetString(Key(ENUM_prefsKeys::totalCoinQuantitynew), "-1"));
        const int level = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1);
        const char* line = lastPlane > level                              ? "Miad inja ba plane ha"
                           : lastPlane == level && lastDiamond > diamonds ? "Miad inja ba plane ha 2"
                           : lastPlane == level && lastGold > coins       ? "Miad inja ba plane ha 3"
                                                                          : nullptr;
        if (line) {
            SaveDataToPrefs(MainData);
            LogManager::Log(line);
            Settle("restored");
        } else {
            LogManager::Log("Local data is better than server data. Keeping local data.");
            Settle("keptDevice");
        }
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), 2);
        if (ServerApi::ins) ServerApi::ins->CopiesCompared(id);
        LogManager::Log("Google account data saved successfully.");
    } catch (const std::exception& error) {
        LogManager::Error(std::string("SwitchToUserAccountDataAsync failed: ") + error.what());
        return false;
    }
    return true;
}

void SplashManager::SaveDataToPrefs(const Json& dataObject) {
    if (!dataObject.is_object() || dataObject.empty()) {
        FailAutoLogin();
        return;
    }
    // A restore lands whole or, if the process dies, not at all.
    engine::PrefsBatch together;
    for (const auto& [name, value] : dataObject.items()) {
        if (name.empty()) {
            LogManager::Warning("Skipping item with null/empty key for key=" + name);
            continue;
        }
        if (value.is_null()) {
            LogManager::Warning("Skipping null value for key=" + name);
            continue;
        }
        try {
            if (WouldDowngrade(name, value)) {
                LogManager::Warning("Keeping the device's " + name + " over the cloud's " + value.dump());
                continue;
            }
            const auto member = TryParsePrefsKey(name);
            const auto type = member ? GetTypeAttribute(*member) : std::nullopt;
            if (type) {
                if (type->type == "int") {
                    LogManager::Error("#### 1 " + name + " : " + value.dump());
                    UplayerPrefs::SetInt(name, ToInt(value));
                } else if (type->type == "string") {
                    LogManager::Error("#### 2 " + name + " : " + value.dump());
                    UplayerPrefs::SetString(name, ToText(value));
                } else if (type->type == "float") {
                    LogManager::Error("#### 3 " + name + " : " + value.dump());
                    if (!value.is_number()) throw std::invalid_argument("not a real number");
                    UplayerPrefs::SetFloat(name, value.get<float>());
                } else {
                    LogManager::Warning("Unknown TypeAttribute for key=" + name);
                }
                LogManager::Log("[Fallback Save First] " + name + " = " + value.dump());
                continue;
            }
            if (value.is_number_integer()) {
                LogManager::Error("#### part 4 " + name + " : " + value.dump());
                UplayerPrefs::SetInt(name, static_cast<int>(value.get<int64_t>()));
            } else if (value.is_number_float()) {
                LogManager::Error("#### part 5 " + name + " : " + value.dump());
                UplayerPrefs::SetFloat(name, value.get<float>());
            } else if (value.is_string()) {
                LogManager::Error("#### part 6 " + name + " : " + value.dump());
                UplayerPrefs::SetString(name, value.get<std::string>());
            } else if (value.is_boolean()) {
                LogManager::Error("#### part 6 " + name + " : " + value.dump());
                UplayerPrefs::SetInt(name, value.get<bool>() ? 1 : 0);
            }
            LogManager::Log("[Fallback Save] " + name + " = " + value.dump());
            LogManager::Log("TYPE of " + name + " = " + TypeName(value));
        } catch (const std::exception& error) {
            LogManager::Error("Failed to save key=" + name + ", value=" + value.dump() +
                              ", type=" + TypeName(value) + "\n" + error.what());
        }
    }
}

// A failed chain leaves the cloud saves working: nothing is restoring and no sign-in waits.
void SplashManager::FailAutoLogin() {
    LogManager::Error("Automatic Google login/restore failed.");
    Settle("failed");
    SignOutForLoadFailed();
    if (ServerApi::ins) ServerApi::ins->isRestoring = false;
    UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::SignInChecker));
}

void SplashManager::SignOutForLoadFailed() {
    LogManager::Log("Signed out of the cloud account after a failed load");
}
