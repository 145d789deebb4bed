#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameData.h"

namespace engine {

// Carries out a frame's draw list. The null backend runs without GL, for
// headless runs and logic tests; the GL backend draws into a window.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;
    // Draws the frame into the backend's frame buffer.
    virtual void Draw(const FrameData& frame) = 0;
    // Shows the drawn frame.
    virtual void Present() {}
    // Drawing surface in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
    // The last drawn frame, RGBA8 rows top to bottom; false when there is none.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) { return false; }
    // Waits until the GPU has finished the frame (for timing).
    virtual void Finish() {}
    // Draw calls issued for the last frame.
    virtual int DrawCallsIssued() const { return 0; }
};

}  // namespace engine
