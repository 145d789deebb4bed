#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/platform/Environment.h"

namespace engine {

// The data folder cannot be found or made; the message says which and how to fix it.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the game keeps what it writes (preferences store, analytics events).
class DataFolder {
public:
    // File name of the preferences store inside the data folder.
    static constexpr const char* PREFERENCES_FILE = "prefs.db";

    // The folder to use, without touching the disk: the explicit one (--data-dir)
    // when given, else $XDG_DATA_HOME/bowsiege, else $HOME/.local/share/bowsiege.
    // A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask.
    // Throws DataFolderError when there is no explicit folder and neither variable helps.
    static std::filesystem::path Resolve(const std::string& explicitFolder,
                                         const EnvironmentLookup& env = ProcessEnvironment());
    // Resolve, then create the folder (and its parents) when missing. Throws
    // DataFolderError naming the folder when it cannot be created or is not a folder.
    static std::filesystem::path Prepare(const std::string& explicitFolder,
                                         const EnvironmentLookup& env = ProcessEnvironment());
};

}  // namespace engine
