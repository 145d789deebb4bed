#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"

namespace engine {

// Parses one content file. Text that is not JSON is one error at its line and column,
// and gives nothing. A name given twice in one object is an error at its path (JSON
// would silently keep the last); the value is still returned, so that reading can go
// on and find the file's other errors.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file,
                                               ContentErrors& errors);

}  // namespace engine
