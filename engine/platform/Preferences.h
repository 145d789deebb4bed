#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/platform/StoreFile.h"

namespace engine {

// Typed key-value preferences. Reads and writes work on memory; Flush writes
// every value to the SQLite store file in one transaction. Values that were
// never flushed are gone when the process dies.
class PreferencesStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or creates) the store file, waiting up to `lockWait` for another
    // process's lock. A file SQLite finds damaged or not a database, or that is
    // not a store of this game (another layout, a value of an unknown kind, an
    // integer outside the 32-bit range), is moved aside with its journals, never
    // overwritten, with an error naming both paths; the store then starts from
    // defaults. A file still locked after the wait is left alone: the store
    // starts from defaults and this run does not write to it. Throws
    // StoreAccessError, moving nothing, when the file or its folder may not be
    // read or written.
    explicit PreferencesStore(std::filesystem::path file,
                              std::chrono::milliseconds lockWait = STORE_LOCK_WAIT);
    // A store that lives only in memory (tests, tools).
    PreferencesStore();
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // A key written with another kind reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Returns false (and logs an error) when the file could not be written;
    // the values stay in memory for the next try.
    bool Flush();

    const std::filesystem::path& File() const { return file_; }

private:
    struct Db;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::unique_ptr<Db> db_;
};

// The process's store, which the game's saved-progress code reads and writes.
class Preferences {
public:
    // Installs the store; returns the one installed before. Without one, an
    // in-memory store is used.
    static PreferencesStore* Install(PreferencesStore* store);
    static PreferencesStore& Store();

    static int GetInt(const std::string& key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) {
        Store().SetString(key, value);
    }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Flush() { return Store().Flush(); }
};

}  // namespace engine
