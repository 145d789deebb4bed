#pragma once

#include <filesystem>
#include <memory>

#include "engine/content/ContentLoader.h"
#include "engine/platform/Environment.h"

namespace Bowsiege {

// The game's authored content: which files a content folder holds and how each is
// read. A new kind of content is one more Add... call in Loader().
class GameContent {
public:
    static engine::ContentLoader Loader();

    // Throws engine::ContentLoadError naming every problem.
    static engine::ContentSet Load(const std::filesystem::path& folder);

    // At start: loads and installs the folder, or logs every problem and returns false,
    // installing nothing.
    static bool LoadAtStart(const std::filesystem::path& folder);

    // The content the game runs on. Before an install it holds no file.
    static void Install(engine::ContentSet content);
    static const engine::ContentSet& Current();
};

// `bowsiege content check DIR`: logs every problem of the folder, its settings file (read
// as at start, with the environment's overrides) included. 0 when there is none, else 2.
int CheckContent(const std::filesystem::path& folder,
                 const engine::EnvironmentLookup& env = engine::ProcessEnvironment());

}  // namespace Bowsiege
