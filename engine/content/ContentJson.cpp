#include "engine/content/ContentJson.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/content/ContentReader.h"

namespace engine {

namespace {

// Follows the parser's events to know the path of each name, and notes names given twice.
class DuplicateNames {
public:
    DuplicateNames(const std::string& file, ContentErrors& errors) : file_(file), errors_(errors) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                frames_.emplace_back().array = event == Event::array_start;
                break;
            case Event::key:
                frames_.back().key = parsed.get<std::string>();
                if (!frames_.back().keys.insert(frames_.back().key).second)
                    errors_.Add(file_, Path(), "duplicate field; expected each name once");
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                ElementDone();
                break;
            case Event::value:
                ElementDone();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;  // of the element being read
        std::string key;   // of the field being read
        std::set<std::string> keys;
    };

    void ElementDone() {
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().index;
    }
    std::string Path() const {
        std::string path = "$";
        for (const Frame& f : frames_) {
            if (f.array)
                path += "[" + std::to_string(f.index) + "]";
            else
                path = ContentValue::ChildPath(path, f.key);
        }
        return path;
    }

    const std::string& file_;
    ContentErrors& errors_;
    std::vector<Frame> frames_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1,
// column 5: "; the rest says what went wrong.
std::string Reason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    size_t start = what.find("] ");
    start = start == std::string::npos ? 0 : start + 2;
    size_t column = what.find("column ", start);
    if (column != std::string::npos) {
        size_t colon = what.find(": ", column);
        if (colon != std::string::npos)
            start = colon + 2;
    }
    return what.substr(start);
}

// "line 3, column 5" of the byte the parser stopped at (1-based, one past the end when
// the text ran out).
std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::string_view before = text.substr(0, at);
    size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
    size_t lastNewline = before.rfind('\n');
    size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

}  // namespace

std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file,
                                               ContentErrors& errors) {
    // Duplicates are only errors once the whole text proves to be JSON.
    ContentErrors duplicates;
    try {
        nlohmann::json json =
            nlohmann::json::parse(text.begin(), text.end(), DuplicateNames(file, duplicates));
        for (const ContentError& e : duplicates.List()) errors.Add(e.file, e.where, e.text);
        return json;
    } catch (const nlohmann::json::parse_error& e) {
        errors.Add(file, LineAndColumn(text, e.byte), "not valid JSON (" + Reason(e) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type fails the parse this way, with no position.
        errors.Add(file, "", "not valid JSON (" + Reason(e) + ")");
    }
    return std::nullopt;
}

}  // namespace engine
