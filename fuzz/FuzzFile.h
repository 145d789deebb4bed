/*
 * Writes a block of bytes to a real file for code that reads from a path, and deletes it on
 * destruction.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A scratch folder of this process holding one file with the fuzzer's bytes.
class FuzzFile {
public:
    FuzzFile(const uint8_t* data, size_t size, const char* name) {
        // Named by process id alone, so only one instance may live at a time per process: a second
        // would delete the first one's file.
        folder_ = std::filesystem::temp_directory_path() / ("bowsiege-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = folder_ / name;
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ~FuzzFile() {
        // The error code overload reports failure without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};
