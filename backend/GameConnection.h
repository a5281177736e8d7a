/*
 * Keeps the settings for reaching the game server apart from the objects that a connect yields.
 * Init replaces client, socket, account and session together, so that they stem from the same
 * connect, while the two setters swap the account or the session alone. Before Init the pointers
 * are null and the optionals empty, so callers must test them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/GameServer.h"

namespace NakamaOnline {

// The game server's address, set with the scene.
struct ServerInfo {
    std::string scheme;
    std::string host;
    std::string serverKey;
    int32_t port = 0;
    // Seconds: the client's request time-out and the base delay of its retries.
    int32_t clientTimeOut = 0;
};

// The live objects of the last successful connect.
class GameConnection {
  public:
    // The caller gets a share in the ownership, so the object outlives a later Init for as long as
    // it is held. Account and Session return references instead, which show whatever was set last.
    std::shared_ptr<platform::GameServerClient> Client() const { return client_; }
    std::shared_ptr<platform::GameServerSocket> Socket() const { return socket_; }
    const std::optional<platform::GameServerAccount>& Account() const { return account_; }
    void SetAccount(std::optional<platform::GameServerAccount> account) { account_ = std::move(account); }
    const std::optional<platform::GameServerSession>& Session() const { return session_; }
    void SetSession(std::optional<platform::GameServerSession> session) { session_ = std::move(session); }

    void Init(std::shared_ptr<platform::GameServerClient> client,
              std::shared_ptr<platform::GameServerSocket> socket, platform::GameServerAccount account,
              platform::GameServerSession session) {
        client_ = std::move(client);
        socket_ = std::move(socket);
        account_ = std::move(account);
        session_ = std::move(session);
    }

  private:
    std::shared_ptr<platform::GameServerClient> client_;
    std::shared_ptr<platform::GameServerSocket> socket_;
    std::optional<platform::GameServerAccount> account_;
    std::optional<platform::GameServerSession> session_;
};

}  // namespace NakamaOnline
