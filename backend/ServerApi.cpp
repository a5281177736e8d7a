/*
 * Signs the device in to the game's HTTP API, keeps the issued token in the preferences and gives
 * requests a common frame. A sign-in or refresh awaits Probe, then goes through Post or Get, which
 * count the request in traffic_ and pass it to WebRequest. The answer comes back as a ReplyMap
 * whose entry under key 1 holds the JSON body, and its handler stores a token only if
 * AcceptableToken passes it. BearerHeader reads that token back for later requests, so the
 * preferences, not a member, hold the sign-in state.
 */
#include "backend/ServerApi.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/RestorableFields.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/DeviceInfo.h"
#include "platform/Reachability.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/UserManager.h"
#include "services/ForceUpdateController.h"
#include "ui/GameHudController.h"

namespace {
engine::StaticReset reset([] { ServerApi::ins = nullptr; });

constexpr const char* kNameFallbackPrefix = "Captain_";
// Forty years of 365 days are 14600, and the ten leap days from 1972 to 2008 make 14610.
constexpr int kDaysFrom1970To2010 = 14610;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// A token from a reply is stored only when it can go into a request header as it is.
bool TakenToken(const std::string& token) {
    if (ServerApi::AcceptableToken(token)) return true;
    // Only the length is logged, which keeps the token's text out of the log.
    LogManager::Warning("A token of " + std::to_string(token.size()) +
                        " bytes that is empty, too long or not plain text was not stored");
    return false;
}

std::string StoredToken() {
    return UplayerPrefs::GetString(Key(ENUM_prefsKeys::Token), ServerApi::kNoToken);
}

// Made once per installation: the platform's identifier followed by a new GUID.
std::string DeviceId(ENUM_prefsKeys key) {
    // Empty and "-1" both mean that no id has been made yet. Any other stored value is returned
    // unchanged, so the id lasts as long as the preference does. Each key gets its own id, since a
    // new GUID is drawn for it.
    const std::string stored = UplayerPrefs::GetString(Key(key), "-1");
    if (!stored.empty() && stored != "-1") return stored;
    const std::string id = platform::DeviceInfo::UniqueIdentifier() + platform::DeviceInfo::NewGuid();
    UplayerPrefs::SetString(Key(key), id);
    // The id is stored before this call, so a lookup of the same key from inside UpdateThis finds
    // it instead of making a second one.
    if (ServerApi::ins) ServerApi::ins->UpdateThis({{Key(key), id}});
    return UplayerPrefs::GetString(Key(key), "-1");
}

// "YYYY-MM-DD" of a game day number (days from 2010-01-01).
std::string DayDate(int day) {
    // sys_days counts from 1970-01-01, so the offset moves a game day onto that scale: day 31
    // becomes 14641 and prints as "2010-02-01".
    const std::chrono::sys_days date{std::chrono::days{day + kDaysFrom1970To2010}};
    const std::chrono::year_month_day civil{date};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(civil.year()),
                  static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()));
    return text;
}
}  // namespace

void ServerApi::Awake() {
    // A later copy must stop here, before it marks its own object to survive scene loads.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    updateGameInfoCheck = UplayerPrefs::GetString(Key(ENUM_prefsKeys::UpdateGameInfoSet), "-1") != "-1";
}

void ServerApi::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool ServerApi::CheckInternetConnection() {
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

std::string ServerApi::DeviceUniqueIdentifier() {
    return DeviceId(ENUM_prefsKeys::uuid);
}

std::string ServerApi::DeviceUniqueIdentifierNakama() {
    return DeviceId(ENUM_prefsKeys::uuidnakama);
}

bool ServerApi::AcceptableToken(std::string_view token) {
    if (token.empty() || token.size() > kMaxTokenBytes || token == kNoToken) return false;
    // The bounds leave out space, CR, LF and every non-ASCII byte. The token is joined into the
    // Authorization header as it is, and a line break there would end the header early.
    return std::all_of(token.begin(), token.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

bool ServerApi::HasToken() {
    return StoredToken() != kNoToken;
}

// ---- request frame ----

engine::Routine ServerApi::Probe(bool checkAndGetToken, bool& online) {
    // The reference points at a local of the awaiting routine, so Probe has to be awaited rather
    // than started on its own. Setting false first makes the early return below count as offline.
    online = false;
    if (!WebRequest::ins) {
        LogManager::Warning("ServerApi: no request client; the call counts as offline");
        co_return;
    }
    // The callback shares ownership of the flag, so an answer that arrives after this routine has
    // ended still writes to live memory. If no answer has come when CheckInternet finishes, the
    // result stays false.
    auto answer = std::make_shared<bool>(false);
    // A named callback: see the note on awaiting a routine.
    WebRequest::StatusCallback onAnswer = [answer](bool connected) { *answer = connected; };
    co_await WebRequest::ins->CheckInternet(onAnswer, checkAndGetToken);
    online = *answer;
}

// The preference is read for each request, so a refreshed token takes effect from the next header
// built.
RequestHeaders ServerApi::BearerHeader() {
    return {{"Authorization", "Bearer " + StoredToken()}};
}

std::string ServerApi::Url(const std::string& path) {
    return WebRequest::baseUrl + path;
}

ReplyCallback ServerApi::Tracked(const std::string& operation, ReplyCallback handle) {
    // Counted before the request client is checked, so a call made without one still shows as
    // sent, with -1 as its reply key.
    ++traffic_[operation].sent;
    engine::Ref<ServerApi> self(this);
    return [self, operation, handle = std::move(handle)](const ReplyMap& reply) {
        // The component may be gone when the reply arrives; then the counting is skipped but the
        // handler still runs. An empty map has no first entry to read, so it is not counted as
        // answered.
        if (self && !reply.empty()) {
            Traffic& t = self->traffic_[operation];
            ++t.answered;
            t.lastReplyKey = reply.begin()->first;
        }
        if (handle) handle(reply);
    };
}

void ServerApi::Post(const std::string& operation, const std::string& path,
                     const WebRequest::FormValues& fields, const RequestHeaders& headers, int timeout,
                     ReplyCallback handle) {
    ReplyCallback tracked = Tracked(operation, std::move(handle));
    if (!WebRequest::ins) {
        // The handler runs at once, before Post returns. Handlers that look for key 1 find nothing
        // in this reply and leave the stored state alone.
        tracked({{-1, WebRequest::kNoInternetText}});
        return;
    }
    WebRequest::ins->Post(Url(path), fields, headers, std::move(tracked), timeout);
}

void ServerApi::Get(const std::string& operation, const std::string& path, const RequestHeaders& headers,
                    int timeout, ReplyCallback handle) {
    ReplyCallback tracked = Tracked(operation, std::move(handle));
    if (!WebRequest::ins) {
        tracked({{-1, WebRequest::kNoInternetText}});
        return;
    }
    WebRequest::ins->Get(Url(path), headers, std::move(tracked), timeout);
}

// ---- token ----

engine::Routine ServerApi::Authenticate(std::string userName, bool connectionCheckedBefore) {
    // A caller that has just probed passes true and saves a second probe.
    if (!connectionCheckedBefore) {
        bool online = false;
        co_await Probe(false, online);
        if (!online) {
            ForceUpdateController::versionState = ENUM_versionCode::normal_state;
            co_return;
        }
    }
    // The value is dereferenced in the form below, so it must be set by now. It also stays set:
    // later sign-ins then send "-1", where an unset one is sent as an empty string.
    if (!notificationToken) notificationToken = "-1";
    Post("Authenticate", "/authenticate",
         {{"uuid", DeviceUniqueIdentifier()},
          {"userName", userName},
          {"notification_token", *notificationToken}},
         {}, kShortTimeout, [](const ReplyMap& reply) {
             auto body = reply.find(1);
             if (body == reply.end()) return;
             const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
             // Only the token is written here; the name and the issue day keep their stored
             // values, unlike in StoreIssuedToken.
             if (response && response->status == Response_STRUCT::kSuccess &&
                 TakenToken(response->result.token))
                 UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), response->result.token);
         });
    // The routine ends a frame after the request is handed over and does not wait for the reply,
    // so awaiting it does not mean that a token has been stored.
    co_await engine::NextFrame();
}

namespace {
// Stores what a first-play or after-offline sign-in issued: token, issue day and name. A name
// the rename window would refuse is replaced as an empty one is.
void StoreIssuedToken(const Result& result) {
    // A refused token ends the whole step, so the name, issue day and picture stay as they were
    // too.
    if (!TakenToken(result.token)) return;
    std::string name = result.user_name;
    if (!name.empty() && !AcceptablePlayerName(name))
        LogManager::Warning(
            "The server's name for the player is not a name the game takes; a new one is made");
    // This replaces both a refused name and an empty one; the warning above is only for a name the
    // server did send.
    if (!AcceptablePlayerName(name)) name = kNameFallbackPrefix + UserManager::GenerateNewUserName();
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), result.token);
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), name);
    UserManager::SetUsername(name);
    if (GameHudController::ins) GameHudController::ins->SetUserNameText();
    // Despite its key, this is the day of issue and not of expiry; DumpState adds the lifetime to
    // it.
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TokenExpTime), TimeManager::Today());
    if (ProfileGalleryManager::ins) ProfileGalleryManager::ins->SetRandomProfilePicture();
}

void HandleIssuedToken(const ReplyMap& reply) {
    auto body = reply.find(1);
    if (body == reply.end()) return;
    const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
    if (response && response->status == Response_STRUCT::kSuccess) StoreIssuedToken(response->result);
}
}  // namespace

engine::Routine ServerApi::SaveUsernameToDatabaseForFirstTimePlay() {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    // No userName field is sent here, so the name comes from the reply or is generated.
    // SaveUsernameToDatabaseAfterOflinePlay sends the caller's name and shares the same handler.
    Post("SaveUsernameToDatabaseForFirstTimePlay", "/authenticate",
         {{"uuid", DeviceUniqueIdentifier()}, {"notification_token", notificationToken.value_or("")}}, {},
         kShortTimeout, HandleIssuedToken);
}

engine::Routine ServerApi::SaveUsernameToDatabaseAfterOflinePlay(std::string userName) {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    Post("SaveUsernameToDatabaseAfterOflinePlay", "/authenticate",
         {{"uuid", DeviceUniqueIdentifier()},
          {"userName", userName},
          {"notification_token", notificationToken.value_or("")}},
         {}, kShortTimeout, HandleIssuedToken);
}

engine::Routine ServerApi::RefreshToken() {
    bool online = false;
    co_await Probe(false, online);
    if (!online) co_return;
    // The token held now authorises its own replacement. On any failure both the token and its
    // issue day are left as they were.
    Get("RefreshToken", "/refresh_token", BearerHeader(), kShortTimeout, [](const ReplyMap& reply) {
        auto body = reply.find(1);
        if (body == reply.end()) return;
        const std::optional<Response_STRUCT> response = Response_STRUCT::FromJson(body->second);
        if (!response || response->status != Response_STRUCT::kSuccess || !TakenToken(response->result.token))
            return;
        // The token and its day are written together, so the lifetime is counted from the new
        // token.
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::Token), response->result.token);
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TokenExpTime), TimeManager::Today());
    });
}

// ---- state ----

nlohmann::json ServerApi::DumpState() const {
    nlohmann::json traffic = nlohmann::json::object();
    for (const auto& [operation, t] : traffic_)
        traffic[operation] = {{"sent", t.sent}, {"answered", t.answered}, {"lastReplyKey", t.lastReplyKey}};
    nlohmann::json token = {{"held", HasToken()}};
    // Day 0 stands for no recorded issue; without this test it would be dumped as 2010-01-01.
    if (const int day = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::TokenExpTime), 0); day > 0) {
        token["TokenExpTime"] = day;
        token["issuedOn"] = DayDate(day);
        // The first day after the lifetime has fully passed: with a lifetime of L days, a token of
        // day 100 gives day 101 + L.
        token["refreshFrom"] = DayDate(day + TimeManager::kTokenLifetimeDays + 1);
    }
    return {{"token", token},
            {"baseUrl", WebRequest::baseUrl},
            {"uuid", UplayerPrefs::HasKey(Key(ENUM_prefsKeys::uuid))},
            {"userName", UplayerPrefs::GetString(Key(ENUM_prefsKeys::userName), kNoName)},
            {"notificationToken", notificationToken ? nlohmann::json(*notificationToken) : nlohmann::json()},
            {"updateGameInfoCheck", updateGameInfoCheck},
            {"eventIsActive", eventIsActive},
            {"PrizeList", PrizeList},
            {"oneTimeEventVersionMsg", oneTimeEventVersionMsg},
            {"eventChecks", eventChecks_},
            {"lastEventAnswer", lastEventAnswer_ ? lastEventAnswer_->ToJson() : nlohmann::json()},
            {"isRestoring", isRestoring},
            {"isFromFireStore", isFromFireStore},
            {"isrecoveryclicked", isrecoveryclicked},
            {"accountStep", accountStep_},
            {"saveDone", saveDone},
            {"traffic", traffic},
            {"cloud",
             {{"startRestore", startRestore},
              {"sent", cloud_.sent},
              {"succeeded", cloud_.succeeded},
              {"failed", cloud_.failed},
              {"lastWriter", cloud_.lastWriter},
              {"writers", cloud_.writers},
              {"copiesCompared", !comparedPlayerId_.empty()},
              {"cloudSignedIn", cloudSignedIn_},
              {"comparesInRun", comparesInRun_},
              {"notices", notices_},
              {"lastSyncedAt",
               cloud_.lastSyncedAt.empty() ? nlohmann::json() : nlohmann::json(cloud_.lastSyncedAt)},
              {"gateStops", cloudGateStops_}}}};
}
