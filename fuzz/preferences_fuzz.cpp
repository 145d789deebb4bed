// Any bytes where the preferences store is expected open as a store: either
// the values they hold, or a fresh store with the file moved aside. Either way
// values written and flushed read back after a reopen.
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    FuzzFile file(data, size, "prefs.db");
    {
        engine::PreferencesStore store(file.Path());
        store.GetInt("G_Coins", 7);
        store.GetString("G_Name");
        store.SetInt("G_Coins", 42);
        store.SetString("G_Name", "archer");
        if (!store.Flush()) std::abort();
    }
    engine::PreferencesStore reopened(file.Path());
    if (reopened.GetInt("G_Coins") != 42 || reopened.GetString("G_Name") != "archer") std::abort();
    return 0;
}
