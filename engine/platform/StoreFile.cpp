/*
 * Helpers for opening SQLite store files, explaining their failures and setting bad files aside.
 * CheckStoreAccess tests permissions through the file system, OpenStoreConnection opens the
 * database, and ClassifyStoreFailure turns a result code into the kind of trouble the caller must
 * handle. For a damaged file, FreeAsideName finds an unused name and MoveStoreAside renames the
 * file to it.
 */
#include "engine/platform/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

StoreTrouble ClassifyStoreFailure(int resultCode) {
    // The low byte is the primary code, so extended codes match too: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff gives 10, SQLITE_IOERR.
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreTrouble::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
            return StoreTrouble::Inaccessible;
        default:
            return StoreTrouble::Unavailable;
    }
}

sqlite3* OpenStoreConnection(const fs::path& file, int flags, std::chrono::milliseconds lockWait,
                             int& resultCode, std::string& error) {
    sqlite3* db = nullptr;
    resultCode = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (resultCode != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails. It holds the message, so the
        // text is copied before the close; closing a null handle does nothing.
        error = db ? StoreErrorText(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, int(lockWait.count()));
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Call it right after the failing call, since later calls on the connection can replace its error
// state.
std::string StoreErrorText(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    int code = sqlite3_errcode(db) & 0xff;
    int systemError = sqlite3_system_errno(db);
    if (systemError != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR))
        text += std::string(" (") + std::strerror(systemError) + ")";
    return text;
}

StoreAccessError InaccessibleStore(const std::string& what, const fs::path& file,
                                   const std::string& cause) {
    return StoreAccessError(what + " \"" + file.string() + "\" cannot be read or written (" +
                            cause +
                            "); check the file and its folder, or pass --data-dir with a folder "
                            "the game may write to");
}

namespace {
// A missing path is no error here; the folder check names a missing folder.
bool Missing(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}
}  // namespace

void CheckStoreAccess(const fs::path& file, const std::string& what) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec && !Missing(ec))  // a loop of links, a folder we may not look into
        throw InaccessibleStore(what, file, ec.message());
    // A file that does not exist yet skips this test and depends on the folder checks alone.
    if (fs::is_regular_file(status) && access(file.c_str(), R_OK | W_OK) != 0)
        throw InaccessibleStore(what, file, std::strerror(errno));
    // SQLite writes its journals beside the file.
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::file_status folderStatus = fs::status(folder, ec);
    if (ec && !Missing(ec))
        throw InaccessibleStore(what, file, "its folder: " + ec.message());
    if (!fs::exists(folderStatus))
        throw InaccessibleStore(what, file, "its folder: No such file or directory");
    // For "notes.txt/prefs.db", where notes.txt is a regular file, the first status reports a
    // missing path and this line names the cause.
    if (!fs::is_directory(folderStatus))
        throw InaccessibleStore(what, file, "its folder: Not a directory");
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw InaccessibleStore(what, file, std::string("its folder: ") + std::strerror(errno));
}

fs::path FreeAsideName(const std::string& base) {
    auto taken = [](const fs::path& p) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken.
        return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    };
    fs::path candidate = base;
    for (int n = 1; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool MoveStoreAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    // The main file goes first: if this fails, nothing has moved and ec holds the reason.
    fs::rename(file, aside, ec);
    if (ec)
        return false;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // The suffix is added to the whole name on both sides, because SQLite finds a journal by
        // its database's name.
        fs::path side = file.string() + suffix;
        std::error_code sideEc;
        if (fs::exists(fs::symlink_status(side, sideEc)))
            fs::rename(side, aside.string() + suffix, sideEc);
    }
    return true;
}

}  // namespace engine
