// Window changes on the desktop: the size the game draws at follows the window through full screen
// and resizes, even where no window manager carries out a full-screen request (Xvfb), and F12's
// pictures go where a desktop user looks for them. The window tests need a display (CI runs the
// tests under xvfb-run); without one they are skipped and say why.

#if SKYTURN_HAVE_DESKTOP

#include "host/desktop/DesktopHost.h"
#include "host/desktop/GlWindow.h"
#include "host/desktop/ScreenshotFolder.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

// Last, and its macros undone: X11's None and Bool would break the test framework's names.
#include <epoxy/glx.h>
#undef None
#undef Bool
#undef Status
#undef True
#undef False

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Events handled and frames swapped for a while, as the host's loop does.
void pump(host::GlWindow& window, int milliseconds) {
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
    while (SDL_GetTicks() < end) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_GL_SwapWindow(window.window());
        SDL_Delay(10);
    }
}

// The window's drawable as the X server has it.
glm::ivec2 serverSize() {
    unsigned w = 0, h = 0;
    glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_WIDTH, &w);
    glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_HEIGHT, &h);
    return {static_cast<int>(w), static_cast<int>(h)};
}

TEST(WindowChangeTest, TheDrawableSizeIsTheWindowsThroughFullScreenAndResizes) {
    std::string why;
    if (!host::DesktopHost::displayAvailable(why))
        GTEST_SKIP() << "no window test: " << why;
    auto window = host::GlWindow::open("skyturn window test", 480, 320, SDL_WINDOW_RESIZABLE, why);
    if (!window)
        GTEST_SKIP() << "no OpenGL 3.3 context on this display: " << why;
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11")
        GTEST_SKIP() << "the server check needs X11, not " << SDL_GetCurrentVideoDriver();
    pump(*window, 200);
    const auto sizes = [&] {
        glm::ivec2 drawable{0}, win{0};
        window->drawableSize(drawable.x, drawable.y);
        window->windowSize(win.x, win.y);
        return std::pair{drawable, win};
    };
    EXPECT_EQ(sizes().first, glm::ivec2(480, 320));

    // Full screen on and off: whether a window manager carries it out or not, the game's figure is
    // the window's own. (Without one SDL believes the window is as large as the screen.)
    for (Uint32 mode : {Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP), Uint32(0)}) {
        SDL_SetWindowFullscreen(window->window(), mode);
        pump(*window, 400);
        const auto [drawable, win] = sizes();
        EXPECT_EQ(drawable, serverSize()) << "full screen " << (mode ? "on" : "off");
        EXPECT_EQ(win, drawable);
    }
    SDL_SetWindowSize(window->window(), 400, 260);
    pump(*window, 400);
    EXPECT_EQ(sizes().first, serverSize());
}

TEST(WindowChangeTest, ScreenshotsGoToThePicturesFolderElseTheDataFolder) {
    TempDir dir;
    const fs::path home = dir.path() / "home", data = dir.path() / "data";
    fs::create_directories(home / ".config");
    std::map<std::string, std::string> env{{"HOME", home.string()}};
    const auto read = [&](const char* name) -> std::optional<std::string> {
        if (auto it = env.find(name); it != env.end())
            return it->second;
        return std::nullopt;
    };
    // Nothing set and no Pictures folder: the data folder, made when missing.
    EXPECT_EQ(host::screenshotFolder(data, read), data);
    EXPECT_TRUE(fs::is_directory(data));
    // A Pictures folder the person has.
    fs::create_directories(home / "Pictures");
    EXPECT_EQ(host::screenshotFolder(data, read), home / "Pictures");
    // The desktop's own setting, as xdg-user-dir reads it; a setting of home itself means none.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(host::screenshotFolder(data, read), home / "Bilder");
    EXPECT_TRUE(fs::is_directory(home / "Bilder"));
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    EXPECT_EQ(host::screenshotFolder(data, read), home / "Pictures");
    // The environment first.
    env["XDG_PICTURES_DIR"] = (dir.path() / "shots").string();
    EXPECT_EQ(host::screenshotFolder(data, read), dir.path() / "shots");
    // The file name carries the time, in the folder given.
    const fs::path file = host::DesktopHost::screenshotName(dir.path() / "shots");
    EXPECT_EQ(file.parent_path(), dir.path() / "shots");
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_EQ(file.filename().string().rfind("skyturn-", 0), 0u);
}

} // namespace

#endif
