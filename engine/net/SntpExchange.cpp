/*
 * Asks a time server for the time with one UDP datagram and waits for an answer that passes the
 * checks. Query resolves the host, connects a non-blocking socket to the first address found,
 * sends the request, then loops between poll and recv. Each datagram goes through ReadServerReply;
 * one that fails is dropped and the loop goes on. The wait ends with a time, a system error, a set
 * cancel flag or the deadline, and small owner types free the socket and the address list on
 * whichever return is taken.
 */
#include "engine/net/SntpExchange.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace engine::net {
namespace {
constexpr int kCancelCheckMs = 20;

// The caller makes sure that at + 3 lies inside bytes. Bytes 00 00 01 02 give 1 * 256 + 2 = 258.
uint32_t ReadBigEndian(std::span<const uint8_t> bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() {
        if (first) freeaddrinfo(first);
    }
};

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}
}  // namespace

std::optional<SntpTimestamp> SntpExchange::ReadServerReply(std::span<const uint8_t> datagram) {
    if (datagram.size() != kPacketBytes) return std::nullopt;
    // The mode is the low three bits: 0x24 & 0x07 = 4, a server's reply.
    uint8_t mode = datagram[0] & 0x07;
    uint8_t stratum = datagram[1];
    if (mode != kServerMode || stratum < 1 || stratum > 15) return std::nullopt;
    SntpTimestamp transmit{ReadBigEndian(datagram, 40), ReadBigEndian(datagram, 44)};
    if (transmit.seconds == 0 && transmit.fraction == 0) return std::nullopt;
    return transmit;
}

SntpExchange::Result SntpExchange::Query(const std::string& host, int port, uint8_t firstByte,
                                         std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
    using Clock = std::chrono::steady_clock;
    // Taken before the blocking name lookup, so the lookup's time comes off the wait for the
    // reply.
    const Clock::time_point deadline = Clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    AddressList addresses;
    if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses.first); rc != 0)
        return {std::nullopt, "cannot resolve '" + host + "': " + gai_strerror(rc)};
    const addrinfo& server = *addresses.first;
    Socket socket(::socket(server.ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) return {std::nullopt, SystemError("cannot open a UDP socket")};
    if (::connect(socket.fd(), server.ai_addr, server.ai_addrlen) != 0)
        return {std::nullopt, SystemError("cannot reach the time server")};
    std::array<uint8_t, kPacketBytes> request{};
    request[0] = firstByte;
    if (::send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        return {std::nullopt, SystemError("cannot send to the time server")};

    // Larger than a packet, so a datagram longer than 48 bytes shows up as too long and is refused
    // instead of being cut to fit.
    std::array<uint8_t, 512> buffer{};
    for (;;) {
        if (cancel && cancel->load()) return {std::nullopt, "the request was cancelled"};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return {std::nullopt, "no reply from the time server in time"};
        pollfd waiting{socket.fd(), POLLIN, 0};
        // With a cancel flag one sleep lasts at most 20 ms: 500 ms left gives 20, 7 ms left gives
        // 7.
        int slice = cancel ? std::min<int>(static_cast<int>(left), kCancelCheckMs) : static_cast<int>(left);
        int ready = ::poll(&waiting, 1, slice);
        if (ready < 0 && errno != EINTR)
            return {std::nullopt, SystemError("cannot wait for the time server")};
        // A time-out or an interrupting signal goes back to the top, where the flag and the
        // deadline are checked again.
        if (ready <= 0) continue;
        ssize_t got = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return {std::nullopt, SystemError("no reply from the time server")};
        }
        if (auto time = ReadServerReply(std::span(buffer.data(), static_cast<size_t>(got))))
            return {time, {}};
    }
}

}  // namespace engine::net
