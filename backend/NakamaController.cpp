/*
 * Signs the device in to the game server, opens a socket, and writes and lists leaderboard
 * records, as coroutines that wait for each reply with a time limit. Start launches one connect
 * and an endless loop beside it. A connect that gets through hands client, socket, account and
 * session to _connection, and writes and lists take them from there, so before that they end
 * without sending a request. nakaConnected tells the loop whether to write or to reconnect, and
 * nakamaId selects the board. Results come back through pointers, so the variable pointed to must
 * outlive the coroutine that fills it.
 */
#include "backend/NakamaController.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "progression/UserManager.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"

namespace NakamaOnline {
namespace {

engine::StaticReset reset([] {
    NakamaController::ins = nullptr;
    NakamaController::nakaConnected = false;
});

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// Waits for a reply or until `seconds` have passed; a reply that came too late counts as none.
// The reply stays owned by the caller: the wait holds only its address.
template <class T>
engine::Routine Await(const platform::Reply<T>& reply, double seconds,
                      platform::GameServerOutcome<T>* outcome) {
    // The deadline is fixed once per call, so a retry that calls Await again gets its full time
    // anew.
    const double giveUpAt = engine::Time::unscaledTime + seconds;
    const platform::GameServerReply<T>* pending = reply.get();
    co_await engine::WaitUntil(
        [pending, giveUpAt] { return pending->Ready() || engine::Time::unscaledTime >= giveUpAt; });
    // The wait ends for either reason, so readiness decides here. A timeout is reported as
    // Unreachable, which Transient counts as worth another try.
    if (pending->Ready())
        *outcome = pending->outcome();
    else
        *outcome = {std::nullopt, platform::GameServerError::Unreachable, "request timed out"};
}

// Tells the sign-in and refresh loops whether to try again. Any error other than these two ends
// their attempts at once, however many retries are left.
bool Transient(platform::GameServerError error) {
    return error == platform::GameServerError::Unreachable || error == platform::GameServerError::Internal;
}

}  // namespace

// The score is the number of digits the rounded amount has beyond those of the subscore. If
// GetCoinQuantity gives 1234 for 1234567, seven digits less four leave 3, and the pair (1234, 3)
// stands for 1234 x 10^3.
std::pair<int64_t, int64_t> NakamaController::SplitScore(double amount) {
    // The largest finite double prints as 309 digits with "%.0f", so 400 characters hold it and
    // the terminator.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", std::round(std::max(amount, 0.0)));
    const int64_t subscore = CommonFunctions::GetCoinQuantity(amount);
    const int64_t length = static_cast<int64_t>(std::string(whole).size());
    return {subscore, length - static_cast<int64_t>(std::to_string(subscore).size())};
}

// Bands start at levels 1, 11, 21 and so on: level 10 gives 0, level 11 gives (11 - 1) / 10 = 1,
// and level 135 gives 13, the last index of the table. Zero and negative levels fall into band 0
// before the cast to an unsigned type, where they would turn into huge indexes.
std::optional<size_t> NakamaController::EarningBand(int lastFreeCar) {
    if (lastFreeCar > 135) return std::nullopt;
    if (lastFreeCar <= 10) return 0;
    return std::min<size_t>(static_cast<size_t>((lastFreeCar - 1) / 10), ExpectedEarning.size() - 1);
}

bool NakamaController::WithinEarningCap(double total) {
    // The first key counts as paid with any stored value but -1, the other two only with exactly
    // 1. The default of -1 makes a missing key count as unpaid.
    const bool paid = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), -1) != -1 ||
                      UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), -1) == 1 ||
                      UplayerPrefs::GetInt(Key(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost), -1) == 1;
    if (paid) return true;
    const std::optional<size_t> band = EarningBand(CarRepository::lastFreeCar);
    // No band means no cap, and a total equal to the cap still passes. At level 25 the band is 24
    // / 10 = 2, so totals up to 2.48832e18 are allowed.
    return !band || total <= ExpectedEarning[*band];
}

std::string NakamaController::Metadata() {
    const int flag = UserManager::ins ? UserManager::ins->flagId : 0;
    // The ordered type writes the members as n, p, f, in the order they are added; the plain json
    // type would sort them by key.
    nlohmann::ordered_json meta;
    meta["n"] = UserManager::userName;
    meta["p"] = std::to_string(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::avatarID), -1));
    meta["f"] = std::to_string(flag);
    // With the default handler, dump throws on a name that is not valid UTF-8. The replace handler
    // puts a replacement character there, so the record can still be written.
    return meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void NakamaController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void NakamaController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// The connect runs beside the loop, not before it, so the loop may look at nakaConnected while the
// first connect is still under way.
void NakamaController::Start() {
    StartCoroutine(ConnectDevice());
    StartCoroutine(UpdateEventLBEveryFewMinutes());
}

// The game-server device id of the API client; a blank one is asked for again.
std::string NakamaController::GetDeviceId() const {
    // An empty id counts as blank too, since all_of is true for an empty range. The unsigned char
    // parameter matters: isspace is undefined for the negative values a plain char can hold.
    auto blank = [](const std::string& id) {
        return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c); });
    };
    std::string id = ServerApi::DeviceUniqueIdentifierNakama();
    if (blank(id)) id = ServerApi::DeviceUniqueIdentifierNakama();
    return id;
}

// The outcome is gathered in a local and published once at the end, so during a reconnect
// nakaConnected keeps its earlier value. The local lives in this coroutine's frame, which keeps
// the pointer given to Initialize valid across the waits.
engine::Routine NakamaController::ConnectDevice() {
    bool connected = false;
    const std::string deviceId = GetDeviceId();
    co_await Initialize(deviceId, &connected);
    nakaConnected = connected;
}

// Fills *session on success and leaves it alone on failure, so the caller passes an empty one and
// tests it afterwards. Attempts count from 0: maxRetries of 1 allows two requests in all. The
// parameters are taken by value because the coroutine still needs them after it has been
// suspended.
engine::Routine NakamaController::SignIn(std::shared_ptr<platform::GameServerClient> client,
                                         std::string deviceId, RetryPolicy policy,
                                         std::optional<platform::GameServerSession>* session) {
    for (int attempt = 0;; ++attempt) {
        platform::GameServerOutcome<platform::GameServerSession> outcome;
        const auto reply = client->service->AuthenticateDevice(client->serverKey, deviceId, true);
        co_await Await(reply, client->timeoutSeconds, &outcome);
        if (outcome.value) {
            *session = outcome.value;
            co_return;
        }
        if (attempt >= policy.maxRetries || !Transient(outcome.error)) {
            LogManager::Warning("Game server sign-in failed: " + outcome.message);
            co_return;
        }
        // The pause doubles with each attempt: a base of 0.5 gives 0.5, then 1, then 2 seconds, as
        // far as maxRetries lets it go.
        co_await engine::WaitForSeconds(policy.baseDelaySeconds * std::pow(2.0, attempt));
    }
}

// Runs the same retry loop as SignIn, with the old session in place of the device id. A failure is
// not logged here, because Initialize answers it with a full sign-in, which logs its own.
engine::Routine NakamaController::Refresh(std::shared_ptr<platform::GameServerClient> client,
                                          platform::GameServerSession stale, RetryPolicy policy,
                                          std::optional<platform::GameServerSession>* session) {
    for (int attempt = 0;; ++attempt) {
        platform::GameServerOutcome<platform::GameServerSession> outcome;
        const auto reply = client->service->RefreshSession(client->serverKey, stale);
        co_await Await(reply, client->timeoutSeconds, &outcome);
        if (outcome.value) {
            *session = outcome.value;
            co_return;
        }
        if (attempt >= policy.maxRetries || !Transient(outcome.error)) co_return;
        co_await engine::WaitForSeconds(policy.baseDelaySeconds * std::pow(2.0, attempt));
    }
}

// Gets a session first, from the stored tokens or by signing in, then connects the socket and
// fetches the account. Each step needs the one before it, and a failed step ends the connect with
// *connected false, save for the unreadable tokens handled below.
engine::Routine NakamaController::Initialize(std::string deviceId, bool* connected) {
    *connected = false;
    // The client time-out serves as the base delay too, so the one retry comes after a pause as
    // long as that time-out.
    const RetryPolicy retry{1, static_cast<double>(_serverInfo.clientTimeOut)};
    // The client library's own policy for a first sign-in: one more try half a second later.
    const RetryPolicy clientDefault{1, 0.5};
    auto client = std::make_shared<platform::GameServerClient>();
    client->scheme = _serverInfo.scheme;
    client->host = _serverInfo.host;
    client->port = _serverInfo.port;
    client->serverKey = _serverInfo.serverKey;
    client->timeoutSeconds = _serverInfo.clientTimeOut;
    client->service = &platform::GameServer::Current();
    auto socket = std::make_shared<platform::GameServerSocket>();

    const std::string auth = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaAuthToken), "-1");
    const std::string refresh = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaRefreshToken), "-1");
    std::optional<platform::GameServerSession> session;
    // "-1" is the default read when no token has been stored; an empty token is treated the same
    // way.
    if (auth.empty() || auth == "-1") {
        co_await SignIn(client, deviceId, clientDefault, &session);
        if (!session) co_return;
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::NakamaAuthToken), session->authToken);
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::NakamaRefreshToken), session->refreshToken);
    } else {
        session = platform::GameServerSession::Restore(auth, refresh);
        if (!session) {
            // Stored tokens that are no session: the connect ends and the flag keeps its value.
            LogManager::Warning("Game server: the stored session cannot be read");
            *connected = nakaConnected;
            co_return;
        }
        // Expiry is tested against the time 24 hours from now, so a session with 10 hours left is
        // renewed already, while one with 30 hours left is used as it is.
        const auto soon =
            engine::DeviceClock::UtcNow() + std::chrono::seconds(static_cast<int64_t>(kRefreshAheadSeconds));
        if (session->HasExpired(soon)) {
            // The copy keeps the old session for the request, while the emptied optional shows
            // afterwards whether Refresh delivered a new one.
            const platform::GameServerSession stale = *session;
            session.reset();
            co_await Refresh(client, stale, retry, &session);
            if (!session) {
                co_await SignIn(client, deviceId, retry, &session);
                if (!session) co_return;
                UplayerPrefs::SetString(Key(ENUM_prefsKeys::NakamaRefreshToken), session->refreshToken);
            }
            UplayerPrefs::SetString(Key(ENUM_prefsKeys::NakamaAuthToken), session->authToken);
        }
    }

    platform::GameServerOutcome<bool> socketOutcome;
    // The session is set on every path that gets here, since each one without a session has
    // returned.
    const auto socketReply = client->service->ConnectSocket(*session);
    co_await Await(socketReply, kSocketTimeoutSeconds, &socketOutcome);
    if (!socketOutcome.value) {
        LogManager::Warning("Game server socket: " + socketOutcome.message);
        co_return;
    }
    socket->connected = true;

    platform::GameServerOutcome<platform::GameServerAccount> account;
    const auto accountReply = client->service->GetAccount(*session);
    co_await Await(accountReply, client->timeoutSeconds, &account);
    if (!account.value) {
        LogManager::Warning("Game server account: " + account.message);
        co_return;
    }
    // The connection is filled only after all steps have succeeded, so a failed reconnect leaves
    // its earlier client, socket and session in place.
    _connection->Init(client, socket, *account.value, *session);
    *connected = true;
}

// Leaves one of three outcomes: a record when the write succeeded, refused when a local rule held
// it back, and neither when there was no connection or the request failed.
engine::Routine NakamaController::WriteLeaderboardRecordAsync(bool writeInCache, LeaderboardPeriod period,
                                                              WriteResult* result) {
    // A caller that passes null does not want the outcome; the local stands in so that the code
    // below needs no null checks.
    WriteResult local;
    WriteResult& out = result ? *result : local;
    out = {};
    const double total = CoinManager::GetTotalQuantity();
    auto [subscore, score] = SplitScore(total);
    // Both limits are judged on the all-time total, even when a shorter period is written. A
    // player above the cap therefore cannot post a daily, weekly or monthly amount either.
    if (!WithinEarningCap(total) || score >= kScoreLimit) {
        out.refused = true;
        co_return;
    }
    // AllTime keeps the pair already split from the total; the other periods replace it with their
    // own.
    switch (period) {
        case LeaderboardPeriod::AllTime:
            break;
        case LeaderboardPeriod::Daily:
            std::tie(subscore, score) = SplitScore(CoinManager::GetDailyQuantity());
            engine::Debug::Log("daily subscore: " + std::to_string(subscore));
            break;
        case LeaderboardPeriod::Weekly:
            std::tie(subscore, score) = SplitScore(CoinManager::GetWeeklyQuantity());
            engine::Debug::Log("weekly subscore: " + std::to_string(subscore));
            break;
        case LeaderboardPeriod::Monthly:
            std::tie(subscore, score) = SplitScore(CoinManager::GetMonthlyQuantity());
            engine::Debug::Log("Monthly subscore: " + std::to_string(subscore));
            break;
    }
    LogManager::Log("total subscore2: " + std::to_string(subscore));
    std::string board = nakamaId;
    // Outside the main race the event board replaces whichever board is selected. Names there need
    // at least 3 bytes, as size() counts bytes and not characters.
    if (!GameManager::IsMainRace()) {
        board = kEventBoard;
        if (UserManager::userName.size() < 3) {
            out.refused = true;
            co_return;
        }
    }
    const std::optional<platform::GameServerSession>& session = _connection->Session();
    // This shared pointer keeps the client alive through the wait, even if a reconnect gives
    // _connection another one meanwhile.
    std::shared_ptr<platform::GameServerClient> client = _connection->Client();
    if (!session || !client) {
        LogManager::Log("Leaderboard write: not connected");
    } else {
        platform::GameServerOutcome<platform::GameServerRecord> outcome;
        const auto reply = client->service->WriteRecord(*session, board, score, subscore, Metadata());
        // The member is in milliseconds and Await takes seconds: 10000 becomes 10.
        co_await Await(reply, timeout / 1000.0, &outcome);
        if (outcome.value)
            out.record = outcome.value;
        else
            LogManager::Log("Leaderboard write failed: " + outcome.message);
    }
    // A failed or unconnected write clears the cached record, while a refused one returned earlier
    // and leaves the cache as it was.
    if (writeInCache) cachedOurResult = out.record;
}

// The condition covers both tests, as || binds tighter than ?:, so the selected board is used only
// in the main race and when no event was asked for.
std::string NakamaController::EventAwareBoard(bool itsEvent) const {
    return !GameManager::IsMainRace() || itsEvent ? kEventBoard : nakamaId;
}

// The result is emptied first, so each early return and each failure reads as none, even if the
// caller's variable still held an older list. An owner selects the request for the records around
// that player.
engine::Routine NakamaController::List(std::string board, std::optional<std::string> owner, int limit,
                                       std::optional<RecordList>* result) {
    result->reset();
    std::shared_ptr<platform::GameServerSocket> socket = _connection->Socket();
    const std::optional<platform::GameServerSession>& session = _connection->Session();
    std::shared_ptr<platform::GameServerClient> client = _connection->Client();
    if (!socket || !socket->IsConnected() || !session || !client) co_return;
    platform::GameServerOutcome<RecordList> outcome;
    const auto reply = owner ? client->service->ListAroundOwner(*session, board, *owner, limit)
                             : client->service->ListRecords(*session, board, limit);
    co_await Await(reply, timeout / 1000.0, &outcome);
    if (outcome.value) *result = outcome.value;
}

engine::Routine NakamaController::ListLeaderboardRecordsAsync(int limit, bool itsEvent,
                                                              std::optional<RecordList>* result) {
    const std::string board = EventAwareBoard(itsEvent);
    const std::optional<std::string> everyone;
    co_await List(board, everyone, limit, result);
}

engine::Routine NakamaController::ListLeaderboardRecordsAsyncOwner(int limit,
                                                                   std::optional<RecordList>* result) {
    const std::optional<platform::GameServerSession>& session = _connection->Session();
    const std::string board = EventAwareBoard(false);
    // Without a session the owner is empty, but List then stops on the same missing session, so
    // the general list is never returned in place of the player's surroundings.
    const std::optional<std::string> owner = session ? std::optional(session->userId) : std::nullopt;
    co_await List(board, owner, limit, result);
}

// Looks at the race type and the connection anew on each pass. Every branch waits once, which
// keeps the endless loop from spinning without giving up control.
engine::Routine NakamaController::UpdateEventLBEveryFewMinutes() {
    for (;;) {
        if (GameManager::enumRaceType != ENUM_raceType::thunder) {
            co_await engine::WaitForSeconds(kReconnectSeconds);
        } else if (nakaConnected) {
            // The wait comes before the write, so the first record goes out 60 seconds after the
            // loop finds the connection up.
            co_await engine::WaitForSeconds(kEventWriteSeconds);
            MainLeaderBoardSeter();
            // Started and not awaited, so a slow reply does not delay the next pass. The result
            // pointer is null because the record is kept in cachedOurResult.
            StartCoroutine(WriteLeaderboardRecordAsync(true, LeaderboardPeriod::AllTime, nullptr));
        } else {
            StartCoroutine(ConnectDevice());
            co_await engine::WaitForSeconds(kReconnectSeconds);
        }
    }
}

// Without an account the user id is an empty string, and without a cached record that member is
// null, so the same keys are present in every state. The session tokens and the server key are not
// included.
nlohmann::json NakamaController::DumpState() const {
    nlohmann::json state;
    state["nakaConnected"] = nakaConnected;
    state["nakamaId"] = nakamaId;
    state["timeout"] = timeout;
    const auto& account = _connection->Account();
    state["userId"] = account ? account->userId : "";
    state["socketConnected"] = _connection->Socket() && _connection->Socket()->IsConnected();
    if (cachedOurResult) {
        state["cachedOurResult"] = {{"ownerId", cachedOurResult->ownerId},
                                    {"rank", cachedOurResult->rank},
                                    {"score", cachedOurResult->score},
                                    {"subscore", cachedOurResult->subscore}};
    } else {
        state["cachedOurResult"] = nullptr;
    }
    return state;
}

}  // namespace NakamaOnline
