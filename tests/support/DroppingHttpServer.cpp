/*
 * Runs a small HTTP server on raw sockets to show a client a connection that dies after its
 * request was taken. One thread accepts connections and gives each its own worker, which loops
 * over requests until it meets a POST or the peer goes away. The mutex guards the list of open
 * sockets and the POST counts; the GET count and the stop flag are atomic. Shutdown relies on
 * waking blocked socket calls, then joining the acceptor before the workers.
 */
#include "support/DroppingHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace test {
namespace {

// The value of a header in a request head, names compared without case; empty when absent.
std::string Header(const std::string& head, const std::string& name) {
    // Starting at the first line break skips the request line; `line` is the position of the break
    // before the header being looked at.
    size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        // The last header has no break after it, because the head was cut at the blank line. `end`
        // is then npos, substr stops at the end of the text, and the loop finishes.
        const size_t end = head.find("\r\n", line + 2);
        const std::string text = head.substr(line + 2, end - line - 2);
        const size_t colon = text.find(':');
        // Equal lengths are required first, which keeps the comparison below within both strings.
        if (colon != std::string::npos && colon == name.size()) {
            bool same = true;
            for (size_t i = 0; i < colon; ++i)
                same = same && std::tolower(static_cast<unsigned char>(text[i])) ==
                                   std::tolower(static_cast<unsigned char>(name[i]));
            if (same) {
                size_t from = colon + 1;
                while (from < text.size() && text[from] == ' ') ++from;
                return text.substr(from);
            }
        }
        line = end;
    }
    return {};
}

}  // namespace

DroppingHttpServer::DroppingHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the system picks a free one and getsockname reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the dropping server cannot listen");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
        for (;;) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // A connection accepted while stopping has no worker to close it, so it is closed
            // here.
            if (connection < 0 || stopping_) {
                if (connection >= 0) ::close(connection);
                return;
            }
            // The socket is listed before its worker exists. A worker that ends at once waits for
            // this lock in Close, so it cannot remove the entry before it is added.
            std::lock_guard lock(mutex_);
            open_.push_back(connection);
            workers_.emplace_back([this, connection] { Serve(connection); });
        }
    });
}

DroppingHttpServer::~DroppingHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Once the acceptor has ended, workers_ no longer grows and can be walked without the lock.
    acceptor_.join();
    {
        // Shutting the sockets down wakes workers blocked in recv. The lock must be released
        // before the joins, because those workers take it in Close.
        std::lock_guard lock(mutex_);
        for (int connection : open_) ::shutdown(connection, SHUT_RDWR);
    }
    for (std::thread& worker : workers_) worker.join();
}

std::string DroppingHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::map<std::string, int> DroppingHttpServer::Posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

void DroppingHttpServer::Close(int connection) {
    // Unlisting and closing share one lock, so the destructor cannot shut down a descriptor number
    // that was already closed and reused.
    std::lock_guard lock(mutex_);
    std::erase(open_, connection);
    ::shutdown(connection, SHUT_RDWR);
    ::close(connection);
}

void DroppingHttpServer::Serve(int connection) {
    // Kept across requests: bytes read beyond one request are the start of the next.
    std::string buffer;
    char chunk[4096];
    for (;;) {
        size_t headEnd = buffer.find("\r\n\r\n");
        while (headEnd == std::string::npos) {
            const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
            if (n <= 0) {
                Close(connection);
                return;
            }
            buffer.append(chunk, static_cast<size_t>(n));
            headEnd = buffer.find("\r\n\r\n");
        }
        const std::string head = buffer.substr(0, headEnd);
        // A missing Content-Length gives an empty string, which strtoul reads as 0. With a
        // 100-byte head and a length of 5, the loop below waits for 109 bytes, 4 of them the
        // blank-line separator.
        const size_t bodyLength = std::strtoul(Header(head, "Content-Length").c_str(), nullptr, 10);
        while (buffer.size() < headEnd + 4 + bodyLength) {
            const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        const size_t space = head.find(' ');
        const std::string method = head.substr(0, space);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the length is 6 - 3 - 1 = 2 and the
        // path is "/a".
        const std::string path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
        buffer.erase(0, std::min(buffer.size(), headEnd + 4 + bodyLength));
        if (method == "POST") {
            {
                // Counted before the connection drops, so a client that has seen the drop finds
                // its POST in Posts().
                std::lock_guard lock(mutex_);
                ++posts_[path];
            }
            Close(connection);
            return;
        }
        ++gets_;
        static constexpr char kReply[] =
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
        // The size leaves out the terminating zero, and MSG_NOSIGNAL turns a vanished peer into an
        // error result instead of a SIGPIPE that would end the process.
        if (::send(connection, kReply, sizeof kReply - 1, MSG_NOSIGNAL) < 0) {
            Close(connection);
            return;
        }
    }
}

}  // namespace test
