/*
 * Manages an offscreen framebuffer whose size can change, and copies its picture to the window or
 * to memory. resize builds the buffers, bind directs drawing into them, and present or readPixels
 * takes the finished frame out, both going through resolve first. All of it, the destructor
 * included, needs the GL context that owns the names to be current. A zero readFbo_ means drawFbo_
 * is single-sample and can be read directly.
 */
#include "host/desktop/RenderTarget.h"

#include <algorithm>

namespace host {

namespace {
constexpr int kWantedSamples = 4;

// Leaves fbo bound; resize sets the binding back to 0 after its last check.
bool complete(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
} // namespace

RenderTarget::~RenderTarget() {
    release();
}

// GL ignores the name 0 when deleting, so this may run on a half-built or already released target.
// Zeroing the names also makes the next resize rebuild.
void RenderTarget::release() {
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteFramebuffers(1, &readFbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &resolved_);
    drawFbo_ = readFbo_ = colour_ = depth_ = resolved_ = 0;
}

bool RenderTarget::resize(int width, int height, std::string& error) {
    // A size of 0, as a minimised window may report, becomes 1 because a framebuffer without area
    // cannot be complete.
    width = std::max(1, width), height = std::max(1, height);
    // After a failed attempt drawFbo_ is 0, so asking for the same size tries again.
    if (width == width_ && height == height_ && drawFbo_)
        return true;
    release();
    width_ = width, height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Multisampled first; a driver without it (or refusing the size) gets a plain buffer.
    for (int samples : {std::min(kWantedSamples, static_cast<int>(maxSamples)), 0}) {
        // With a driver limit of 8 the tries are 4 then 0; with a limit of 2 they are 2 then 0.
        // Colour and depth must have the same sample count for the framebuffer to be complete.
        samples_ = samples;
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        bool ok = complete(drawFbo_);
        if (ok && samples > 0) {
            glGenRenderbuffers(1, &resolved_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolved_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glGenFramebuffers(1, &readFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
            ok = complete(readFbo_);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (ok)
            return true;
        // Drops the failed attempt's objects before the next try overwrites their names.
        release();
        if (samples == 0)
            break;
    }
    error =
        "the driver has no offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height);
    return false;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

// Copies colour only, and leaves the read and draw bindings changed, so callers bind what they
// need afterwards.
void RenderTarget::resolve() const {
    if (!readFbo_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::present() const {
    resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_ ? readFbo_ : drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
    resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_ ? readFbo_ : drawFbo_);
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    // Rows are packed without padding. With the default alignment of 4, a 1366-pixel row of 4098
    // bytes would take 4100 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first. With height 3, output row 0 comes from row 2, row 1 from
    // row 1 and row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)),
                    row, topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    return topDown;
}

} // namespace host
