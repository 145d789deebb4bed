#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

namespace bowsiege {

// Turns the parser's long messages into one short line that names the option
// and what it takes, followed by the hint to use --help.
class Usage {
public:
    // Exit code of every usage error.
    static constexpr int EXIT_CODE = 2;

    // Records what the option's value must be; returns the option, for chaining.
    CLI::Option* Takes(CLI::Option* option, std::string what);
    // The two lines for a parse error, naming the first recorded option it mentions.
    std::string Message(const CLI::ParseError& error) const;
    // The two lines for arguments that are no option or command of ours.
    std::string Unexpected(const std::vector<std::string>& arguments) const;
    // The two lines for options that parse but do not go together.
    static std::string Conflict(const std::string& what);

private:
    std::vector<std::pair<std::string, std::string>> takes_;  // flag, what its value must be
};

}  // namespace bowsiege
