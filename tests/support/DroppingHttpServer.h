#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A bare HTTP/1.1 server on 127.0.0.1 that answers every GET with 200 "ok" on a connection it
// keeps open, and reads every POST whole and then drops the connection without an answer, as a
// server does that fails after taking a request. It counts what it received.
class DroppingHttpServer {
  public:
    DroppingHttpServer();
    ~DroppingHttpServer();
    DroppingHttpServer(const DroppingHttpServer&) = delete;
    DroppingHttpServer& operator=(const DroppingHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // The POSTs received, by path.
    std::map<std::string, int> Posts() const;
    int Gets() const { return gets_; }

  private:
    void Serve(int connection);
    void Close(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> gets_{0};
    mutable std::mutex mutex_;
    std::map<std::string, int> posts_;
    std::vector<int> open_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace test
