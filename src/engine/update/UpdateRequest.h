// The request to the maker's update service: the server setting, the HTTP
// request text, and the exchange that collects the whole answer.
#pragma once

#include "rare/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lmx {

// The service's port when the server text names none.
constexpr std::uint16_t UpdateServicePort = 80;
// A service that sends nothing for this long has failed the check.
constexpr int UpdateReceiveTimeoutMs = 20000;
// The answer is read in pieces of at most this many bytes ...
constexpr int UpdateReceivePieceBytes = 2048;
// ... and may not grow beyond this: an answer is a few hundred bytes, and an
// endless one must not use up the memory.
constexpr std::size_t UpdateResponseLimitBytes = 64 * 1024;

// The update server for this run: the text after "srv=" of the last argument
// (from the second on) that begins with "srv=", else `defaultServer`.  That
// argument is made empty so that the path handling skips it; at most one is
// taken.  `arguments[0]` is the program path and is never looked at.
rare::String ParseServerArgument(std::vector<rare::String> &arguments,
                                 const rare::String &defaultServer);

// Splits "HOST" or "HOST:PORT" (port 1-65535, decimal).  Plain HOST gives
// port 80.  False when a port is named but is not a valid one.
bool SplitUpdateServer(const rare::String &server, rare::String &host, std::uint16_t &port);

// The query that identifies the product: the hex product code "4c4d58"
// followed by the first character of `languageText` (percent-encoded unless
// it is a letter or digit; nothing when the text is empty), e.g. "4c4d58E".
// The service reads it in that order.
std::string UpdateQuery(const rare::String &languageText);

// The whole request, byte for byte: a POST of the update script with the
// query, without a body, naming `server` (as given, port included) as Host.
std::string BuildUpdateRequest(const rare::String &server, const rare::String &languageText);

// Connects to `server`, sends the request (the language from resource string
// 2209) and collects the answer until the service closes the connection.
// False, with a warning, when resolving, connecting, sending or receiving
// fails, when no data comes for `receiveTimeoutMs` (also the limit for
// connecting), or when the answer passes UpdateResponseLimitBytes; the
// response is then empty.  Blocks the calling thread.
bool RequestUpdateInfo(const rare::String &server, rare::String &response,
                       int receiveTimeoutMs = UpdateReceiveTimeoutMs);

} // namespace lmx
