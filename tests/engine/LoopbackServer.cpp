/*
 * Runs one background thread that accepts clients one after another and plays the chosen behaviour
 * to each. The constructor binds and listens before that thread starts, so a test can connect as
 * soon as it holds the object. Waits for input are short polls, which is how the thread notices
 * stop_ without being woken. The test thread shares the connection count, which is atomic, and the
 * last request, which mutex_ guards.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace lmxtest {

namespace {

constexpr int PollStepMs = 10;

// The zeroed address asks for port 0, so the kernel picks a free port and getsockname reads it
// back. The caller owns the returned descriptor.
int BoundLoopbackSocket(std::uint16_t &port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("cannot bind to 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// poll reports hang-ups and errors unasked, so a closed connection counts as readable too; callers
// tell data from the end by the result of recv.
bool Readable(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

} // namespace

LoopbackServer::LoopbackServer(Behaviour behaviour, std::string answer)
    : behaviour_(behaviour)
    , answer_(std::move(answer))
{
    listener_ = BoundLoopbackSocket(port_);
    if (listen(listener_, 8) != 0) {
        // The destructor does not run when a constructor throws, so the listener is closed here.
        close(listener_);
        throw std::runtime_error("cannot listen");
    }
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer()
{
    stop_.store(true);
    // The thread polls and accepts on listener_, so it must have ended before the descriptor is
    // closed.
    thread_.join();
    close(listener_);
}

std::string LoopbackServer::Address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::LastRequest() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
}

std::uint16_t LoopbackServer::UnusedPort()
{
    std::uint16_t port = 0;
    close(BoundLoopbackSocket(port));
    return port;
}

void LoopbackServer::Run()
{
    while (!stop_.load()) {
        if (!Readable(listener_, PollStepMs))
            continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        connections_.fetch_add(1);
        Serve(client);
        close(client);
    }
}

void LoopbackServer::Serve(int client)
{
    char piece[4096];
    if (behaviour_ == Behaviour::CloseAtOnce) {
        // Read what the client sends until it closes: closing on unread data
        // would reset the connection instead of ending it.
        shutdown(client, SHUT_WR);
        while (!stop_.load() &&
               !(Readable(client, PollStepMs) && recv(client, piece, sizeof piece, 0) <= 0)) {
        }
        return;
    }
    // The request has no body: it ends with the empty line after its head.
    std::string request;
    while (!stop_.load() && request.find("\r\n\r\n") == std::string::npos) {
        if (!Readable(client, PollStepMs))
            continue;
        const ssize_t n = recv(client, piece, sizeof piece, 0);
        // A client that closes early leaves a partial head, which is still recorded below.
        if (n <= 0)
            break;
        request.append(piece, static_cast<std::size_t>(n));
    }
    {
        // Stored before the behaviour is played, so a client that has received part of the answer
        // finds its request in LastRequest.
        std::lock_guard<std::mutex> lock(mutex_);
        lastRequest_ = request;
    }
    switch (behaviour_) {
    case Behaviour::Answer:
        send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        break;
    case Behaviour::Silent:
        while (!stop_.load() && !(Readable(client, PollStepMs) && recv(client, piece, 1, 0) <= 0)) {
        }
        break;
    case Behaviour::Endless: {
        const std::vector<char> filler(8192, 'x');
        while (!stop_.load()) {
            // A client that stops reading fills the buffers; a blocking send would then never get
            // back to the check of stop_. MSG_NOSIGNAL turns a vanished client into an error
            // instead of SIGPIPE.
            if (send(client, filler.data(), filler.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                break; // the client has gone
            pollfd entry{client, POLLOUT, 0};
            poll(&entry, 1, PollStepMs);
        }
        break;
    }
    case Behaviour::Reset: {
        // Lingering switched on with zero seconds makes the close in Run send a reset instead of
        // an orderly end.
        const linger abort{1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        break;
    }
    case Behaviour::CloseAtOnce:
        break;
    }
}

} // namespace lmxtest
