#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/TempFolder.h"

extern char** environ;

namespace testing_support {

// One `bowsiege` started as a user would (BOWSIEGE_BINARY with these arguments),
// its standard output and error going to the two files.
class StartedGame {
public:
    StartedGame(const std::vector<std::string>& arguments, std::filesystem::path out,
                std::filesystem::path err)
        : out_(std::move(out)), err_(std::move(err)) {
        std::vector<std::string> all{BOWSIEGE_BINARY};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    // The exit code, or -1 when the game did not start or did not exit normally.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    std::string Out() const { return ReadFile(out_); }
    std::string Err() const { return ReadFile(err_); }
    void Signal(int signal) const {
        if (pid_ > 0)
            kill(pid_, signal);
    }

private:
    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
};

}  // namespace testing_support
