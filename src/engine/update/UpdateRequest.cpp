/*
 * Carries out one exchange with the update server, from choosing the server to the decoded answer.
 * ParseServerArgument picks the server text, which RequestUpdateInfo splits into host and port
 * before it connects, sends the built request and reads until the connection ends. Failures on the
 * way are logged and come back as false, with the response left empty.
 */
#include "src/engine/update/UpdateRequest.h"

#include "rare/Exception.h"
#include "rare/Report.h"
#include "rare/Resources.h"
#include "rare/net.h"
#include "src/engine/StringIds.h"

#include <cstdio>

namespace lmx {

namespace {

bool IsAsciiAlphanumeric(char c)
{
    // Explicit ranges keep the test independent of the locale and let bytes above 0x7F through to
    // be escaped.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The UTF-8 bytes of the first code point of `text`.
std::string FirstCharacter(const rare::String &text)
{
    if (text.IsEmpty())
        return {};
    const char16_t first = text.CharAt(0);
    // A high surrogate is taken together with the unit after it, because half a pair has no UTF-8
    // form of its own.
    const bool pair = first >= 0xD800 && first <= 0xDBFF && text.Length() > 1;
    return rare::Utf16ToUtf8(text.View().substr(0, pair ? 2 : 1));
}

// One Send may take only part of the request; false if a send takes nothing.
bool SendAll(rare::NetSocket &socket, const std::string &bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const int n = socket.Send(bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Receives until the peer closes.  False when the answer grows past the limit.
bool ReceiveAll(rare::NetSocket &socket, std::string &answer)
{
    char piece[UpdateReceivePieceBytes];
    for (int n; (n = socket.Receive(piece, sizeof piece)) > 0;) {
        // Tested before appending, so the answer never grows past the limit, while one of exactly
        // the limit still passes.
        if (answer.size() + static_cast<std::size_t>(n) > UpdateResponseLimitBytes)
            return false;
        answer.append(piece, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

rare::String ParseServerArgument(std::vector<rare::String> &arguments,
                                 const rare::String &defaultServer)
{
    // Runs from the last argument down to index 1; index 0 is never examined. With "srv=a" and
    // "srv=b" the later one wins and the earlier stays in the list.
    for (std::size_t i = arguments.size(); i-- > 1;) {
        if (arguments[i].StartsWith(u"srv=")) {
            rare::String server = arguments[i].Mid(4);
            // Emptied, not erased, so the other arguments keep their positions.
            arguments[i].Clear();
            return server;
        }
    }
    return defaultServer;
}

bool SplitUpdateServer(const rare::String &server, rare::String &host, std::uint16_t &port)
{
    // The last colon separates the port: "host:8080" gives "host" and 8080, while a text without a
    // colon is all host and gets the default port.
    const int colon = server.ReverseFind(u':');
    if (colon < 0) {
        host = server;
        port = UpdateServicePort;
        return true;
    }
    const rare::String digits = server.Mid(colon + 1);
    unsigned value = 0;
    for (const char16_t c : digits.View()) {
        // The limit is tested at every digit, so the value stops growing long before it could
        // overflow: the largest product is 65535 * 10 + 9. Signs and spaces are refused too.
        if (c < u'0' || c > u'9' || (value = value * 10 + (c - u'0')) > 65535)
            return false;
    }
    // Catches port 0 and also a text that ends in its colon, where the loop saw no digits.
    if (value == 0)
        return false;
    host = server.Left(colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

std::string UpdateQuery(const rare::String &languageText)
{
    std::string query = "4c4d58";
    // Goes through the bytes of one character, so a letter outside ASCII yields several escapes:
    // "é" becomes %C3%A9.
    for (const char c : FirstCharacter(languageText)) {
        if (IsAsciiAlphanumeric(c)) {
            query += c;
        } else {
            // Room for the percent sign, two hex digits and the terminator. The cast to unsigned
            // char matters: a negative char would widen to more digits and be cut off.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            query += escaped;
        }
    }
    return query;
}

std::string BuildUpdateRequest(const rare::String &server, const rare::String &languageText)
{
    // Everything the server is told travels in the query string and the headers; the body is
    // empty, hence the Content-Length of 0.
    std::string request = "POST /cgi-bin/updates.cgi?";
    request += UpdateQuery(languageText);
    request += " HTTP/1.0\r\nAccept: text/plain, text/html, */*\r\nAccept-Language: en\r\n"
               "Accept-Charset: ISO-8859-1,*\r\nUser-Agent: ";
    request += "Lorrimax";
    request += " Update Checker\r\nHost: ";
    // The server text goes in as given, with its port if it names one.
    request += server.ToTextUtf8();
    request += "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n"
               "Connection: Keep-Alive\r\nKeep-Alive: 300\r\nCache-Control: no-cache\r\n\r\n";
    return request;
}

bool RequestUpdateInfo(const rare::String &server, rare::String &response, int receiveTimeoutMs)
{
    // Emptied first, so no failing path leaves the caller an older answer.
    response.Clear();
    rare::String host;
    std::uint16_t port = 0;
    if (!SplitUpdateServer(server, host, port)) {
        LMX_WARNING("update server '%s' names no valid port", server.ToUtf8().c_str());
        return false;
    }
    std::string answer;
    // Address, connection and transfer errors raised as rare::Exception end here as a plain false,
    // so Check needs no handler for them.
    try {
        const rare::NetAddress address(host);
        rare::NetSocket socket;
        // Set before connecting, so it is in force for the first receive.
        socket.SetReceiveTimeout(receiveTimeoutMs);
        socket.Connect(address, port);
        const std::string request =
            BuildUpdateRequest(server, rare::LoadResString(StrUpdateLanguage));
        if (!SendAll(socket, request)) {
            LMX_WARNING("update request to '%s' not sent", server.ToUtf8().c_str());
            return false;
        }
        if (!ReceiveAll(socket, answer)) {
            LMX_WARNING("update answer from '%s' is longer than %zu bytes", server.ToUtf8().c_str(),
                        UpdateResponseLimitBytes);
            return false;
        }
    } catch (const rare::Exception &e) {
        LMX_WARNING("update request to '%s' failed: %s (code %d)", server.ToUtf8().c_str(),
                    e.text.ToUtf8().c_str(), e.code);
        return false;
    }
    // Converted once, whole: a piece boundary may fall inside a character.
    // The answer is a text: what is not UTF-8 in it reads as U+FFFD.
    response = rare::TextFromUtf8(answer);
    return true;
}

} // namespace lmx
