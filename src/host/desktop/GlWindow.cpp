/*
 * Starts SDL video, then opens a window, then makes its GL context, and undoes those steps in
 * reverse. Size questions go to the X server first and fall back to SDL's own figures when the
 * context is not GLX or gives no size.
 */
#include "host/desktop/GlWindow.h"

#include <cstring>
#include <epoxy/glx.h>

namespace host {

namespace {

// The current GLX drawable's size as the X server has it; false where the context is not GLX.
bool glxDrawableSize(int& width, int& height) {
    // The driver name is null while video is not running. With the EGL hint set, an X11 window has
    // no GLX context to ask.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return false;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return false;
    // The sizes start at zero so that a query without an answer counts as a failure. The caller's
    // variables are written only on success.
    unsigned w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w == 0 || h == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

void GlWindow::drawableSize(int& width, int& height) const {
    if (!glxDrawableSize(width, height))
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Under GLX this equals drawableSize, so a scale worked out from the two is 1.
void GlWindow::windowSize(int& width, int& height) const {
    if (!glxDrawableSize(width, height))
        SDL_GetWindowSize(window_, &width, &height);
}

std::unique_ptr<GlWindow> GlWindow::open(const char* title, int width, int height, Uint32 extraFlags,
                                         std::string& error) {
    // Each early return destroys this half-built object, and the destructor undoes just the steps
    // that were reached. The private constructor rules out make_unique.
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!w->videoUp_) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Antialiasing comes from the offscreen target (RenderTarget), so the window's own buffer needs
    // no samples: the same picture on every display, and reading it back is always reliable.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | extraFlags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL also makes the new context current on this thread.
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    return w;
}

// The context goes before its window, and both before the video system they depend on. SDL counts
// starts of the subsystem, so other users of it keep it running.
GlWindow::~GlWindow() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoUp_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace host
