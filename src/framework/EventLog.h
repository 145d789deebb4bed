#pragma once

#include <filesystem>
#include <ostream>

namespace Vantrel {

// Prints the analytics events stored in the data folder, oldest first and
// newest last, one line each: UTC time, name, parameters as JSON. With
// `summary`, a count per event name instead, and for "level_finish" per
// "result". A row whose time is not a number from 1970 to 9999 shows
// "(invalid time)" in its place. Returns the process exit code: 0, also for a
// folder where nothing has been recorded yet; 1 when the events file cannot be
// read; 2 when `dataDir` is not a folder or its events file is empty or not
// ours. Errors go to `err`.
int PrintEvents(const std::filesystem::path& dataDir, bool summary, std::ostream& out,
                std::ostream& err);

}  // namespace Vantrel
