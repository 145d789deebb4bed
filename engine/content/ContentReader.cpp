/*
 * Reads parsed JSON with checks: a getter tests a value's type and limits, then returns the
 * converted value or the caller's fallback. ContentObject hands out a ContentValue per field, and
 * the path grows on the way down so that an error can say where it belongs. Problems are recorded
 * and reading goes on, so one pass can find several. After a record has asked for its fields,
 * RejectUnknownFields compares the names asked for with those present.
 */
#include "engine/content/ContentReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The shortest text that reads back as v, written out in full ("100000", not
// "1e+05") for the sizes content uses.
std::string Shortest(double v) {
    char buffer[64];
    auto format = std::abs(v) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, format);
    return std::string(buffer, end);
}

// A limit equal to the type's default counts as no limit and is left out of the text. Whole
// numbers with min 1 and max 8 give "a whole number from 1 to 8"; with min 1 alone, "a whole
// number of at least 1".
template <class N, class Format>
std::string DescribeRange(std::string noun, N min, N max, N lowest, N highest, Format format) {
    if (min > lowest && max < highest)
        return noun + " from " + format(min) + " to " + format(max);
    if (min > lowest)
        return noun + " of at least " + format(min);
    if (max < highest)
        return noun + " of at most " + format(max);
    return noun;
}

// Decides how a key is written in a path: "stone_2" passes, while "2nd", "a-b" and the empty key
// need brackets and quotes.
bool IsIdentifier(std::string_view key) {
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0])))
        return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Counted in bytes, not characters; longer strings are cut in error messages.
constexpr size_t SHOWN_TEXT = 40;

}  // namespace

std::string NumberRange::Describe() const {
    NumberRange all;
    return DescribeRange("a number", min, max, all.min, all.max, Shortest);
}

std::string IntegerRange::Describe() const {
    IntegerRange all;
    return DescribeRange("a whole number", min, max, all.min, all.max,
                         [](long long v) { return std::to_string(v); });
}

// A reference to an unregistered table is a mistake in the program, not in the content, so it
// throws instead of joining the error list.
const std::string& ContentContext::TableFile(std::type_index type) const {
    auto it = tableFiles_.find(type);
    if (it == tableFiles_.end())
        throw std::logic_error(std::string("a content reference names ") + type.name() +
                               ", which no content file holds as a table");
    return it->second;
}

// From "$.stone", the key "friction" gives $.stone.friction and "a b" gives $.stone["a b"]; dump
// adds the quotes and escapes.
std::string ContentValue::ChildPath(const std::string& path, std::string_view key) {
    if (IsIdentifier(key))
        return path + "." + std::string(key);
    return path + "[" + nlohmann::json(key).dump() + "]";
}

std::string ContentValue::Describe(const nlohmann::json& json) {
    if (json.is_object())
        return "an object";
    if (json.is_array())
        return "an array";
    if (!json.is_string())
        return json.dump();
    const std::string& text = json.get_ref<const std::string&>();
    if (text.size() <= SHOWN_TEXT)
        return json.dump();
    // text[cut] is the first byte dropped. If a three-byte character fills bytes 39 to 41, cut
    // steps from 40 back to 39 and the whole character goes; half of one would make dump throw.
    size_t cut = SHOWN_TEXT;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a UTF-8 sequence
    return nlohmann::json(text.substr(0, cut) + "...").dump();
}

// A null pointer means the field is absent, which is an error only if it is required. A JSON null
// is present, so the getters reject it as a wrong type.
const nlohmann::json* ContentValue::Take(std::string_view expected) {
    if (!json_ && required_)
        Error("missing required field; expected " + std::string(expected));
    return json_;
}

void ContentValue::Reject(std::string_view expected) {
    Error("expected " + std::string(expected) + ", found " +
          (json_ ? Describe(*json_) : std::string("nothing")));
}

float ContentValue::Number(NumberRange range, float fallback) {
    const std::string expected = range.Describe();
    const nlohmann::json* json = Take(expected);
    if (!json)
        return fallback;
    if (json->is_number()) {
        double v = json->get<double>();
        // The limits are inclusive and are compared as double, before narrowing to float can round
        // the value across one.
        if (v >= range.min && v <= range.max)
            return float(v);
    }
    Reject(expected);
    return fallback;
}

int ContentValue::Integer(IntegerRange range, int fallback) {
    const std::string expected = range.Describe();
    const nlohmann::json* json = Take(expected);
    if (!json)
        return fallback;
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed.
    // is_number_integer is true for both, so unsigned must be tested first, or a value above the
    // long long range would wrap. 3.0 is a floating-point number and is rejected.
    if (json->is_number_unsigned()) {
        auto v = json->get<unsigned long long>();
        // The signs are checked before the casts: a max of -1 would turn into the largest unsigned
        // value and let everything through. For -5 to 10, the value 7 passes because 7 <= 10 and a
        // min of 0 or less needs no test.
        if (range.max >= 0 && v <= static_cast<unsigned long long>(range.max) &&
            (range.min <= 0 || v >= static_cast<unsigned long long>(range.min)))
            return int(v);
    } else if (json->is_number_integer()) {
        auto v = json->get<long long>();
        if (v >= range.min && v <= range.max)
            return int(v);
    }
    Reject(expected);
    return fallback;
}

bool ContentValue::Bool(bool fallback) {
    const nlohmann::json* json = Take("true or false");
    if (!json)
        return fallback;
    if (json->is_boolean())
        return json->get<bool>();
    Reject("true or false");
    return fallback;
}

std::string ContentValue::Text(std::string fallback) {
    const nlohmann::json* json = Take("a text");
    if (!json)
        return fallback;
    if (json->is_string())
        return json->get<std::string>();
    Reject("a text");
    return fallback;
}

namespace {

// Reads [x, y(, z)] into out; each element that is not a number is reported at its own path.
template <class V>
V ReadVector(ContentValue& value, const char* expected, V fallback) {
    constexpr int N = V::length();
    // Json() must not be null here; Vec2 and Vec3 make sure of that by calling Take first.
    const nlohmann::json* json = value.Json();
    if (!json->is_array() || json->size() != size_t(N)) {
        value.Error("expected " + std::string(expected) + ", found " +
                    (json->is_array() ? "an array of " + std::to_string(json->size()) + " values"
                                      : ContentValue::Describe(*json)));
        return fallback;
    }
    V v;
    for (int i = 0; i < N; ++i) {
        ContentValue element(&(*json)[size_t(i)], value.Path() + "[" + std::to_string(i) + "]",
                             value.Context());
        // A bad element takes only its own fallback: [1, "a", 3] with a zero fallback gives (1, 0,
        // 3) and one error, at [1].
        v[i] = element.Number({}, fallback[i]);
    }
    return v;
}

}  // namespace

Vector2 ContentValue::Vec2(Vector2 fallback) {
    const char* expected = "an array of 2 numbers [x, y]";
    return Take(expected) ? ReadVector(*this, expected, fallback) : fallback;
}

Vector3 ContentValue::Vec3(Vector3 fallback) {
    const char* expected = "an array of 3 numbers [x, y, z]";
    return Take(expected) ? ReadVector(*this, expected, fallback) : fallback;
}

Vector4 ContentValue::Colour(Vector4 fallback) {
    const char* expected = "a colour \"#RRGGBB\"";
    const nlohmann::json* json = Take(expected);
    if (!json)
        return fallback;
    if (json->is_string()) {
        const std::string& text = json->get_ref<const std::string&>();
        if (text.size() == 7 && text[0] == '#') {
            int digits[6];
            bool ok = true;
            // Stops at the first bad digit and leaves the rest of digits unset, so they are read
            // only when ok holds. "#FF8000" gives 255, 128 and 0, or about (1, 0.502, 0) with
            // alpha 1.
            for (size_t i = 0; i < 6 && ok; ++i) ok = (digits[i] = HexDigit(text[i + 1])) >= 0;
            if (ok)
                return {float(digits[0] * 16 + digits[1]) / 255.0f,
                        float(digits[2] * 16 + digits[3]) / 255.0f,
                        float(digits[4] * 16 + digits[5]) / 255.0f, 1.0f};
        }
    }
    Reject(expected);
    return fallback;
}

ContentValue ContentObject::Field(std::string_view key, bool required) {
    // The name is noted even when the field is absent, so that optional fields also appear among
    // the expected names.
    asked_.emplace_back(key);
    const nlohmann::json* value = nullptr;
    if (json_) {
        auto it = json_->find(key);
        if (it != json_->end())
            value = &*it;
    }
    return ContentValue(value, ContentValue::ChildPath(path_, key), context_, required,
                        std::string(key));
}

// Call this after the last Field: a name asked for later would still be reported as unknown.
void ContentObject::RejectUnknownFields() {
    if (!json_)
        return;
    // Keeps the order of asking and drops repeats, as a record may ask for one field twice. The
    // views point into asked_, which must not change while they are in use.
    std::vector<std::string_view> known;
    for (const std::string& name : asked_)
        if (std::find(known.begin(), known.end(), name) == known.end())
            known.push_back(name);
    std::string list;
    for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
    for (auto& [key, value] : json_->items()) {
        if (std::find(known.begin(), known.end(), key) != known.end())
            continue;
        context_.Error(ContentValue::ChildPath(path_, key),
                       list.empty() ? "unknown field; expected no fields"
                                    : "unknown field; expected one of " + list);
    }
}

}  // namespace engine
