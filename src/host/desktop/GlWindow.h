#pragma once
// An SDL window with an OpenGL 3.3 core context, current on this thread while the object lives.
// The desktop host opens a visible one; tests and the frame benchmark open a hidden one and draw
// into a RenderTarget.

#include <SDL.h>
#include <memory>
#include <string>

namespace host {

class GlWindow {
public:
    // nullptr with error when there is no video system, window or context. extraFlags: SDL window
    // flags besides SDL_WINDOW_OPENGL (resizable, hidden, fullscreen).
    static std::unique_ptr<GlWindow> open(const char* title, int width, int height, Uint32 extraFlags,
                                          std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // Pixels of the drawable area (larger than the window size on high-density screens). SDL keeps
    // the size it last heard of, and without a window manager a full-screen request changes SDL's
    // figure but not the window; where the context is GLX, the X server's answer wins.
    void drawableSize(int& width, int& height) const;
    // The window in SDL's units, corrected the same way (X11 has no scaling: the drawable's size).
    void windowSize(int& width, int& height) const;

private:
    GlWindow() = default;
    bool videoUp_ = false;            // SDL video started here, so stopped here
    SDL_Window* window_ = nullptr;    // owned: destroyed with the object
    SDL_GLContext context_ = nullptr; // owned
};

} // namespace host
