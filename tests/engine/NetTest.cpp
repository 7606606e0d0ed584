/*
 * Checks address parsing and the blocking socket of rare/net, with a LoopbackServer in the same
 * process as the peer. The socket tests go through a full exchange, waiting with and without a
 * time limit, a peer that closes early, and calls that fail. Failures arrive as exceptions, which
 * ThrownCode turns into codes that a test can compare.
 */
#include "rare/net.h"
#include "rare/Exception.h"

#include "Elapsed.h"
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using lmxtest::LoopbackServer;
using namespace std::chrono_literals;
using lmxtest::Clock;
using lmxtest::ElapsedMs;

namespace {

// Runs `action` and answers the code of the socket exception it throws
// (-100 when it throws none); checks that the exception names this layer.
int ThrownCode(const std::function<void()> &action)
{
    // Only rare::Exception is caught; an exception of another type escapes and fails the test.
    try {
        action();
    } catch (const rare::Exception &e) {
        EXPECT_EQ(e.file, rare::String(u"rare/net"));
        EXPECT_NE(e.text, rare::String(u"?"));
        return e.code;
    }
    return -100;
}

const rare::NetAddress Loopback(u"127.0.0.1");

} // namespace

TEST(NetAddress, DottedTextIsTakenAsItIs)
{
    // The number is held in network byte order, which is what htonl and inet_addr give.
    EXPECT_EQ(Loopback.ip, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(Loopback.host, rare::String(u"127.0.0.1"));
    // Not a local address, so only the numeric path can answer it offline.
    const rare::NetAddress other(u"10.1.2.3");
    EXPECT_EQ(other.ip, inet_addr("10.1.2.3"));
}

TEST(NetAddress, FromNumberBuildsTheDottedText)
{
    const rare::NetAddress address(inet_addr("192.168.0.17"));
    EXPECT_EQ(address.host, rare::String(u"192.168.0.17"));
    EXPECT_EQ(address.ip, inet_addr("192.168.0.17"));
}

TEST(NetAddress, ReservedInvalidNamesNeverResolve)
{
    // The names vary the case, add a trailing dot and use the bare label, and each must end in the
    // same code.
    for (const char16_t *name : {u"updates.lorrimax.invalid", u"X.INVALID.", u"invalid", u""}) {
        EXPECT_EQ(ThrownCode([&] { rare::NetAddress address{rare::String(name)}; }),
                  rare::NetHostNotFound)
            << rare::String(name);
    }
}

TEST(NetSocket, ExchangesWithAPeerUntilItCloses)
{
    LoopbackServer server(LoopbackServer::Behaviour::Answer, "hello there");
    rare::NetSocket socket;
    EXPECT_EQ(socket.LocalAddress(), nullptr);
    // Bounds the wait, so that a lost answer fails the test after five seconds instead of hanging
    // it.
    socket.SetReceiveTimeout(5000);
    EXPECT_EQ(socket.Connect(Loopback, server.Port()), server.Port());
    ASSERT_TRUE(socket.IsOpen());
    ASSERT_NE(socket.LocalAddress(), nullptr);
    EXPECT_EQ(socket.LocalAddress()->host, rare::String(u"127.0.0.1"));
    EXPECT_NE(socket.LocalPort(), 0);
    EXPECT_EQ(socket.RemoteAddress()->ip, Loopback.ip);

    // The empty line at the end is needed: the server does not answer before it has seen it.
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    EXPECT_EQ(socket.Send(request.data(), static_cast<int>(request.size())),
              static_cast<int>(request.size()));
    std::string answer;
    // Smaller than the answer on purpose: its 11 bytes need at least three calls, such as 4 + 4 +
    // 3, before the 0 that ends the loop.
    char piece[4];
    for (int n; (n = socket.Receive(piece, sizeof piece)) > 0;)
        answer.append(piece, static_cast<std::size_t>(n));
    EXPECT_EQ(answer, "hello there");
    EXPECT_EQ(socket.Receive(piece, sizeof piece), 0) << "closed stays closed";
    // The server stores the request before it answers, so it is complete by now.
    EXPECT_EQ(server.LastRequest(), request);

    socket.Close();
    // Closing twice must be harmless.
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.LocalAddress(), nullptr);
    EXPECT_EQ(socket.RemoteAddress(), nullptr);
}

TEST(NetSocket, SilentPeerTimesOut)
{
    LoopbackServer server(LoopbackServer::Behaviour::Silent);
    rare::NetSocket socket;
    socket.SetReceiveTimeout(150);
    socket.Connect(Loopback, server.Port());
    char piece[16];
    const auto start = Clock::now();
    EXPECT_EQ(ThrownCode([&] { socket.Receive(piece, sizeof piece); }), rare::NetTimedOut);
    // The lower bound shows that the call really waited; the upper one is wide to allow for a busy
    // machine.
    EXPECT_GE(ElapsedMs(start), 150);
    EXPECT_LT(ElapsedMs(start), 5000);
}

TEST(NetSocket, NoTimeOutWaitsForTheAnswer)
{
    LoopbackServer server(LoopbackServer::Behaviour::Answer, "late");
    rare::NetSocket socket;
    socket.Connect(Loopback, server.Port());
    // 0 is the default and means no limit.
    ASSERT_EQ(socket.ReceiveTimeout(), 0);
    // The server answers only after the empty line, so holding back the send delays the answer
    // too. Receive is already waiting on this thread meanwhile, so the socket is used by two
    // threads at once.
    std::thread sender([&socket] {
        std::this_thread::sleep_for(200ms);
        socket.Send("\r\n\r\n", 4);
    });
    char piece[16];
    const auto start = Clock::now();
    EXPECT_EQ(socket.Receive(piece, sizeof piece), 4);
    // Less than the 200 ms of the sleep, because the sender may have started sleeping before the
    // clock was read.
    EXPECT_GE(ElapsedMs(start), 150);
    sender.join();
}

TEST(NetSocket, PeerThatClosesAtOnceGivesZero)
{
    LoopbackServer server(LoopbackServer::Behaviour::CloseAtOnce);
    rare::NetSocket socket;
    socket.SetReceiveTimeout(5000);
    socket.Connect(Loopback, server.Port());
    char piece[16];
    // An orderly end is a result of 0, not an exception.
    EXPECT_EQ(socket.Receive(piece, sizeof piece), 0);
}

TEST(NetSocket, FailuresThrowTheirCodes)
{
    rare::NetSocket socket;
    const std::uint16_t refused = LoopbackServer::UnusedPort();
    EXPECT_EQ(ThrownCode([&] { socket.Connect(Loopback, refused); }), rare::NetConnectFailed);
    EXPECT_FALSE(socket.IsOpen());
    char piece[4];
    // The failed connect left the socket closed, so this send and the receive after it test calls
    // without a connection.
    EXPECT_EQ(ThrownCode([&] { socket.Send("x", 1); }), rare::NetSendFailed);
    EXPECT_EQ(ThrownCode([&] { socket.Receive(piece, sizeof piece); }), rare::NetReceiveFailed);
    // With a time limit set, a refused connection must still give NetConnectFailed and not a
    // time-out.
    socket.SetReceiveTimeout(100);
    EXPECT_EQ(ThrownCode([&] { socket.Connect(Loopback, refused); }), rare::NetConnectFailed);
}
