/*
 * Wraps a map of variables in a lookup function, so code that takes a lookup can run without the
 * real process environment.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/Environment.h"

namespace testing_support {

// An environment holding only the given variables.
inline engine::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto it = variables.find(std::string(name));
        // An absent name gives nullopt, while a variable set to "" gives an empty text.
        if (it == variables.end())
            return std::nullopt;
        return it->second;
    };
}

}  // namespace testing_support
