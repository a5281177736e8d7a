#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace test {

// The game's API on loopback: it answers the connectivity probe (HEAD /), records every other
// request and answers it with the scripted reply.
class ScriptedApiServer {
  public:
    struct Seen {
        std::string method;
        // Decoded, and as it was sent.
        std::string path;
        std::string target;
        // "<none>" when the request carried no such header.
        std::string authorization;
        // Multipart sections, by name.
        std::vector<std::pair<std::string, std::string>> fields;
    };
    struct Reply {
        int httpStatus = 200;
        std::string body;
    };
    using Script = std::function<Reply(const Seen&)>;

    ScriptedApiServer();
    ~ScriptedApiServer() { ReleaseProbes(); }
    ScriptedApiServer(const ScriptedApiServer&) = delete;
    ScriptedApiServer& operator=(const ScriptedApiServer&) = delete;

    // "http://127.0.0.1:port/api", the base the game is given.
    std::string BaseUrl() const;
    void Answer(Script script);
    // Every request answers this body with HTTP 200.
    void AnswerAll(std::string body);
    std::vector<Seen> Requests() const;
    void ClearRequests();
    int Probes() const;
    // The next probes wait until the returned gate is opened.
    std::shared_ptr<Gate> HoldProbes();
    void ReleaseProbes();

  private:
    mutable std::mutex mutex_;
    Script script_;
    std::vector<Seen> seen_;
    int probes_ = 0;
    std::shared_ptr<Gate> probeGate_;
    LoopbackHttpServer server_;
};

}  // namespace test
