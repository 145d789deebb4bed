#pragma once

#include <filesystem>
#include <ostream>

namespace Vantrel {

// Prints the analytics events stored in the data folder, oldest first and
// newest last, one line each: UTC time, name, parameters as JSON. With
// `summary`, a count per event name instead, and for "level_finish" per
// "result". Returns the process exit code; errors go to `err`.
int PrintEvents(const std::filesystem::path& dataDir, bool summary, std::ostream& out,
                std::ostream& err);

}  // namespace Vantrel
