#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// One problem in a content folder.
struct ContentError {
    std::string file;   // as named in the folder: "materials.json"
    std::string where;  // a JSON path ("$.stone.friction"), "line 3, column 5", or empty
    std::string text;   // what was expected and what was found

    // "materials.json: $.stone.friction: expected ..., found ..."
    std::string Message() const;
    bool operator==(const ContentError&) const = default;
};

// Every problem found while reading a content folder, in the order found.
class ContentErrors {
public:
    void Add(std::string file, std::string where, std::string text);
    const std::vector<ContentError>& List() const { return errors_; }
    bool Empty() const { return errors_.empty(); }

private:
    std::vector<ContentError> errors_;
};

// A content folder did not load; what() holds every message, one a line.
class ContentLoadError : public std::runtime_error {
public:
    explicit ContentLoadError(std::vector<ContentError> errors);
    const std::vector<ContentError>& Errors() const { return errors_; }

private:
    std::vector<ContentError> errors_;
};

}  // namespace engine
