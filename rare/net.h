// Stream sockets: a resolved IPv4 address and a blocking TCP client socket
// with an optional receive time-out.  Used by the update checker alone.
//
// Unlike the rest of the foundation library, this layer reports every failure
// by throwing Exception, with one of these codes, and never retries:
//   0 no data within the receive time-out, or the wait failed (Receive)
//   1 sending failed (Send)
//   2 receiving failed (Receive)
//   3 connecting failed: no socket, refused or unreachable, or an end's
//     address not available (Connect)
//   5 the host name did not resolve (NetAddress)
// The exception's text names the cause; its file is "rare/net".
//
// A socket is used by one thread at a time.
#pragma once

#include "rare/String.h"
#include "rare/UniqueFd.h"

#include <cstdint>
#include <memory>

namespace rare {

enum NetErrorCode {
    NetTimedOut = 0,
    NetSendFailed = 1,
    NetReceiveFailed = 2,
    NetConnectFailed = 3,
    NetHostNotFound = 5,
};

// Starts and stops the socket library.  POSIX sockets need no start, so these
// only keep the flag; they are called by the update checker's start and stop
// on the user-interface thread.
bool SocketsStartup();
void SocketsCleanup();
bool SocketsStarted();

// An IPv4 address with the text it was made from.
class NetAddress
{
public:
    // Resolves `hostText`: a dotted numeric address (four decimal numbers)
    // is taken as it is, without a lookup; anything else goes to the
    // resolver, whose first IPv4 answer is taken.  Names under the reserved
    // "invalid" domain never resolve and never reach the resolver.  Throws
    // code 5 when the text does not resolve.
    explicit NetAddress(const String &hostText);
    // The dotted text of `address` (network byte order), resolved as above.
    explicit NetAddress(std::uint32_t address);

    String host;          // host name or dotted text
    std::uint32_t ip = 0; // network byte order: first octet in the lowest byte
};

class NetSocket
{
public:
    NetSocket() = default;
    NetSocket(const NetSocket &) = delete;
    NetSocket &operator=(const NetSocket &) = delete;
    ~NetSocket();

    // Connects to `port` (host byte order) of `address` and answers the
    // peer's port.  When a receive time-out is set, connecting waits at most
    // that long too (the platform's own limit is minutes).  Throws code 3.
    std::uint16_t Connect(const NetAddress &address, std::uint16_t port);
    // One send of the buffer; answers the number of bytes accepted, which
    // may be less than `length`.  Throws code 1.
    int Send(const void *bytes, int length);
    // Waits for data (at most the receive time-out when one is set; code 0
    // when none came), then receives at most `size` bytes.  Answers the
    // count, 0 once the peer has closed the connection.  Throws code 2.
    int Receive(void *buffer, int size);
    // Milliseconds; 0 (the default) waits without limit.
    void SetReceiveTimeout(int milliseconds) { receiveTimeout_ = milliseconds; }
    int ReceiveTimeout() const { return receiveTimeout_; }

    // This end and the peer; null while closed.
    const NetAddress *LocalAddress() const { return localAddress_.get(); }
    const NetAddress *RemoteAddress() const { return remoteAddress_.get(); }
    std::uint16_t LocalPort() const { return localPort_; }
    std::uint16_t RemotePort() const { return remotePort_; }
    bool IsOpen() const { return handle_.IsValid(); }

    // Closes an open socket and forgets both addresses; harmless when closed.
    void Close();

private:
    void ConnectWithin(const void *address, unsigned size, int timeoutMs);

    UniqueFd handle_;
    std::unique_ptr<NetAddress> localAddress_;
    std::uint16_t localPort_ = 0;
    std::unique_ptr<NetAddress> remoteAddress_;
    std::uint16_t remotePort_ = 0;
    int receiveTimeout_ = 0;
};

} // namespace rare
