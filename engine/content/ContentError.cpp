/*
 * Turns recorded content problems into text, one message a line, and into an exception that
 * carries both text and list.
 */
#include "engine/content/ContentError.h"

namespace engine {

std::string ContentError::Message() const {
    return file + ": " + (where.empty() ? "" : where + ": ") + text;
}

void ContentErrors::Add(std::string file, std::string where, std::string text) {
    errors_.push_back({std::move(file), std::move(where), std::move(text)});
}

namespace {
std::string Lines(const std::vector<ContentError>& errors) {
    std::string lines;
    for (const ContentError& e : errors) lines += (lines.empty() ? "" : "\n") + e.Message();
    return lines;
}
}  // namespace

// The base is initialised first, so Lines reads errors before the move empties it.
ContentLoadError::ContentLoadError(std::vector<ContentError> errors)
    : std::runtime_error(Lines(errors)), errors_(std::move(errors)) {}

}  // namespace engine
