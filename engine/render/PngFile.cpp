/*
 * Writes RGBA pixels to a PNG file through stb_image_write, whose implementation is compiled into
 * this file with internal linkage.
 */
#include "engine/render/PngFile.h"

// The engine's one copy of the PNG writer.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
    // Rows are read tightly packed, width * 4 bytes apart, so rgba must hold at least width *
    // height * 4 bytes.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
