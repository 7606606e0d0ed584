/*
 * Tests the request side of the update check, from choosing the server to collecting the raw
 * answer. The UpdateServer tests need no network: they cover the srv= argument, the split into
 * host and port, the query and the exact request text. The UpdateRequest tests send that request
 * to a local server whose behaviour is chosen per test, and look at the result, the response and
 * the warnings on stderr. The language comes from a string resource, so the fixture has to install
 * it before a request is made.
 */
#include "src/engine/update/UpdateRequest.h"
#include "src/engine/update/UpdateResponse.h"

#include "Elapsed.h"
#include "LoopbackServer.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using lmxtest::Clock;
using lmxtest::ElapsedMs;
using lmxtest::LoopbackServer;
using rare::String;

namespace {

String Utf8(const std::string &text)
{
    return String(std::string_view(text), rare::CodePage::Utf8);
}

class UpdateRequest : public testing::Test
{
protected:
    void SetUp() override { rare::SetResourceStrings({{lmx::StrUpdateLanguage, u"English"}}); }
    void TearDown() override { rare::SetResourceStrings({}); }

    // Runs one request against `server` and answers its result; warnings go
    // to `warnings`.
    bool Request(const String &server, String &response, int timeoutMs = 2000)
    {
        // The capture encloses just the one call, so `warnings` holds the messages of the latest
        // request and nothing older.
        testing::internal::CaptureStderr();
        const bool ok = lmx::RequestUpdateInfo(server, response, timeoutMs);
        warnings = testing::internal::GetCapturedStderr();
        return ok;
    }

    std::string warnings;
};

} // namespace

TEST(UpdateServer, LastServerArgumentWinsAndIsTakenOut)
{
    // Index 0 is the program name and is skipped even though it looks like a server argument. Of
    // the two real ones the last wins and only that one is blanked, so "srv=first" stays in the
    // list.
    std::vector<String> arguments = {u"srv=program.path", u"srv=first", u"/a", u"srv=second:81",
                                     u"/b"};
    EXPECT_EQ(lmx::ParseServerArgument(arguments, u"default.invalid"), String(u"second:81"));
    const std::vector<String> left = {u"srv=program.path", u"srv=first", u"/a", u"", u"/b"};
    EXPECT_EQ(arguments, left);

    // The prefix is matched with its case, so "SRV=" is left alone as an ordinary argument and the
    // default server is used.
    std::vector<String> none = {u"lorrimax", u"/a", u"SRV=upper"};
    EXPECT_EQ(lmx::ParseServerArgument(none, u"default.invalid"), String(u"default.invalid"));
    EXPECT_EQ(none[2], String(u"SRV=upper"));
}

TEST(UpdateServer, HostAndPort)
{
    struct Case
    {
        const char16_t *server;
        bool valid;
        const char16_t *host;
        std::uint16_t port;
    };
    // Port 80 is taken when there is no colon. A given port must be decimal and lie between 1 and
    // 65535; 65536 would no longer fit the 16-bit result, and "8o" ends in a letter.
    const Case cases[] = {
        {u"updates.lorrimax.invalid", true, u"updates.lorrimax.invalid", 80},
        {u"127.0.0.1:8080", true, u"127.0.0.1", 8080},
        {u"host:65535", true, u"host", 65535},
        {u"host:1", true, u"host", 1},
        {u"host:0", false, u"", 0},
        {u"host:65536", false, u"", 0},
        {u"host:", false, u"", 0},
        {u"host:8o", false, u"", 0},
        {u"host:-1", false, u"", 0},
    };
    for (const Case &c : cases) {
        String host;
        std::uint16_t port = 0;
        ASSERT_EQ(lmx::SplitUpdateServer(c.server, host, port), c.valid) << String(c.server);
        // Host and port are compared for valid servers only; nothing is asked of them after a
        // refusal.
        if (c.valid) {
            EXPECT_EQ(host, String(c.host)) << String(c.server);
            EXPECT_EQ(port, c.port) << String(c.server);
        }
    }
}

TEST(UpdateServer, QueryHoldsProductCodeThenLanguage)
{
    // Only the first character of the language name is sent: "English" gives E, and three question
    // marks give a single %3F.
    EXPECT_EQ(lmx::UpdateQuery(u"English"), "4c4d58E");
    EXPECT_EQ(lmx::UpdateQuery(u""), "4c4d58");
    EXPECT_EQ(lmx::UpdateQuery(u"???"), "4c4d58%3F");
    EXPECT_EQ(lmx::UpdateQuery(u"\u00fcber"), "4c4d58%C3%BC");
    // This character takes two UTF-16 units. Both must be taken together to get its four UTF-8
    // bytes; the first unit alone is not a character.
    EXPECT_EQ(lmx::UpdateQuery(u"\U0001F600"), "4c4d58%F0%9F%98%80");
}

TEST(UpdateServer, RequestTextByteForByte)
{
    // The query travels in the request line, so the body is empty and its length 0. The Host line
    // keeps the port, and the empty line at the end closes the headers.
    EXPECT_EQ(lmx::BuildUpdateRequest(u"127.0.0.1:8080", u"Deutsch"),
              "POST /cgi-bin/updates.cgi?4c4d58D HTTP/1.0\r\n"
              "Accept: text/plain, text/html, */*\r\n"
              "Accept-Language: en\r\n"
              "Accept-Charset: ISO-8859-1,*\r\n"
              "User-Agent: Lorrimax Update Checker\r\n"
              "Host: 127.0.0.1:8080\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: 0\r\n"
              "Connection: Keep-Alive\r\n"
              "Keep-Alive: 300\r\n"
              "Cache-Control: no-cache\r\n"
              "\r\n");
}

TEST_F(UpdateRequest, CollectsTheWholeAnswer)
{
    // Longer than one piece, with a two-byte character across the boundary
    // of the first piece.
    std::string answer = "HTTP/1.0 404 Not Found\r\n\r\nNo update\r\n";
    // Fills the answer up to one byte less than a piece. The byte C3 is then the last of the first
    // piece and A9 the first of the next, so converting piece by piece would break the character.
    answer += std::string(lmx::UpdateReceivePieceBytes - 1 - answer.size(), 'x');
    answer += "\xC3\xA9 and more\n";
    LoopbackServer server(LoopbackServer::Behaviour::Answer, answer);
    String response;
    ASSERT_TRUE(Request(Utf8(server.Address()), response)) << warnings;
    EXPECT_EQ(response, Utf8(answer));
    EXPECT_EQ(server.LastRequest(), lmx::BuildUpdateRequest(Utf8(server.Address()), u"English"));
}

TEST_F(UpdateRequest, PeerThatClosesAtOnceGivesAnEmptyAnswer)
{
    LoopbackServer server(LoopbackServer::Behaviour::CloseAtOnce);
    // The old text has to be gone afterwards, or an earlier answer could be parsed as if it had
    // just arrived.
    String response = u"stale";
    // An orderly close without data counts as a complete, empty answer and not as an error. The
    // parser then reads it as no update.
    ASSERT_TRUE(Request(Utf8(server.Address()), response)) << warnings;
    EXPECT_TRUE(response.IsEmpty());
    lmx::UpdateInfo info;
    EXPECT_EQ(lmx::ParseUpdateResponse(response, info), lmx::NoUpdate);
}

TEST_F(UpdateRequest, PeerThatResetsFails)
{
    LoopbackServer server(LoopbackServer::Behaviour::Reset);
    String response;
    // Unlike an orderly close, a reset connection is an error, so the caller learns that the check
    // failed.
    EXPECT_FALSE(Request(Utf8(server.Address()), response));
    EXPECT_NE(warnings.find("(code 2)"), std::string::npos) << warnings;
}

TEST_F(UpdateRequest, SilentPeerFailsAfterTheTimeOut)
{
    LoopbackServer server(LoopbackServer::Behaviour::Silent);
    String response;
    const auto start = Clock::now();
    EXPECT_FALSE(Request(Utf8(server.Address()), response, 200));
    // The lower bound shows that the whole 200 ms were allowed, the wide upper one that the
    // request did not hang, with room for a slow machine.
    EXPECT_GE(ElapsedMs(start), 200);
    EXPECT_LT(ElapsedMs(start), 5000);
    EXPECT_NE(warnings.find("WARNING! update request to '127.0.0.1:"), std::string::npos)
        << warnings;
}

TEST_F(UpdateRequest, EndlessAnswerStopsAtTheLimit)
{
    LoopbackServer server(LoopbackServer::Behaviour::Endless);
    String response;
    EXPECT_FALSE(Request(Utf8(server.Address()), response));
    // What was received up to the limit is dropped, so a cut answer never reaches the caller as a
    // whole one.
    EXPECT_TRUE(response.IsEmpty());
    EXPECT_NE(warnings.find("longer than 65536 bytes"), std::string::npos) << warnings;
}

TEST_F(UpdateRequest, UnreachableServersFail)
{
    const std::string refused = "127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort());
    // The list mixes a port with no listener, a name that cannot resolve, with and without a port,
    // a port that is no number, and an empty server. Each must fail with a warning.
    for (const String &server :
         {Utf8(refused), String(u"updates.lorrimax.invalid:8080"),
          String(u"updates.lorrimax.invalid"), String(u"127.0.0.1:x"), String(u"")}) {
        String response;
        EXPECT_FALSE(Request(server, response)) << server;
        EXPECT_NE(warnings.find("WARNING!"), std::string::npos) << server;
        // Only the entries with the unresolvable name are held to this code; the others just need
        // some warning.
        if (server.StartsWith(u"updates.lorrimax.invalid")) {
            EXPECT_NE(warnings.find("(code 5)"), std::string::npos) << warnings;
        }
    }
}
