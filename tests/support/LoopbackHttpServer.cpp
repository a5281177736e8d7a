/*
 * Wraps a cpp-httplib server so that it is reachable once constructed and stops cleanly even while
 * handlers wait at a gate. Routes are registered before the port is bound, and a separate thread
 * then runs the accept loop until the destructor stops it.
 */
#include "support/LoopbackHttpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test {

void Gate::Open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

bool Gate::Wait(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    // The predicate lets a caller through at once when the gate opened earlier, and ignores
    // spurious wake-ups. The gate has no way to close again.
    return opened_.wait_for(lock, bound, [this] { return open_; });
}

LoopbackHttpServer::LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes, int threads) {
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // One request a connection: no handler thread sits on an idle kept-alive connection.
    server_.set_keep_alive_max_count(1);
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback HTTP server cannot bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs would be lost.
    while (!server_.is_running()) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: a handler still waiting at the gate would hold up the join until its own
    // bound ran out.
    gate.Open();
    server_.stop();
    thread_.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int UnusedLoopbackPort(bool udp) {
    int fd = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    // The zeroed port asks the system for a free one, which must be read before the socket is
    // closed.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace test
