#include "host/desktop/DesktopHost.h"

#include "battle/BattleReport.h"

#include "host/InputRecorder.h"
#include "host/WorldHash.h"
#include "host/desktop/DesktopInput.h"
#include "host/desktop/GlWindow.h"
#include "host/desktop/PngWriter.h"
#include "host/desktop/RenderTarget.h"
#include "host/desktop/SceneRenderer.h"
#include "host/desktop/ScreenshotFolder.h"
#include "host/desktop/SdlAudioBackend.h"
#include "host/desktop/SdlShareSheet.h"
#include "host/desktop/UiRenderer.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "services/ShareSheet.h"
#include "services/SystemdNotifications.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <optional>
#include <spdlog/spdlog.h>

namespace host {

namespace {

// Without vsync the loop paces itself to this, so that it does not spin a core for frames nobody sees.
constexpr double kFrameCapSeconds = 1.0 / 60.0;

bool saveScreenshot(const RenderTarget& target, const std::filesystem::path& file) {
    std::string error;
    if (!writePng(file, target.width(), target.height(), target.readPixels(), error)) {
        spdlog::error("HOST: {}", error);
        return false;
    }
    return true;
}

// Sound stops while the window is in the background (when the sound goes through SDL).
void holdSound(platform::Engine& engine, bool held) {
    if (auto* sdl = dynamic_cast<SdlAudioBackend*>(&engine.audio().backend()))
        sdl->setOutputPaused(held);
}

} // namespace

bool DesktopHost::displayAvailable(std::string& why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string display = wayland && *wayland ? wayland : x11 && *x11 ? x11 : "";
    if (display.empty()) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = "SDL cannot open display " + display + ": " + SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "display " + display;
    return true;
}

std::filesystem::path DesktopHost::screenshotName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return folder / fmt::format("skyturn-{}.png", stamp);
}

void DesktopHost::followDrawableSize(GlWindow& window, RenderTarget& target, int& width, int& height,
                                     InputRecorder* recorder) {
    int w = 0, h = 0;
    window.drawableSize(w, h);
    if (w == width && h == height)
        return;
    spdlog::info("HOST: the window now draws {}x{} (was {}x{})", w, h, width, height);
    if (recorder)
        recorder->notKept("a change of the window's size (the touches after it are on another screen)");
    width = w;
    height = h;
    std::string error;
    if (!target.resize(w, h, error))
        spdlog::error("HOST: {}", error); // once: the next try is at the next change of size
    engine_.setScreenSize(target.width(), target.height());
}

int DesktopHost::run(RunStats& stats) {
    std::string error;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<GlWindow> window =
        GlWindow::open("Skyturn", options_.windowWidth, options_.windowHeight, flags, error);
    if (!window) {
        spdlog::error("HOST: {}", error);
        return 1;
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    spdlog::info("HOST: {} on {}, vsync {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), vsync ? "on" : "off");

    SceneRenderer renderer(engine_.content().contentDir());
    if (!renderer.init(error)) {
        spdlog::error("HOST: {}", error);
        return 1;
    }
    // Sharing copies the text and link to the clipboard while the window is up.
    services::setShareSheet(std::make_unique<SdlShareSheet>());
    struct ShareSheetOff {
        ~ShareSheetOff() { services::setShareSheet(nullptr); }
    } shareSheetOff;
    // The reminder reaches the person through the desktop's scheduler (it needs no window, so it stays
    // for the report at exit); test runs keep it in memory (SKYTURN_NOTIFICATIONS=recording) so they
    // never touch the session of whoever runs them.
    const char* notifications = std::getenv("SKYTURN_NOTIFICATIONS");
    if (!notifications || std::string_view(notifications) != "recording") {
        services::SystemdNotifications::Options reminder;
        reminder.icon = (engine_.content().contentDir() / "ui" / "icon_0.png").string();
        services::setLocalNotifications(
            std::make_unique<services::SystemdNotifications>(std::move(reminder)));
    }

    UiRenderer ui;
    const bool uiReady = ui.init(error);
    if (!uiReady)
        spdlog::error("HOST: the interface is not drawn: {}", error);

    int width = 0, height = 0;
    window->drawableSize(width, height);
    RenderTarget target;
    if (!target.resize(width, height, error)) {
        spdlog::error("HOST: {}", error);
        return 1;
    }
    spdlog::info("HOST: drawing {}x{}, {}x antialiasing", width, height, target.samples());
    engine_.setScreenSize(width, height);
    engine_.input().setMouseAsTouch(true); // a mouse user can do what a finger does
    DesktopInput input;
    std::optional<InputRecorder> recorder;
    if (!options_.recordFile.empty()) {
        ScriptStart begun = recordedStart_;
        begun.width = width;
        begun.height = height;
        if (!recorder.emplace().open(options_.recordFile, begun, error)) {
            spdlog::error("HOST: {}", error);
            return 2;
        }
        input.setRecorder(&*recorder);
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    // A fixed frame replaces the measured one: the battle then plays as the headless host plays it,
    // frame for frame, however fast this machine draws.
    const std::optional<double> fixedFrame = options_.fixedFrame;
    if (fixedFrame)
        spdlog::info("HOST: every frame advances {:.6f} s of game time", *fixedFrame);
    // With a fixed frame --seconds counts frames, as headless: pauses (an advert, a menu) then take
    // their frames too, and a run stops in the same frame as its headless twin.
    std::optional<std::uint64_t> fixedFrameLimit;
    if (fixedFrame && options_.seconds)
        fixedFrameLimit = static_cast<std::uint64_t>(std::ceil(*options_.seconds / *fixedFrame - 1e-6));
    running_ = true;
    bool screenshotAsked = false; // F12 this frame
    int exitCode = 0;
    while (running_) {
        const auto frameStart = Clock::now();
        if (recorder)
            recorder->beginFrame(engine_);
        int windowW = -1, windowH = -1; // measured once a frame, when an input event needs it
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT) {
                running_ = false;
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window->window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                screenshotAsked = true;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                holdSound(engine_, true);
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                holdSound(engine_, false);
            } else {
                if (windowW < 0)
                    window->windowSize(windowW, windowH);
                input.feed(e, engine_.input(), windowW, windowH, width, height);
            }
        }
        // The drawable is read afresh each frame: full screen, a resize or a window manager that
        // refuses either do not all send the same window event, and some send none.
        followDrawableSize(*window, target, width, height, recorder ? &*recorder : nullptr);
        // Which frame the input just taken belongs to, on the game's own clock (tools/mouse-replay
        // follows it to time the mouse).
        spdlog::trace("HOST: frame {} at {:.6f} s", stats.frames + 1, engine_.time().unscaledTime);
        noteSceneStart(engine_);
        engine_.frame(fixedFrame ? *fixedFrame : std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        ++stats.frames;
        // The duel is set up once start-up has run, as in the headless host.
        if (stats.frames == 1 && options_.duel && !battle::startDuel(engine_))
            spdlog::error("HOST: --duel: the scene has no battle director or lacks the duel's planes");

        target.bind();
        renderer.render(engine_, target.width(), target.height());
        if (uiReady)
            ui.draw(engine_.scene(), target.width(), target.height());

        const double gameTime = engine_.time().time;
        if (screenshotAsked) {
            screenshotAsked = false;
            const std::filesystem::path dataDir =
                options_.dataDir.empty() ? platform::SettingsStore::defaultDataDir() : options_.dataDir;
            const std::filesystem::path file = screenshotName(screenshotFolder(dataDir));
            if (saveScreenshot(target, file))
                spdlog::info("HOST: screenshot saved to {}", file.string());
        }
        if (!options_.screenshotFile.empty() && gameTime + 1e-9 >= options_.screenshotAt) {
            if (saveScreenshot(target, options_.screenshotFile))
                spdlog::info("HOST: screenshot {} at {:.2f} s of game time", options_.screenshotFile.string(),
                             gameTime);
            else
                exitCode = 2;
            running_ = false;
        }
        target.present();
        SDL_GL_SwapWindow(window->window());

        if (engine_.quitRequested() || (options_.frames && stats.frames >= *options_.frames) ||
            (options_.seconds && !fixedFrame && gameTime + 1e-9 >= *options_.seconds) ||
            (fixedFrameLimit && stats.frames >= *fixedFrameLimit))
            running_ = false;
        // A fixed frame is paced to the wall clock (no faster than real time); a slow machine runs
        // the game slower instead of in longer steps.
        if (!vsync || fixedFrame) {
            const double cap = fixedFrame ? *fixedFrame : kFrameCapSeconds;
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (spent < cap)
                SDL_Delay(static_cast<Uint32>((cap - spent) * 1000.0));
        }
    }
    if (recorder)
        recorder->finish();
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return exitCode;
}

} // namespace host
