/*
 * Picks the folder for written data from the command line or the environment, then makes sure it
 * exists and can be written to. Resolve only builds the path; Prepare checks the disk and turns
 * each failure into a DataFolderError.
 */
#include "engine/platform/DataFolder.h"

#include <unistd.h>

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* APP_FOLDER = "bowsiege";

std::string Quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}
}  // namespace

fs::path DataFolder::Resolve(const std::string& explicitFolder, const EnvironmentLookup& env) {
    // Taken as given: a relative explicit folder is accepted, unlike a relative XDG_DATA_HOME.
    if (!explicitFolder.empty())
        return fs::path(explicitFolder);
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / APP_FOLDER;
    if (auto home = env("HOME"); home && !home->empty())
        return fs::path(*home) / ".local" / "share" / APP_FOLDER;
    throw DataFolderError(
        "cannot choose a data folder: neither XDG_DATA_HOME (an absolute path) nor HOME is set; "
        "pass --data-dir FOLDER");
}

fs::path DataFolder::Prepare(const std::string& explicitFolder, const EnvironmentLookup& env) {
    fs::path folder = Resolve(explicitFolder, env);
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        throw DataFolderError("the data folder " + Quoted(folder) +
                              " exists but is not a folder; pass --data-dir with another folder");
    // An already existing folder is no error here, so success is judged by ec and the directory
    // check, not by the return value.
    fs::create_directories(folder, ec);
    std::error_code dirEc;
    if (ec || !fs::is_directory(folder, dirEc))
        throw DataFolderError("cannot create the data folder " + Quoted(folder) + ": " +
                              (ec ? ec.message() : std::string("not a folder")) +
                              "; pass --data-dir with a folder you can write to");
    // Creating files in a folder needs both write and search permission, which an existing folder
    // may lack.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw DataFolderError("the data folder " + Quoted(folder) +
                              " is not writable; pass --data-dir with a folder you can write to");
    return folder;
}

}  // namespace engine
