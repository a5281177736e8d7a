#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::net {

// An NTP timestamp: whole seconds since 1900-01-01 00:00 UTC and the fraction in 1/2^32 s.
struct SntpTimestamp {
    uint32_t seconds = 0;
    uint32_t fraction = 0;
};

// One SNTP request and its reply over UDP (IPv4 or IPv6, as the host resolves).
class SntpExchange {
  public:
    static constexpr size_t kPacketBytes = 48;
    static constexpr uint8_t kServerMode = 4;

    struct Result {
        std::optional<SntpTimestamp> time;
        // Why there is no time.
        std::string error;
    };

    // The transmit time of a well-formed server reply: exactly 48 bytes, mode 4, stratum 1 to
    // 15 and a non-zero transmit time. Anything else (a short or long datagram, an echoed
    // request, a "kiss" with stratum 0, an unset clock) gives none.
    static std::optional<SntpTimestamp> ReadServerReply(std::span<const uint8_t> datagram);

    // Resolves host (blocking), sends a 48-byte request whose first byte is firstByte and waits
    // up to timeout for a well-formed reply. The socket is connected to the server, so datagrams
    // from any other address never reach it; malformed replies are dropped and the wait goes
    // on. Setting *cancel ends the wait within a few milliseconds.
    static Result Query(const std::string& host, int port, uint8_t firstByte,
                        std::chrono::milliseconds timeout, const std::atomic<bool>* cancel = nullptr);
};

}  // namespace engine::net
