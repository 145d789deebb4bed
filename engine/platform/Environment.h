#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads one environment variable: empty when the variable is not set (a variable
// set to the empty text reads as an empty string). Code that reads the
// environment takes one of these so tests can hand it a table instead.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
EnvironmentLookup ProcessEnvironment();

}  // namespace engine
