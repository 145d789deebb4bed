/*
 * Decides whether a text is an acceptable web address by working from left to right: characters,
 * scheme, then host and port. The pieces are views into the caller's text, so nothing is copied,
 * and the first check that fails ends the work through Fail, which stores the phrase and returns
 * false. What follows the host and port is covered by the character check alone.
 */
#include "engine/platform/WebAddress.h"

#include <cctype>

namespace engine {

namespace {

bool Fail(std::string* problem, const char* why) {
    if (problem)
        *problem = why;
    return false;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

}  // namespace

bool IsWebAddress(std::string_view url, std::string* problem) {
    if (url.empty())
        return Fail(problem, "it is empty");
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return Fail(problem, "it contains a space or a control character");
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return Fail(problem, "it does not start with http:// or https://");

    // Ends at the first slash, question mark or hash, or at the end of the text: "host:80?q" gives
    // "host:80".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return Fail(problem, "it carries a user name before the host");
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {  // IPv6 literal
        size_t close = host.find(']');
        // A bracket closing at index 1 means "[]", an empty literal.
        if (close == std::string_view::npos || close == 1)
            return Fail(problem, "its host is not valid");
        for (char c : host.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return Fail(problem, "its host is not valid");
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return Fail(problem, "its host is not valid");
        host = host.substr(0, close + 1);
        // From here on authority holds just the port part with its colon, or nothing; both
        // branches leave it so for the check below.
        authority = after;
    } else {
        size_t colon = host.find(':');
        authority = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
        host = host.substr(0, colon);
        if (host.empty())
            return Fail(problem, "it has no host");
        for (char c : host)
            if (!IsHostChar(c))
                return Fail(problem, "its host is not valid");
        // A single trailing dot passes, as in a fully qualified name.
        if (host.front() == '.' || host.front() == '-' || host.back() == '-' ||
            host.find("..") != std::string_view::npos)
            return Fail(problem, "its host is not valid");
    }
    if (!authority.empty()) {  // ":port"
        std::string_view port = authority.substr(1);
        if (port.empty() || port.size() > 5)
            return Fail(problem, "its port is not a number");
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return Fail(problem, "its port is not a number");
    }
    return true;
}

}  // namespace engine
