/*
 * Turns host text into an IPv4 address and runs a blocking TCP client connection over it. Connect
 * puts the socket in non-blocking mode just long enough to bound the attempt with PollFor, then
 * records both ends; Send and Receive work on the blocking socket that results. The receive
 * time-out limits connecting as well, so it has to be set before Connect to count there. Failures
 * leave through Throw as an Exception carrying a code and a cause.
 */
#include "rare/net.h"

#include "rare/Exception.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace rare {

namespace {

// Only a flag: the address and socket code below does not consult it.
std::atomic<bool> started{false};

[[noreturn]] void Throw(int code, int line, const char *cause)
{
    Exception e(code, __FILE__, line);
    e.text = String(cause);
    throw e;
}

// A macro so that __LINE__ is the line of the failing check and not one inside Throw.
#define NET_THROW(code, cause) Throw((code), __LINE__, (cause))

// A host under the reserved top-level domain "invalid" (RFC 6761): it must
// never resolve, so the resolver (and the network) is not asked.
bool IsReservedInvalidName(std::string name)
{
    // Trailing dots are dropped and ASCII letters lowered, so "Host.INVALID." is compared as
    // "host.invalid". A name such as "myinvalid" does not match, for the suffix includes its dot.
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    for (char &c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    constexpr std::string_view suffix = ".invalid";
    return name == "invalid" ||
           (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
}

std::uint32_t Resolve(const String &hostText)
{
    const std::string name = hostText.ToTextUtf8();
    in_addr numeric{};
    if (inet_pton(AF_INET, name.c_str(), &numeric) == 1 && numeric.s_addr != INADDR_ANY &&
        numeric.s_addr != INADDR_NONE)
        return numeric.s_addr;
    if (name.empty() || IsReservedInvalidName(name))
        NET_THROW(NetHostNotFound, "host name does not resolve");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *answer = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0 || answer == nullptr)
        NET_THROW(NetHostNotFound, "host name does not resolve");
    // Copied out before freeaddrinfo releases the list it lives in.
    const std::uint32_t ip =
        reinterpret_cast<const sockaddr_in *>(answer->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(answer);
    return ip;
}

String DottedText(std::uint32_t address)
{
    const auto *octet = reinterpret_cast<const unsigned char *>(&address);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", octet[0], octet[1], octet[2], octet[3]);
    return String(text);
}

using Clock = std::chrono::steady_clock;

// poll() for `events` on one descriptor; timeoutMs < 0 waits without limit.
// A signal does not shorten or stretch the wait.  Answers poll's result
// (> 0 ready, 0 timed out, < 0 failed).
int PollFor(int fd, short events, int timeoutMs)
{
    // Fixed once, before the loop: when a signal interrupts a 100 ms wait after 30 ms, the next
    // poll gets the 70 ms that are left.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            // Rounded up, so that a remainder of 0.4 ms waits 1 ms and does not turn into a run of
            // polls with no wait.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        // poll may wake a little before the deadline; only the deadline ends the wait.
        if (ready == 0 && wait > 0)
            continue;
        return ready;
    }
}

bool SetBlocking(int fd, bool blocking)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    // The other status flags are read first and kept; only O_NONBLOCK changes.
    return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

} // namespace

bool SocketsStartup()
{
    started.store(true);
    return true;
}

void SocketsCleanup()
{
    started.store(false);
}

bool SocketsStarted()
{
    return started.load();
}

NetAddress::NetAddress(const String &hostText)
    : host(hostText)
    , ip(Resolve(hostText))
{}

// The dotted text parses back to the same number, so an ordinary address needs no lookup here.
NetAddress::NetAddress(std::uint32_t address)
    : NetAddress(DottedText(address))
{}

NetSocket::~NetSocket()
{
    Close();
}

// The receive time-out is kept, so it also holds for the next Connect on this object.
void NetSocket::Close()
{
    if (!handle_)
        return;
    handle_.Reset();
    localAddress_.reset();
    remoteAddress_.reset();
    localPort_ = remotePort_ = 0;
}

// Connects without blocking and waits for the outcome, so that a time-out
// can bound it and a signal cannot leave it half done.
void NetSocket::ConnectWithin(const void *address, unsigned size, int timeoutMs)
{
    if (!SetBlocking(handle_.Get(), false))
        NET_THROW(NetConnectFailed, "cannot connect");
    if (::connect(handle_.Get(), static_cast<const sockaddr *>(address), size) != 0) {
        // In both cases the attempt goes on in the background, so it is waited for and not started
        // again.
        if (errno != EINPROGRESS && errno != EINTR)
            NET_THROW(NetConnectFailed, "connection refused or unreachable");
        const int ready = PollFor(handle_.Get(), POLLOUT, timeoutMs);
        if (ready == 0)
            NET_THROW(NetConnectFailed, "connecting timed out");
        // A socket becomes writable when the attempt ends, whether it succeeded or failed;
        // SO_ERROR tells which.
        int error = 0;
        socklen_t length = sizeof error;
        if (ready < 0 || getsockopt(handle_.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0)
            NET_THROW(NetConnectFailed, "connection refused or unreachable");
    }
    // Send and Receive count on a blocking socket; without this they would fail with EAGAIN
    // whenever they had to wait.
    if (!SetBlocking(handle_.Get(), true))
        NET_THROW(NetConnectFailed, "cannot connect");
}

std::uint16_t NetSocket::Connect(const NetAddress &address, std::uint16_t port)
{
    Close();
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = address.ip;
    remote.sin_port = htons(port);
    handle_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!handle_)
        NET_THROW(NetConnectFailed, "no socket");
    try {
        // A time-out of 0 means no limit to this class but an immediate end to PollFor, hence the
        // change to -1.
        ConnectWithin(&remote, sizeof remote, receiveTimeout_ > 0 ? receiveTimeout_ : -1);
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (getsockname(handle_.Get(), reinterpret_cast<sockaddr *>(&local), &length) != 0)
            NET_THROW(NetConnectFailed, "local address not available");
        sockaddr_in peer{};
        // Set again because getsockname has written the size of its own answer here.
        length = sizeof peer;
        if (getpeername(handle_.Get(), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
            NET_THROW(NetConnectFailed, "peer address not available");
        localAddress_ = std::make_unique<NetAddress>(local.sin_addr.s_addr);
        remoteAddress_ = std::make_unique<NetAddress>(peer.sin_addr.s_addr);
        localPort_ = ntohs(local.sin_port);
        remotePort_ = ntohs(peer.sin_port);
    } catch (...) {
        // Also drops a local address already stored when making the remote one fails, so a failed
        // Connect leaves the object closed.
        Close();
        throw;
    }
    return remotePort_;
}

int NetSocket::Send(const void *bytes, int length)
{
    if (!handle_ || length < 0)
        NET_THROW(NetSendFailed, "sending failed");
    for (;;) {
        // MSG_NOSIGNAL: a peer that has gone away is a failed send, not a
        // SIGPIPE that ends the process.
        const ssize_t sent =
            ::send(handle_.Get(), bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
        // A short count is passed on as it is; the caller has to send the rest.
        if (sent >= 0)
            return static_cast<int>(sent);
        // EINTR means that nothing was sent yet, so repeating the call cannot send bytes twice.
        if (errno != EINTR)
            NET_THROW(NetSendFailed, "sending failed");
    }
}

int NetSocket::Receive(void *buffer, int size)
{
    if (!handle_ || size < 0)
        NET_THROW(NetReceiveFailed, "receiving failed");
    // A failed poll is reported with the same code as a time-out. A connection closed by the peer
    // counts as readable, so it gets through to recv, which answers 0.
    if (receiveTimeout_ != 0 && PollFor(handle_.Get(), POLLIN, receiveTimeout_) <= 0)
        NET_THROW(NetTimedOut, "no data within the receive time-out");
    for (;;) {
        const ssize_t received = ::recv(handle_.Get(), buffer, static_cast<std::size_t>(size), 0);
        if (received >= 0)
            return static_cast<int>(received);
        if (errno != EINTR)
            NET_THROW(NetReceiveFailed, "receiving failed");
    }
}

} // namespace rare
