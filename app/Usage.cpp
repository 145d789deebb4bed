/*
 * Builds usage errors of two lines, the problem and then the help hint. Takes must record the
 * flags before Message runs, since Message searches the parser's text for them in recorded order.
 */
#include "app/Usage.h"

namespace bowsiege {

namespace {

constexpr const char* HINT = "Run with --help for more information.\n";

// Whether `text` names `flag` as a whole word ("--seed" is not named by "--seeds").
bool Names(const std::string& text, const std::string& flag) {
    for (size_t at = text.find(flag); at != std::string::npos; at = text.find(flag, at + 1)) {
        // In "--seeds: --seed" the hit at 0 ends before an "s", so the search resumes at 1 and
        // accepts the hit at 9.
        size_t end = at + flag.size();
        if (end == text.size() || text[end] == ':' || text[end] == ' ' || text[end] == '=')
            return true;
    }
    return false;
}

}  // namespace

CLI::Option* Usage::Takes(CLI::Option* option, std::string what) {
    takes_.emplace_back(option->get_name(), std::move(what));
    return option;
}

std::string Usage::Message(const CLI::ParseError& error) const {
    const std::string text = error.what();
    for (auto& [flag, what] : takes_)
        if (Names(text, flag))
            return "bowsiege: " + flag + " takes " + what + "\n" + HINT;
    return "bowsiege: " + text + "\n" + HINT;
}

// The list must not be empty; only its first argument is reported.
std::string Usage::Unexpected(const std::vector<std::string>& arguments) const {
    const std::string& first = arguments.front();
    return "bowsiege: " + first +
           (first.rfind('-', 0) == 0 ? " is not an option" : " is not a command") + "\n" + HINT;
}

std::string Usage::Conflict(const std::string& what) { return "bowsiege: " + what + "\n" + HINT; }

}  // namespace bowsiege
