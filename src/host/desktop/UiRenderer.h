#pragma once
// Draws the user interface of the active scene over the 3D picture: every active canvas in sorting
// order, its images, texts, buttons and sliders, scaled from the canvas's reference resolution to
// the window. Needs a current OpenGL 3.3 core context.

#include <memory>
#include <string>

namespace platform {
class Scene;
}

namespace host {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Call once after the GL context exists. False (with `error` set) when the font or the GL
    // objects cannot be made; the host then runs without UI drawing.
    bool init(std::string& error);

    // Draws the UI of `scene` into the current framebuffer of widthPx × heightPx pixels, with
    // blending on and depth testing off; leaves the GL state as the 3D pass expects it.
    void draw(platform::Scene& scene, int widthPx, int heightPx);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace host
