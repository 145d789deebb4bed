/*
 * Wraps getenv in a lookup that copies the value out and keeps unset distinct from empty.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace engine {

EnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
}

}  // namespace engine
