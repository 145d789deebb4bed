#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentSet.h"
#include "engine/core/Math.h"

namespace engine {

// The numbers a field accepts, both ends included. Unbounded by default (within float).
struct NumberRange {
    double min = -std::numeric_limits<float>::max();
    double max = std::numeric_limits<float>::max();

    static NumberRange AtLeast(double min) { return {min, NumberRange{}.max}; }
    // "a number", "a number from 0 to 1", "a number of at least 0"
    std::string Describe() const;
};

struct IntegerRange {
    long long min = std::numeric_limits<int>::min();
    long long max = std::numeric_limits<int>::max();

    static IntegerRange AtLeast(long long min) { return {min, IntegerRange{}.max}; }
    // "a whole number", "a whole number from 0 to 31", "a whole number of at least 1"
    std::string Describe() const;
};

// One value of an enumeration as it is written in content: {"Average", Combine::Average}.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// What reading one file shares: its name, where errors go, and the references to resolve
// once every file is read.
class ContentContext {
public:
    using Resolver = std::function<void(const ContentSet&, ContentErrors&)>;
    using TableFiles = std::map<std::type_index, std::string>;

    ContentContext(std::string file, ContentErrors& errors, const TableFiles& tableFiles,
                   std::vector<Resolver>& resolvers)
        : file_(std::move(file)), errors_(errors), tableFiles_(tableFiles), resolvers_(resolvers) {}

    const std::string& File() const { return file_; }
    void Error(std::string where, std::string text) {
        errors_.Add(file_, std::move(where), std::move(text));
    }
    // The file that holds the table of records of this type; throws std::logic_error if none.
    const std::string& TableFile(std::type_index type) const;
    void Defer(Resolver resolve) { resolvers_.push_back(std::move(resolve)); }
    // The same file with errors and references going elsewhere.
    ContentContext Quiet(ContentErrors& errors, std::vector<Resolver>& resolvers) const {
        return ContentContext(file_, errors, tableFiles_, resolvers);
    }

private:
    std::string file_;
    ContentErrors& errors_;
    const TableFiles& tableFiles_;
    std::vector<Resolver>& resolvers_;
};

class ContentObject;

// One JSON value of a content file with its path ("$.stone.friction"). Each typed read
// checks the value and, when it is wrong, records an error naming the path, what was
// expected and what was found, then returns the fallback so that reading goes on and
// every error of the file is found. A value that is absent gives the fallback; when
// it was required, that is an error too.
class ContentValue {
public:
    ContentValue(const nlohmann::json* json, std::string path, ContentContext& context,
                 bool required = true, std::string key = {})
        : json_(json),
          path_(std::move(path)),
          context_(&context),
          required_(required),
          key_(std::move(key)) {}

    bool Present() const { return json_ != nullptr; }
    const std::string& Path() const { return path_; }
    // The name of this value in the object that holds it.
    const std::string& Key() const { return key_; }
    ContentContext& Context() const { return *context_; }
    // The raw value, for reads this class does not offer; nullptr when absent.
    const nlohmann::json* Json() const { return json_; }

    float Number(NumberRange range = {}, float fallback = 0);
    int Integer(IntegerRange range = {}, int fallback = 0);
    bool Bool(bool fallback = false);
    std::string Text(std::string fallback = {});
    // [x, y] and [x, y, z].
    Vector2 Vec2(Vector2 fallback = {});
    Vector3 Vec3(Vector3 fallback = {});
    // "#RRGGBB", as an opaque engine::Color.
    Vector4 Colour(Vector4 fallback = {1, 1, 1, 1});

    template <class E, size_t N>
    E Enum(const EnumName<E> (&names)[N], E fallback = E{});

    // An object read by fields(ContentObject&); fields the reader did not ask for are
    // errors. An absent optional record is read from nothing: every field takes its
    // fallback, and no reference in it is resolved.
    template <class F>
    auto Record(F&& fields) -> std::invoke_result_t<F, ContentObject&>;
    // Each element read by read(ContentValue&), or by read(ContentObject&) as a record.
    template <class F>
    auto Array(F&& read);
    // An object of named entries, each read like Array's elements.
    template <class F>
    auto Map(F&& read);
    // The name of a record in the table registered for T, resolved after every file is read.
    template <class T>
    ContentRef<T> Ref();

    // Records "expected <expected>, found <this value>".
    void Reject(std::string_view expected);
    // Records a problem of this value in free words.
    void Error(std::string text) { context_->Error(path_, std::move(text)); }

    // "$.a" + "b" -> "$.a.b"; names that are not identifiers are quoted: $["two words"].
    static std::string ChildPath(const std::string& path, std::string_view key);
    // A value as a message shows it: 1.5, "stone", true, null, an object, an array.
    static std::string Describe(const nlohmann::json& json);

private:
    // The value to read, or nullptr when it is absent (a missing required one is reported).
    const nlohmann::json* Take(std::string_view expected);
    template <class F>
    auto ReadElement(F& read, ContentValue& element);

    const nlohmann::json* json_;
    std::string path_;
    ContentContext* context_;
    bool required_;
    std::string key_;
};

// The fields of one JSON object, asked for by name. Remembers which fields were asked
// for, so that every other field can be reported as unknown.
class ContentObject {
public:
    // json is nullptr for an absent optional record: every field is then absent.
    ContentObject(const nlohmann::json* json, std::string path, ContentContext& context,
                  std::string name = {})
        : json_(json), path_(std::move(path)), context_(context), name_(std::move(name)) {}

    ContentValue Required(std::string_view key) { return Field(key, true); }
    ContentValue Optional(std::string_view key) { return Field(key, false); }

    const std::string& Path() const { return path_; }
    // The record's name in its table or map, or empty.
    const std::string& Name() const { return name_; }
    ContentContext& Context() const { return context_; }

    // Reports each field that no Required or Optional call asked for.
    void RejectUnknownFields();

private:
    ContentValue Field(std::string_view key, bool required);

    const nlohmann::json* json_;
    std::string path_;
    ContentContext& context_;
    std::string name_;
    std::vector<std::string> asked_;
};

template <class E, size_t N>
E ContentValue::Enum(const EnumName<E> (&names)[N], E fallback) {
    std::string expected = "one of";
    for (size_t i = 0; i < N; ++i)
        expected += std::string(i ? ", \"" : " \"") + std::string(names[i].name) + "\"";
    const nlohmann::json* json = Take(expected);
    if (!json)
        return fallback;
    if (json->is_string())
        for (const EnumName<E>& n : names)
            if (json->get_ref<const std::string&>() == n.name)
                return n.value;
    Reject(expected);
    return fallback;
}

template <class F>
auto ContentValue::Record(F&& fields) -> std::invoke_result_t<F, ContentObject&> {
    const nlohmann::json* json = Take("an object");
    if (json && !json->is_object()) {
        Reject("an object");
        json = nullptr;
    }
    if (!json) {
        // Absent or unreadable: the record takes its fallbacks, and what is missing
        // inside it is no further error.
        ContentErrors ignored;
        std::vector<ContentContext::Resolver> unresolved;
        ContentContext quiet = context_->Quiet(ignored, unresolved);
        ContentObject empty(nullptr, path_, quiet, key_);
        return fields(empty);
    }
    ContentObject object(json, path_, *context_, key_);
    auto record = fields(object);
    object.RejectUnknownFields();
    return record;
}

template <class F>
auto ContentValue::ReadElement(F& read, ContentValue& element) {
    if constexpr (std::is_invocable_v<F&, ContentObject&>)
        return element.Record(read);
    else
        return read(element);
}

template <class F>
auto ContentValue::Array(F&& read) {
    using T = decltype(ReadElement(read, std::declval<ContentValue&>()));
    std::vector<T> out;
    const nlohmann::json* json = Take("an array");
    if (!json)
        return out;
    if (!json->is_array()) {
        Reject("an array");
        return out;
    }
    out.reserve(json->size());
    for (size_t i = 0; i < json->size(); ++i) {
        ContentValue element(&(*json)[i], path_ + "[" + std::to_string(i) + "]", *context_);
        out.push_back(ReadElement(read, element));
    }
    return out;
}

template <class F>
auto ContentValue::Map(F&& read) {
    using T = decltype(ReadElement(read, std::declval<ContentValue&>()));
    std::map<std::string, T, std::less<>> out;
    const nlohmann::json* json = Take("an object of named entries");
    if (!json)
        return out;
    if (!json->is_object()) {
        Reject("an object of named entries");
        return out;
    }
    for (auto& [name, value] : json->items()) {
        ContentValue entry(&value, ChildPath(path_, name), *context_, true, name);
        out.emplace(name, ReadElement(read, entry));
    }
    return out;
}

template <class T>
ContentRef<T> ContentValue::Ref() {
    const std::string& file = context_->TableFile(std::type_index(typeid(T)));
    const std::string expected = "the name of an entry in " + file;
    ContentRef<T> ref;
    const nlohmann::json* json = Take(expected);
    if (!json)
        return ref;
    if (!json->is_string()) {
        Reject(expected);
        return ref;
    }
    ref.slot_ = std::make_shared<typename ContentRef<T>::Slot>();
    ref.slot_->name = json->get<std::string>();
    context_->Defer([slot = ref.slot_, from = context_->File(), path = path_, file](
                        const ContentSet& set, ContentErrors& errors) {
        const ContentTable<T>* table = set.FindTable<T>();
        if (!table)
            return;  // that file did not load, which is reported already
        slot->target = table->Find(slot->name);
        if (!slot->target)
            errors.Add(from, path,
                       "unknown name " + Describe(slot->name) + "; expected one of the names in " +
                           file + (table->Size() ? ": " + table->Names() : " (it has none)"));
    });
    return ref;
}

}  // namespace engine
