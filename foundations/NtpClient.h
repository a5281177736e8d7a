#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "engine/net/SntpExchange.h"

// Raised by NtpClient; `what()` is "Failed to get network time." and `cause()` says why.
class NtpException : public std::runtime_error {
  public:
    explicit NtpException(std::string cause);
    const std::string& cause() const { return cause_; }

  private:
    std::string cause_;
};

// One blocking SNTP exchange with a time server: the name lookup plus at most the receive
// time-out. Only a well-formed server reply from that server is taken.
class NtpClient {
  public:
    static constexpr const char* kDefaultServer = "pool.ntp.org";
    static constexpr int kDefaultPort = 123;
    static constexpr uint8_t kRequestHeader = 27;

    NtpClient();
    explicit NtpClient(std::string server, int port = kDefaultPort);
    ~NtpClient() { Dispose(); }
    NtpClient(const NtpClient&) = delete;
    NtpClient& operator=(const NtpClient&) = delete;

    // UTC; throws NtpException (after logging it) on any failure.
    engine::SystemTime GetNetworkTime();
    // The time of an exchange made elsewhere (on a worker), with the same failure rule.
    static engine::SystemTime ReadResult(const engine::net::SntpExchange::Result& result);
    void Dispose() { disposedValue = true; }
    static uint32_t SwapEndianness(uint32_t x);
    // 1900-01-01 00:00 UTC plus the whole milliseconds of an NTP timestamp.
    static engine::SystemTime ToUtc(uint32_t seconds, uint32_t fraction);

    int receiveTimeoutMs = 3000;

  private:
    std::string _server;
    int port_;
    bool disposedValue = false;
};
