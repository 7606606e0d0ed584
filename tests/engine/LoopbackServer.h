// A TCP service on 127.0.0.1 for the socket and update tests: it listens on a
// free port and answers each connection in one of a few ways on a thread of
// its own.  Nothing here reaches beyond the loopback interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace lmxtest {

class LoopbackServer
{
public:
    enum class Behaviour {
        Answer,      // read the request head, send the answer, close
        Silent,      // read the request, never answer, keep the connection open
        CloseAtOnce, // end the sending side at once (the client reads the end)
        Reset,       // read the request head, then reset the connection
        Endless,     // read the request head, then send without end
    };

    explicit LoopbackServer(Behaviour behaviour, std::string answer = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    std::uint16_t Port() const { return port_; }
    // "127.0.0.1:PORT", the update server argument that reaches it.
    std::string Address() const;
    int Connections() const { return connections_.load(); }
    // The bytes the last client sent before the service answered.
    std::string LastRequest() const;

    // A port on 127.0.0.1 where nothing listens (connecting is refused).
    static std::uint16_t UnusedPort();

private:
    void Run();
    void Serve(int client);

    Behaviour behaviour_;
    std::string answer_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread thread_;
};

} // namespace lmxtest
