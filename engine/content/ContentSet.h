#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

// The named records of one content file ("stone", "wood", ... in materials.json).
template <class T>
class ContentTable {
public:
    using Entries = std::map<std::string, T, std::less<>>;

    ContentTable() = default;
    explicit ContentTable(Entries entries) : entries_(std::move(entries)) {}

    // nullptr when no record has this name.
    const T* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    size_t Size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // "ground, metal, stone", in name order.
    std::string Names() const {
        std::string names;
        for (auto& [name, record] : entries_) names += (names.empty() ? "" : ", ") + name;
        return names;
    }

private:
    Entries entries_;
};

// A name in one content record that stands for a record of another table, resolved once
// every file is read. Copies share the resolution; the target lives in the ContentSet.
template <class T>
class ContentRef {
public:
    ContentRef() = default;

    // Empty for an optional reference that was left out.
    const std::string& Name() const {
        static const std::string none;
        return slot_ ? slot_->name : none;
    }
    // nullptr for an optional reference that was left out.
    const T* Get() const { return slot_ ? slot_->target : nullptr; }
    const T& operator*() const { return *Get(); }
    const T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class ContentValue;
    struct Slot {
        std::string name;
        const T* target = nullptr;
    };
    std::shared_ptr<Slot> slot_;
};

// Everything one content folder holds, read, checked and resolved. Records are never
// copied or moved once the set exists, so references between them stay valid for as
// long as the set lives (moving the set keeps them).
class ContentSet {
public:
    // The records of the table registered for T; throws std::logic_error when T has none.
    template <class T>
    const ContentTable<T>& Table() const {
        return Entry<ContentTable<T>>("table");
    }
    // The one record of the document file registered for T.
    template <class T>
    const T& Document() const {
        return Entry<T>("document");
    }
    // nullptr when the file of T's table did not load.
    template <class T>
    const ContentTable<T>* FindTable() const {
        return Find<ContentTable<T>>();
    }

private:
    friend class ContentLoader;
    struct Data {
        virtual ~Data() = default;
    };
    template <class V>
    struct Holder final : Data {
        explicit Holder(V v) : value(std::move(v)) {}
        V value;
    };

    template <class V>
    const V* Find() const {
        auto it = data_.find(std::type_index(typeid(V)));
        return it == data_.end() ? nullptr : &static_cast<const Holder<V>&>(*it->second).value;
    }
    template <class V>
    const V& Entry(const char* kind) const {
        if (const V* v = Find<V>())
            return *v;
        throw std::logic_error(std::string("no content file is registered as the ") + kind +
                               " of " + typeid(V).name());
    }
    template <class V>
    void Put(V value) {
        data_[std::type_index(typeid(V))] = std::make_unique<Holder<V>>(std::move(value));
    }

    std::unordered_map<std::type_index, std::unique_ptr<Data>> data_;
};

}  // namespace engine
