#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

struct sqlite3;

namespace engine {

// A store file the game may not read or write (no permission, a read-only disk,
// a path through a regular file). That is not corruption: the file stays where
// it is, and the game stops with this message, which names the file and the cause.
class StoreAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a failed SQLite call says about a store file.
enum class StoreTrouble {
    Damaged,       // corrupt, or not a database at all: keep it aside and start a new one
    Inaccessible,  // no permission, read-only, cannot be opened, an I/O error: stop
    Unavailable,   // locked past the wait, out of memory, a full disk: try again later
};
StoreTrouble ClassifyStoreFailure(int resultCode);

// How long a store connection waits for another process's lock before it gives up.
// Games started together queue on each other's first writes for far less than this.
constexpr std::chrono::milliseconds STORE_LOCK_WAIT{5000};

// Opens a connection with the lock wait and extended result codes. Returns
// nullptr on failure, with SQLite's result code and error text.
sqlite3* OpenStoreConnection(const std::filesystem::path& file, int flags,
                             std::chrono::milliseconds lockWait, int& resultCode,
                             std::string& error);

// SQLite's message, with the system's reason when a system call failed:
// "unable to open database file (Not a directory)".
std::string StoreErrorText(sqlite3* db);

// The error for a store file the game may not use, naming it and the cause.
StoreAccessError InaccessibleStore(const std::string& what, const std::filesystem::path& file,
                                   const std::string& cause);

// Throws StoreAccessError when the file, or the folder where SQLite keeps its
// journals beside it, may not be read or written. `what` starts the message
// ("Preferences store").
void CheckStoreAccess(const std::filesystem::path& file, const std::string& what);

// `base` itself when nothing is there, else the first free `base-1`, `base-2`, ...
std::filesystem::path FreeAsideName(const std::string& base);

// Moves the file and the journals SQLite keeps beside it (-journal, -wal, -shm):
// a journal left behind would be replayed into the new file.
bool MoveStoreAside(const std::filesystem::path& file, const std::filesystem::path& aside,
                    std::error_code& ec);

}  // namespace engine
