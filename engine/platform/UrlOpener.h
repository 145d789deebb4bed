#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Opens a web address in the player's browser.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False (with an error logged) when the address was refused or could not be handed on.
    virtual bool Open(const std::string& url) = 0;
};

// Starts a program with these arguments (argv[0] included) without a shell. On
// failure returns false and puts the reason in error.
using SpawnFunction = std::function<bool(const std::string& program,
                                         const std::vector<std::string>& argv, std::string& error)>;

// The default spawn: posix_spawnp, the child reaped in the background.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& argv,
                   std::string& error);

// Hands http and https addresses to xdg-open as one argument; anything else is
// refused, so an authored or downloaded text can never start a program.
class SystemUrlOpener final : public IUrlOpener {
public:
    explicit SystemUrlOpener(SpawnFunction spawn = SpawnDetached, std::string program = "xdg-open");
    bool Open(const std::string& url) override;

private:
    SpawnFunction spawn_;
    std::string program_;
};

// The process's URL opener; a SystemUrlOpener until another one is installed.
class UrlOpener {
public:
    // Returns the opener installed before (nullptr for the default); nullptr restores the default.
    static IUrlOpener* Install(IUrlOpener* opener);
    static IUrlOpener& Current();
};

}  // namespace engine
