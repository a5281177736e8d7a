/*
 * Runs a small UDP time server for tests. The constructor binds two loopback sockets, learns the
 * first one's port and starts a thread, on which Serve polls, records each request and sends
 * whatever the script returns. The last request is shared under a mutex, while the stop flag and
 * the count are atomic.
 */
#include "support/SntpResponder.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test {
namespace {
int BoundLoopbackSocket() {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed address, so the system picks a free one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the SNTP responder cannot bind");
    return fd;
}

void PutBigEndian(Bytes& bytes, size_t at, uint32_t value) {
    // Most significant byte first: the shifts are 24, 16, 8 and 0, so 0x01020304 is stored as 01
    // 02 03 04.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
}  // namespace

SntpResponder::SntpResponder(Script script) : script_(std::move(script)) {
    socket_ = BoundLoopbackSocket();
    elsewhere_ = BoundLoopbackSocket();
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

SntpResponder::SntpResponder(uint32_t seconds, uint32_t fraction)
    : SntpResponder(
          [seconds, fraction](const Bytes&) { return std::vector<Datagram>{{Reply(seconds, fraction)}}; }) {}

SntpResponder::~SntpResponder() {
    stop_.store(true);
    // Joined before the sockets close, because Serve may still be using them.
    thread_.join();
    ::close(socket_);
    ::close(elsewhere_);
}

Bytes SntpResponder::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

Bytes SntpResponder::Reply(uint32_t seconds, uint32_t fraction, uint8_t mode, uint8_t stratum) {
    Bytes reply(48, 0);
    // Version 4 sits above the three mode bits, so the default mode 4 gives 0x24.
    reply[0] = static_cast<uint8_t>((4 << 3) | mode);
    reply[1] = stratum;
    PutBigEndian(reply, 40, seconds);
    PutBigEndian(reply, 44, fraction);
    return reply;
}

void SntpResponder::Serve() {
    Bytes buffer(1024);
    while (!stop_.load()) {
        pollfd waiting{socket_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ even when no request comes.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        sockaddr_storage client{};
        socklen_t length = sizeof client;
        ssize_t got = ::recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                 reinterpret_cast<sockaddr*>(&client), &length);
        if (got < 0) continue;
        Bytes request(buffer.begin(), buffer.begin() + got);
        {
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        // Raised after the request is stored, so a caller who sees the new count reads that
        // request or a later one.
        ++requests_;
        for (const Datagram& datagram : script_(request))
            ::sendto(datagram.fromElsewhere ? elsewhere_ : socket_, datagram.bytes.data(),
                     datagram.bytes.size(), 0, reinterpret_cast<sockaddr*>(&client), length);
    }
}

}  // namespace test
