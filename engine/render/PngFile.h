#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes `rgba` (8-bit RGBA rows, top row first) as a PNG file. False when the
// file could not be written; the caller says what was lost.
bool WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
