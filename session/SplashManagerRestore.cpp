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
#include "foundations/RestorableFields.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "platform/DeviceLog.h"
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
    // from_chars skips no leading space and stops at the first character it cannot use, so "12abc"
    // leaves stop short of end and is refused, as is empty text. It does accept "inf" and "nan",
    // which is why the result must also be finite.
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || !std::isfinite(value))
        throw std::invalid_argument("'" + text + "' is not a number");
    return value;
}

// Turns the throw into an empty optional, for callers where one bad field should not end the whole
// restore.
std::optional<double> Real(const std::string& text) {
    try {
        return RealOrThrow(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// The lines the device log gets whatever the development switch.
void Direct(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Info, line);
}
void DirectWarning(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Warning, line);
}

// The JSON library names both number kinds "number", so they are told apart here first; unsigned
// whole numbers count as integers too.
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
        Direct(prefix + " is " + TypeName(value) + ", " + target + " = " + value.dump());
        return v;
    }
    if (value.is_string()) {
        // The text must be a number from end to end: "12.5" gives 12.5, while "12x" falls through
        // to the warning and 0.
        if (auto v = Real(value.get<std::string>())) {
            Direct(prefix + " is string, " + target + " = " + value.get<std::string>());
            return *v;
        }
        DirectWarning(prefix + " string could not be converted to double, " + target + " set to 0");
        return 0;
    }
    DirectWarning(prefix + " is " + TypeName(value) + ", " + target + " set to 0");
    return 0;
}

int CloudLevel(const std::string& name, const Json& value) {
    const std::string prefix = "AutoRestore: " + name;
    if (value.is_number_integer()) {
        // Keeps the low 32 bits, so a value outside the int range wraps instead of being refused:
        // 4294967301, which is 2^32 + 5, gives 5.
        const auto v = static_cast<int32_t>(static_cast<uint32_t>(value.get<int64_t>() & 0xffffffff));
        Direct(prefix + " is long, lastPlane = " + std::to_string(v));
        return v;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        int v = 0;
        auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Text such as "7.5" stops at the point and text beyond the int range sets ec; both give
        // 0.
        if (ec == std::errc() && stop == text.data() + text.size() && !text.empty()) {
            Direct(prefix + " is string, lastPlane = " + std::to_string(v));
            return v;
        }
        DirectWarning(prefix + " string could not be converted to int, lastPlane set to 0");
        return 0;
    }
    DirectWarning(prefix + " is " + TypeName(value) + ", lastPlane set to 0");
    return 0;
}

// A value for a log line: long text cut, control characters escaped.
std::string Shown(const Json& value) {
    // Invalid UTF-8 is replaced because the default handler would throw out of a log call. The
    // output is pure ASCII, so the cut at 200 bytes cannot split a multi-byte character.
    std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

}  // namespace

// The start scene goes with the scene load: the outcome is kept with the API client for the dump.
void SplashManager::Settle(const std::string& outcome) {
    autoLoginResult = outcome;
    if (!ServerApi::ins) return;
    ServerApi::ins->startRestore = outcome;
    ServerApi::ins->NoticeRestore(outcome);
}

// Runs the chain in order: sign-in, server code, login, player id, cloud read, switch. The routine
// suspends, so the caller's bool must outlive it. It stays false on each failing path and becomes
// true when the chain ends without one, even if no data was replaced.
engine::Routine SplashManager::AutoLogin(bool& result) {
    result = false;
    // Marks a restore as under way before the first step. FailAutoLogin and the branch without a
    // usable copy clear it; the path through a successful switch leaves it set.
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
    if (ServerApi::ins) ServerApi::ins->CloudSignedIn();
    std::string id;
    if (!GetGoogleUID(id)) {
        LogManager::Error("Invalid Google Play UID.");
        FailAutoLogin();
        co_return;
    }
    LogManager::Log("Google Play UID: " + id);
    bool found = false;
    // found lives in this routine's own frame, so the reference stays valid while the read is
    // awaited.
    co_await RestoreGoogleAccountAsync(found);
    // A failed read, a missing document and an empty one all arrive here. The last two count as
    // answered and settle as "noCloudCopy"; the first settles as "notRead" and does not report the
    // copies as compared.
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
    // True here means the two copies were compared, not that the cloud copy was taken; the
    // device's data may have been kept.
    if (!SwitchToUserAccountDataAsync()) {
        FailAutoLogin();
        co_return;
    }
    co_await engine::NextFrame();
    LogManager::Log("##### AUTOMATIC ACCOUNT RESTORE COMPLETE #####");
    LogManager::Log("Restarting game after automatic restore.");
    result = true;
}

// Only "Canceled" stops the chain here. Other outcomes count as success, and the later steps ask
// AttemptOutcome for the cases that concern them.
std::string SplashManager::AuthenticateGooglePlay() {
    const std::string outcome = platform::CloudDocuments::Current().BeginSignIn();
    if (outcome == "Canceled") return "Canceled";
    platform::Achievements::Current().SignIn();
    return "Success";
}

// An empty string is the one sign of a missing code; the "code-" prefix keeps each other result
// non-empty.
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
    // The code is only tested for being empty; its text plays no other part in the result.
    if (authCode.empty() || cloud.AttemptOutcome() == "NoUser") {
        LogManager::Error("Firebase returned null user.");
        return false;
    }
    LogManager::Log("Firebase login successful. Firebase UID: " + ServerApi::PlayerId());
    return true;
}

// On failure googleUID is left untouched, so callers must go by the return value. The restore and
// the switch each fetch the id again through this method instead of relying on AutoLogin having
// done so.
bool SplashManager::GetGoogleUID(std::string& googleUID) {
    const std::string id = ServerApi::PlayerId();
    if (static_cast<int>(id.size()) < ServerApi::kMinPlayerIdLength) return false;
    googleUID = id;
    return true;
}

engine::Routine SplashManager::RestoreGoogleAccountAsync(bool& result) {
    result = false;
    // Cleared for each run, so that AutoLogin cannot take an earlier run's answer for this one.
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
    // Shared between this routine and the callback: an answer that comes after the routine is gone
    // still has a live object to write to.
    auto answer = std::make_shared<Answer>();
    cloud.Read(ServerApi::kUsersCollection, id, [answer](bool ok, std::optional<Json> fields) {
        answer->ended = true;
        answer->ok = ok;
        answer->found = fields.has_value();
        if (fields) answer->fields = *fields;
    });
    // Named, not made within the co_await: see the note on awaiting a routine.
    std::function<bool()> ended = [answer] { return answer->ended; };
    // The callback may already have run inside Read, in which case there is nothing to wait for.
    if (!answer->ended) {
        const auto wait = engine::WaitUntil(ended);
        co_await wait;
    }
    // Leaves before cloudReadAnswered is set, which is how AutoLogin tells a failed read from a
    // cloud without a copy.
    if (!answer->ok) {
        LogManager::Error("RestoreGoogleAccountAsync failed: the read failed");
        co_return;
    }
    cloudReadAnswered = true;
    if (!answer->found) {
        LogManager::Log("No Firestore account found for UID: " + id);
        co_return;
    }
    // Kept in the member because SwitchToUserAccountDataAsync later compares and saves from it.
    MainData = answer->fields;
    if (MainData.empty()) {
        LogManager::Error("Firestore account exists but contains no data.");
        co_return;
    }
    int64_t local = 0;
    {
        const std::string text = UplayerPrefs::GetString(Key(ENUM_prefsKeys::LastLocalUpdateTime), "0");
        // A missing time reads as "0", and text that does not start with a number leaves local at
        // 0. The value serves only the log line below.
        std::from_chars(text.data(), text.data() + text.size(), local);
    }
    int64_t server = 0;
    if (auto it = MainData.find("LastUpdateTime"); it != MainData.end() && it->is_number()) {
        // A real number is cut to a whole one; one beyond the 64-bit range reads 0.
        const double real = it->get<double>();
        // Whole numbers are read directly, since a double holds them exactly only up to 2^53.
        if (it->is_number_integer())
            server = it->get<int64_t>();
        else if (std::isfinite(real) && std::fabs(real) < 9.2e18)
            server = static_cast<int64_t>(real);
    }
    // Stored before the copies are compared, so it is updated even when the device's data is kept.
    // The times do not decide which copy wins.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::LastServerUpdateTime), std::to_string(server));
    LogManager::Log("SYNC CHECK | Local: " + std::to_string(local) + " | Server: " + std::to_string(server));
    for (const auto& [name, value] : MainData.items()) {
        LogManager::Log("AutoRestore: " + name + " = " + Shown(value));
        Direct(name);
        // A null or absent field leaves its last... member as it was, 0 at first, so it enters the
        // comparison with that value.
        if (value.is_null()) continue;
        if (name == "LastFreeCar") lastPlane = CloudLevel(name, value);
        if (name == "DiamondQuantity") lastDiamond = CloudNumber(name, value, "lastDiamond");
        if (name == "totalCoinQuantitynew") lastGold = CloudNumber(name, value, "lastGold");
    }
    LogManager::Log("Google account data successfully loaded.");
    result = true;
}

// Decides between the device's data and MainData. Returns true for either choice, and false for
// empty data, an invalid id or an exception.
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
        // A missing amount reads as -1 and so loses even to a cloud value of 0. Stored text that
        // is no number throws before anything is written, and the chain fails with the local data
        // untouched.
        const double diamonds =
            RealOrThrow(UplayerPrefs::GetString(Key(ENUM_prefsKeys::DiamondQuantity), "-1"));
        const double coins =
            RealOrThrow(UplayerPrefs::GetString(Key(ENUM_prefsKeys::totalCoinQuantitynew), "-1"));
        const int level = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::LastFreeCar), -1);
        // Level comes first: cloud 6 against device 5 wins whatever the amounts. At equal levels,
        // more diamonds or more coins is enough. A full tie or a lower cloud level gives null,
        // which keeps the device's data.
        const char* line = lastPlane > level                              ? "Miad inja ba plane ha"
                           : lastPlane == level && lastDiamond > diamonds ? "Miad inja ba plane ha 2"
                           : lastPlane == level && lastGold > coins       ? "Miad inja ba plane ha 3"
                                                                          : nullptr;
        if (line) {
            SaveDataToPrefs(MainData);
            Direct(line);
            Settle("restored");
        } else {
            Direct("Local data is better than server data. Keeping local data.");
            Settle("keptDevice");
        }
        // Reached after both outcomes, so the sign-in mark is set and the comparison reported even
        // when the device's data stays.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayServiceSignIn), 2);
        if (ServerApi::ins) ServerApi::ins->CopiesCompared(id);
        LogManager::Log("Google account data saved successfully.");
    } catch (const std::exception& error) {
        // Turned into false because AutoLogin answers that with FailAutoLogin, which also lets the
        // cloud saves go on.
        LogManager::Error(std::string("SwitchToUserAccountDataAsync failed: ") + error.what());
        return false;
    }
    return true;
}

// Filters the copy field by field: one that is unnamed, null, unknown, refused by the check or
// worth less than the device's is skipped, and the rest are still written.
void SplashManager::SaveDataToPrefs(const Json& dataObject) {
    if (!dataObject.is_object() || dataObject.empty()) {
        FailAutoLogin();
        return;
    }
    // A restore lands whole or, if the process dies, not at all.
    engine::PrefsBatch together;
    int leftOut = 0;
    for (const auto& [name, value] : dataObject.items()) {
        if (name.empty()) {
            LogManager::Warning("Skipping item with null/empty key for key=" + name);
            continue;
        }
        if (value.is_null()) {
            LogManager::Warning("Skipping null value for key=" + name);
            continue;
        }
        // A field no upload writes (an id, a token, an unknown name) is left out unlogged, one
        // count for all: a copy may hold any number of them.
        if (!RestorableFields::KindOf(name)) {
            ++leftOut;
            continue;
        }
        std::string why;
        const std::optional<RestorableFields::Value> checked =
            RestorableFields::Check(name, nlohmann::ordered_json(value), why);
        // The reason in why comes from the check; a refused field leaves the device's own value in
        // place.
        if (!checked) {
            LogManager::Warning("Failed to save key=" + name + ", type=" + TypeName(value) + "\n" + why);
            continue;
        }
        // What the device has bought for life, or the booster time it still holds, stays when
        // the cloud copy has less of it.
        if (checked->kind == RestorableFields::Kind::Int &&
            ServerApi::KeepsDeviceValue(name, checked->whole)) {
            LogManager::Warning("Keeping the device's " + name + " over the cloud's " + Shown(value));
            continue;
        }
        // Indexed by the numeric value of the kind, so the table needs one entry for each kind, in
        // the enum's order.
        static constexpr const char* kLine[] = {"#### 1 ", "#### 2 ", "#### 3 "};
        LogManager::Error(kLine[static_cast<int>(checked->kind)] + name + " : " + Shown(value));
        // Writes the checked value, not the raw JSON.
        RestorableFields::Write(name, *checked);
        LogManager::Log("[Fallback Save First] " + name + " = " + Shown(value));
    }
    if (leftOut > 0)
        LogManager::Warning("The restore left out " + std::to_string(leftOut) +
                            " fields of the copy that no upload writes");
}

// A failed chain leaves the cloud saves working: nothing is restoring and no sign-in waits.
void SplashManager::FailAutoLogin() {
    // Leaves the caller's result alone: AutoLogin set it to false at its start and returns right
    // after this call.
    LogManager::Error("Automatic Google login/restore failed.");
    Settle("failed");
    SignOutForLoadFailed();
    if (ServerApi::ins) ServerApi::ins->isRestoring = false;
    UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::SignInChecker));
}

void SplashManager::SignOutForLoadFailed() {
    LogManager::Log("Signed out of the cloud account after a failed load");
}
