#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace test {

using Bytes = std::vector<uint8_t>;

// A UDP time server on 127.0.0.1 with an ephemeral port, answering on its own thread. The
// script turns each request into the datagrams sent back, in order; a datagram marked
// `fromElsewhere` leaves from a second socket (another port), as a spoofed reply would.
class SntpResponder {
  public:
    struct Datagram {
        Bytes bytes;
        bool fromElsewhere = false;
    };
    using Script = std::function<std::vector<Datagram>(const Bytes& request)>;

    explicit SntpResponder(Script script);
    // Answers every request with a server reply carrying this transmit time.
    SntpResponder(uint32_t seconds, uint32_t fraction);
    ~SntpResponder();
    SntpResponder(const SntpResponder&) = delete;
    SntpResponder& operator=(const SntpResponder&) = delete;

    int port() const { return port_; }
    int requestCount() const { return requests_.load(); }
    Bytes lastRequest() const;

    // A 48-byte reply: leap 0, version 4, the mode, the stratum and the transmit time.
    static Bytes Reply(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, uint8_t stratum = 2);

  private:
    void Serve();

    Script script_;
    int socket_ = -1;
    int elsewhere_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    Bytes lastRequest_;
    std::thread thread_;
};

}  // namespace test
