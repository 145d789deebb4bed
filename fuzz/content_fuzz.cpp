// Any materials file either loads into values inside their ranges or is refused with a
// ContentLoadError whose every error names the file and says what is wrong.
#include <cstdlib>

#include "FuzzFile.h"
#include "content/PhysicsMaterialDesc.h"
#include "engine/content/ContentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size, Bowsiege::MATERIALS_FILE);
    // The game's reader alone: the folder holds no other content file.
    engine::ContentLoader loader;
    loader.AddTable(Bowsiege::MATERIALS_FILE, Bowsiege::ReadPhysicsMaterial);
    try {
        engine::ContentSet content = loader.Load(file.Path().parent_path());
        for (const auto& [name, m] : content.Table<Bowsiege::PhysicsMaterialDesc>())
            if (!(m.friction >= 0 && m.friction <= 2 && m.bounciness >= 0 && m.bounciness <= 1))
                std::abort();
    } catch (const engine::ContentLoadError& e) {
        if (e.Errors().empty())
            std::abort();
        for (const engine::ContentError& error : e.Errors())
            if (error.file != Bowsiege::MATERIALS_FILE || error.text.empty())
                std::abort();
    }
    return 0;
}
