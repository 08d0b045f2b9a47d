#pragma once
// An offscreen framebuffer the frame is drawn into: multisampled (4× when the driver has it) with a
// single-sample copy to read pixels from. Drawing here instead of into the window's own buffer keeps
// antialiasing and screenshots the same on every display, Xvfb included.

#include <cstdint>
#include <epoxy/gl.h>
#include <string>
#include <vector>

namespace host {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the buffers for this size; false with error when the driver refuses them.
    bool resize(int width, int height, std::string& error);
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    // Makes it the framebuffer draws go to.
    void bind() const;
    // Resolves the samples and copies the picture into the window's framebuffer (of the same size).
    void present() const;
    // Resolves the samples and reads the picture, RGB rows top to bottom.
    std::vector<std::uint8_t> readPixels() const;

private:
    void release();
    void resolve() const;

    int width_ = 0, height_ = 0;
    int samples_ = 0;                             // 0: not multisampled
    GLuint drawFbo_ = 0, colour_ = 0, depth_ = 0; // what frames are drawn into
    GLuint readFbo_ = 0, resolved_ = 0;           // single-sample copy; 0 when drawFbo_ is single-sample
};

} // namespace host
