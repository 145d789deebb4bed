#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

// Draws frames with OpenGL 3.3 core (only what GLES 3 also has) into an
// off-screen frame buffer, which Present copies to the window and
// screenshots read back. The context must be current.
class GlBackend final : public RenderBackend {
public:
    static std::unique_ptr<GlBackend> Create(Window& window, std::string& error);
    ~GlBackend() override;

    bool IsNull() const override { return false; }
    void Draw(const FrameData& frame) override;
    void Present() override;
    void DrawableSize(int& width, int& height) const override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    void Finish() override;
    int DrawCallsIssued() const override;

    struct Impl;

private:
    explicit GlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
