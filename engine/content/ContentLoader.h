#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentReader.h"
#include "engine/content/ContentSet.h"

namespace engine {

// Reads a folder of content files, each registered with the function that reads its
// records, into a ContentSet. Every file is read in full and every reference between
// records resolved before anything is handed out; any error stops the load, and the
// error names every problem found, not only the first.
//
//   ContentLoader loader;
//   loader.AddTable("materials.json", ReadMaterial);   // MaterialDesc ReadMaterial(ContentObject&)
//   loader.AddDocument("levels.json", ReadCatalogue);  // Catalogue ReadCatalogue(ContentObject&)
//   ContentSet content = loader.Load(folder);
//   const MaterialDesc* stone = content.Table<MaterialDesc>().Find("stone");
class ContentLoader {
public:
    // A file holding an object of named records: {"stone": {...}, "wood": {...}}. Other
    // records name them through ContentValue::Ref<T>().
    template <class F>
    ContentLoader& AddTable(std::string file, F readRecord) {
        using T = std::invoke_result_t<F&, ContentObject&>;
        std::string name = file;
        Add(std::move(file), typeid(T),
            [read = std::move(readRecord)](ContentValue& root, ContentSet& set) {
                auto records = root.Map(read);
                if (root.Json()->is_object())  // else no table, and nothing to resolve against
                    set.Put(ContentTable<T>(std::move(records)));
            });
        tableFiles_[std::type_index(typeid(T))] = std::move(name);
        return *this;
    }

    // A file holding one record.
    template <class F>
    ContentLoader& AddDocument(std::string file, F readRecord) {
        using T = std::invoke_result_t<F&, ContentObject&>;
        return Add(std::move(file), typeid(T),
                   [read = std::move(readRecord)](ContentValue& root, ContentSet& set) {
                       set.Put(root.Record(read));
                   });
    }

    // The registered file names, in registration order.
    std::vector<std::string> Files() const;

    // Throws ContentLoadError with every problem of the folder.
    ContentSet Load(const std::filesystem::path& folder) const;

private:
    using ReadFile = std::function<void(ContentValue& root, ContentSet& set)>;
    struct File {
        std::string name;
        std::type_index type;
        ReadFile read;
    };

    // Throws std::logic_error when the file or the type is registered already.
    ContentLoader& Add(std::string file, std::type_index type, ReadFile read);
    void LoadFile(const std::filesystem::path& folder, const File& file, ContentSet& set,
                  ContentErrors& errors, std::vector<ContentContext::Resolver>& resolvers) const;

    std::vector<File> files_;
    ContentContext::TableFiles tableFiles_;
};

}  // namespace engine
