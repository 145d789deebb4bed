/*
 * Passes a web address to an external program and reports through the log when it cannot.
 * UrlOpener::Current yields the installed opener or a default SystemUrlOpener, whose Open first
 * asks IsWebAddress and only then calls the spawn function it was built with. Either failure is
 * logged with the address run through ForLog, and the caller just gets false.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

extern char** environ;

namespace engine {

namespace {

// The address as it may appear in a log line: control characters escaped, long ones cut.
std::string ForLog(const std::string& url) {
    constexpr size_t LIMIT = 200;
    std::string out;
    for (size_t i = 0; i < url.size() && i < LIMIT; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char hex[8];
            // A newline, for example, becomes the four characters \x0a, so one address cannot
            // spread over several log lines.
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    if (url.size() > LIMIT)
        out += "...";
    return "\"" + out + "\"";
}

}  // namespace

bool SpawnDetached(const std::string& program, const std::vector<std::string>& argv,
                   std::string& error) {
    std::vector<char*> args;
    // These pointers borrow the strings of argv, which must stay unchanged until the spawn
    // returns; the null pointer added next marks the end of the list.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns its error code, so the text comes from rc and not from errno.
        error = std::strerror(rc);
        return false;
    }
    // xdg-open hands the address to the browser and exits; reap it so no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

SystemUrlOpener::SystemUrlOpener(SpawnFunction spawn, std::string program)
    : spawn_(std::move(spawn)), program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    std::string problem;
    if (!IsWebAddress(url, &problem)) {
        Log::Error("Refused to open " + ForLog(url) +
                   ": only http and https addresses are opened (" + problem + ")");
        return false;
    }
    std::string error;
    if (!spawn_(program_, {program_, url}, error)) {
        Log::Error("Could not open " + ForLog(url) + ": " + program_ + " did not start (" + error +
                   ")");
        return false;
    }
    return true;
}

namespace {
IUrlOpener* installed = nullptr;
}  // namespace

IUrlOpener* UrlOpener::Install(IUrlOpener* opener) {
    IUrlOpener* old = installed;
    installed = opener;
    return old;
}

IUrlOpener& UrlOpener::Current() {
    if (installed)
        return *installed;
    // Built on the first call that finds nothing installed, then reused.
    static SystemUrlOpener system;
    return system;
}

}  // namespace engine
