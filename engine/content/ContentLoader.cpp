/*
 * Loads a folder in two passes: each registered file is parsed and read into one ContentSet, then
 * the collected resolvers run against the full set. Both passes write to the same error list, and
 * the set is returned only if that list stays empty.
 */
#include "engine/content/ContentLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/content/ContentJson.h"

namespace engine {

namespace fs = std::filesystem;

ContentLoader& ContentLoader::Add(std::string file, std::type_index type, ReadFile read) {
    for (const File& f : files_) {
        if (f.name == file)
            throw std::logic_error("the content file " + file + " is registered twice");
        if (f.type == type)
            throw std::logic_error("the content files " + f.name + " and " + file +
                                   " hold the same type");
    }
    files_.push_back({std::move(file), type, std::move(read)});
    return *this;
}

std::vector<std::string> ContentLoader::Files() const {
    std::vector<std::string> names;
    for (const File& f : files_) names.push_back(f.name);
    return names;
}

ContentSet ContentLoader::Load(const fs::path& folder) const {
    ContentErrors errors;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        errors.Add(folder.string(), "",
                   std::string(fs::exists(folder, ec) ? "not a folder" : "no such folder") +
                       "; expected a folder of content files");
        throw ContentLoadError(errors.List());
    }
    ContentSet set;
    std::vector<ContentContext::Resolver> resolvers;
    for (const File& file : files_) LoadFile(folder, file, set, errors, resolvers);
    // Waiting until all files are read lets a record refer to a table registered after its own
    // file.
    for (const auto& resolve : resolvers) resolve(set, errors);
    if (!errors.Empty())
        throw ContentLoadError(errors.List());
    return set;
}

void ContentLoader::LoadFile(const fs::path& folder, const File& file, ContentSet& set,
                             ContentErrors& errors,
                             std::vector<ContentContext::Resolver>& resolvers) const {
    const fs::path path = folder / file.name;
    std::error_code ec;
    // On some platforms a folder opens as a stream and reads as empty text, which would then be
    // reported as bad JSON.
    if (fs::is_directory(path, ec)) {
        errors.Add(file.name, "", "cannot read \"" + path.string() + "\" (it is a folder)");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.Add(file.name, "",
                   "cannot read \"" + path.string() + "\" (" + std::strerror(errno) + ")");
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<nlohmann::json> json = ParseContentJson(text, file.name, errors);
    // ParseContentJson has already recorded the reason, and Load goes on with the next file.
    if (!json)
        return;
    // json and context end with this call while the resolvers run later in Load, so a resolver
    // must not keep pointers to either.
    ContentContext context(file.name, errors, tableFiles_, resolvers);
    ContentValue root(&*json, "$", context);
    file.read(root, set);
}

}  // namespace engine
