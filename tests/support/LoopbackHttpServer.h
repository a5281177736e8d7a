#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace test {

// A gate that server handlers wait at until the test opens it (or a bound passes), to hold a
// reply back without sleeping.
class Gate {
  public:
    void Open();
    // True when opened within `bound`.
    bool Wait(std::chrono::milliseconds bound = std::chrono::seconds(10));

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A cpp-httplib server on 127.0.0.1 with an ephemeral port, serving on its own thread from
// the moment the constructor returns until the destructor.
class LoopbackHttpServer {
  public:
    // `threads` handler threads; 1 handles requests one by one in the order they connect.
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes, int threads = 8);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // Opened before the server stops, so held handlers let go.
    Gate gate;

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A TCP (or UDP) port on 127.0.0.1 where nothing listens: bound once, then released.
int UnusedLoopbackPort(bool udp = false);

}  // namespace test
