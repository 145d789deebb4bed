#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when url is an http or https address with a host: "https://host[:port][/...]".
// Spaces and control characters are refused anywhere. When false and problem is
// given, it gets a short phrase saying what is wrong (never the address itself).
bool IsWebAddress(std::string_view url, std::string* problem = nullptr);

}  // namespace engine
