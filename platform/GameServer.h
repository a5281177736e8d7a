#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

struct sqlite3;

namespace platform {

// The leaderboard game server as its client library sees it: device sign-in with expiring
// sessions and their refresh, a real-time socket, the account, and leaderboard records written
// and listed. Every call answers later (a network round trip), so callers poll the reply.

enum class GameServerError { None, Unreachable, Unauthorized, BadRequest, NotFound, Internal };

const char* ToString(GameServerError error);

// A session as the server hands it out: two tokens, each carrying its owner and expiry.
struct GameServerSession {
    std::string authToken;
    std::string refreshToken;
    std::string userId;
    int64_t expiresAtUnix = 0;
    int64_t refreshExpiresAtUnix = 0;

    // The session the two stored tokens describe; none when the auth token cannot be read.
    static std::optional<GameServerSession> Restore(const std::string& authToken,
                                                    const std::string& refreshToken);
    bool HasExpired(engine::SystemTime at) const;
};

struct GameServerAccount {
    std::string userId;
    std::string username;
    std::string deviceId;
};

// One record as it comes over the wire: every number is text.
struct GameServerRecord {
    std::string leaderboardId;
    std::string ownerId;
    std::string username;
    std::string score;
    std::string subscore;
    std::string rank;
    std::string metadata;
};

struct GameServerRecordList {
    std::vector<GameServerRecord> records;
};

// What a reply holds once it has arrived: a value or an error.
template <class T>
struct GameServerOutcome {
    std::optional<T> value;
    GameServerError error = GameServerError::None;
    std::string message;
};

// A reply on its way. Ready() turns true once the server's latency has passed.
template <class T>
class GameServerReply {
  public:
    GameServerReply(GameServerOutcome<T> outcome, double readyAtSeconds)
        : outcome_(std::move(outcome)), readyAt_(readyAtSeconds) {}
    bool Ready() const;
    const GameServerOutcome<T>& outcome() const { return outcome_; }

  private:
    GameServerOutcome<T> outcome_;
    double readyAt_;
};

template <class T>
using Reply = std::shared_ptr<GameServerReply<T>>;

// Operations by name, for scripted failures and call counts.
enum class GameServerOp {
    AuthenticateDevice,
    RefreshSession,
    ConnectSocket,
    GetAccount,
    WriteRecord,
    ListRecords,
    ListAroundOwner
};

// How the service misbehaves, for tests and local play.
struct GameServerScript {
    double latencySeconds = 0;
    bool unreachable = false;
    // Failures handed to the next calls of an operation, used up one per call.
    std::map<GameServerOp, std::vector<GameServerError>> failNext;
    int64_t authLifetimeSeconds = 2 * 24 * 3600;
    int64_t refreshLifetimeSeconds = 30 * 24 * 3600;
};

// How often a board starts afresh (all in UTC).
enum class BoardReset { Never, Daily, Weekly, Monthly };

// The service itself.
class GameServer {
  public:
    virtual ~GameServer() = default;

    virtual Reply<GameServerSession> AuthenticateDevice(const std::string& serverKey,
                                                        const std::string& deviceId, bool create) = 0;
    virtual Reply<GameServerSession> RefreshSession(const std::string& serverKey,
                                                    const GameServerSession& session) = 0;
    virtual Reply<bool> ConnectSocket(const GameServerSession& session) = 0;
    virtual Reply<GameServerAccount> GetAccount(const GameServerSession& session) = 0;
    virtual Reply<GameServerRecord> WriteRecord(const GameServerSession& session, const std::string& board,
                                                int64_t score, int64_t subscore,
                                                const std::string& metadata) = 0;
    virtual Reply<GameServerRecordList> ListRecords(const GameServerSession& session,
                                                    const std::string& board, int limit) = 0;
    virtual Reply<GameServerRecordList> ListAroundOwner(const GameServerSession& session,
                                                        const std::string& board, const std::string& ownerId,
                                                        int limit) = 0;

    // The service in use: a LocalGameServer on the data folder until another is installed.
    static GameServer& Current();
    static void Install(std::shared_ptr<GameServer> service);
};

// The client the game builds for one server address: it signs requests with the server's key
// and gives up on a request after its time-out.
struct GameServerClient {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string serverKey;
    int timeoutSeconds = 0;
    bool autoRefreshSession = true;
    GameServer* service = nullptr;
};

// The real-time socket of a client; connected once the server took its session.
struct GameServerSocket {
    bool connected = false;
    bool IsConnected() const { return connected; }
};

// This machine has no game server: one runs in the process on an SQLite file, with the same
// rules a deployed one has (sessions expire, refresh tokens renew them, the best score of a
// period stands, periods start afresh on their calendar).
class LocalGameServer final : public GameServer {
  public:
    static constexpr const char* kFileName = "game_server.sqlite3";
    static constexpr const char* kServerKey = "hangar-local-key";

    explicit LocalGameServer(const std::filesystem::path& file);
    ~LocalGameServer() override;
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    GameServerScript& script() { return script_; }
    int Calls(GameServerOp op) const;

    void ConfigureBoard(const std::string& board, BoardReset reset);
    // Another player's record as it stands on the server (for seeding); the account is made
    // when missing. The metadata is stored as given.
    void SeedRecord(const std::string& board, const std::string& userId, int64_t score, int64_t subscore,
                    const std::string& metadata);

    Reply<GameServerSession> AuthenticateDevice(const std::string& serverKey, const std::string& deviceId,
                                                bool create) override;
    Reply<GameServerSession> RefreshSession(const std::string& serverKey,
                                            const GameServerSession& session) override;
    Reply<bool> ConnectSocket(const GameServerSession& session) override;
    Reply<GameServerAccount> GetAccount(const GameServerSession& session) override;
    Reply<GameServerRecord> WriteRecord(const GameServerSession& session, const std::string& board,
                                        int64_t score, int64_t subscore,
                                        const std::string& metadata) override;
    Reply<GameServerRecordList> ListRecords(const GameServerSession& session, const std::string& board,
                                            int limit) override;
    Reply<GameServerRecordList> ListAroundOwner(const GameServerSession& session, const std::string& board,
                                                const std::string& ownerId, int limit) override;

  private:
    template <class T>
    Reply<T> Answer(GameServerOp op, const std::function<GameServerOutcome<T>()>& work);
    bool Exec(const std::string& sql);
    void Prepare();
    void MakeFile();
    GameServerSession Issue(const std::string& userId);
    std::optional<std::string> SessionOwner(const GameServerSession& session);
    std::string EnsureAccount(const std::string& deviceId, bool create);
    int64_t PeriodStart(const std::string& board, int64_t nowUnix);
    std::vector<GameServerRecord> Ranked(const std::string& board);

    sqlite3* db_ = nullptr;
    // The file made at the first answer or record; empty once made.
    std::filesystem::path pendingFile_;
    GameServerScript script_;
    std::map<GameServerOp, int> calls_;
};

}  // namespace platform
