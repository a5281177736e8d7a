#include "app/frontend/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/frontend/ChangedArea.h"
#include "app/frontend/EventTranslator.h"
#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"
#include "app/frontend/WindowWatch.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/ui/TextMetrics.h"

namespace frontend {
namespace {
constexpr int kDefaultFrameRate = 60;
// Room left for the desktop's title bar and panels when the window must shrink.
constexpr int kDisplayMargin = 80;

double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double FramePeriodSeconds() {
    int rate =
        engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : kDefaultFrameRate;
    return 1.0 / rate;
}

// Window events after which what the window shows must be drawn again.
bool LosesTheDrawing(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

// SDL falls back to drivers that show nothing when there is no display; a window run only
// uses them when asked to by name (SDL_VIDEODRIVER), as tests do.
bool ShowsOnADisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    return name != "offscreen" && name != "dummy";
}

void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= kDisplayMargin) return;
    float k = std::min({1.f, static_cast<float>(usable.w) / static_cast<float>(width),
                        static_cast<float>(usable.h - kDisplayMargin) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * k));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * k));
}

// Whether an OpenGL renderer is itself drawn on the CPU (Mesa's llvmpipe or softpipe, as under
// Xvfb). Its rasterizer threads then cost far more than SDL's software renderer for the same frame.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = SDL_GL_GetCurrentContext() && getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
           text.find("Software Rasterizer") != std::string::npos;
}

// SDL's software renderer of a window draws into the window's own surface.
bool DrawsOnTheWindowSurface(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
           std::strcmp(info.name, "software") == 0 && SDL_RenderGetWindow(renderer) != nullptr;
}

struct WindowParts {
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{nullptr, SDL_DestroyRenderer};
};

// Names the problem in the result; empty when the window and its renderer are open.
std::string Open(WindowParts& parts, const WindowOptions& options) {
    int width = options.windowWidth, height = options.windowHeight;
    FitToDisplay(width, height);
    parts.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!parts.window) return std::string("cannot open the window: ") + SDL_GetError();
    // The software renderer shows its frames through the window system's own image, not through
    // an OpenGL texture (which would be drawn on the CPU again wherever OpenGL is).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    parts.renderer.reset(SDL_CreateRenderer(parts.window.get(), -1, SDL_RENDERER_ACCELERATED));
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (parts.renderer && !(asked && *asked) && DrawsOnTheCpu(parts.renderer.get())) parts.renderer.reset();
    if (!parts.renderer)
        parts.renderer.reset(SDL_CreateRenderer(parts.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!parts.renderer) return std::string("cannot draw in the window: ") + SDL_GetError();
    return {};
}

// Runs frames until the game has quit: events, the game's step, drawing, pacing.
class FrameLoop {
  public:
    FrameLoop(engine::Runtime& runtime, const WindowOptions& options, WindowParts& parts, WindowWatch& watch)
        : runtime_(runtime),
          options_(options),
          parts_(parts),
          watch_(watch),
          painter_(parts.renderer.get()),
          input_(runtime, Mapping(parts.window.get()), NowSeconds),
          last_(NowSeconds() - FramePeriodSeconds()) {
        FontBook& fonts = painter_.fonts();
        engine::TextMetrics::Install(
            [&fonts](std::string_view line, int size, bool bold) {
                return fonts.LayoutExtent(std::string(line), size, bold).width;
            },
            [&fonts](int size) { return fonts.LayoutExtent(" ", size, false).lineHeight; });
    }
    // The UI lays texts out with the font it is drawn in only while the window shows them.
    ~FrameLoop() { engine::TextMetrics::UseEstimate(); }

    void Run() {
        while (!runtime_.quitRequested()) {
            double start = NowSeconds();
            if (!Events()) continue;
            if (options_.step)
                options_.step(start - last_);
            else
                runtime_.Step(start - last_);
            last_ = start;
            // The frame is drawn first and shown at its deadline, so frames reach the screen a
            // period apart however long each one took to draw.
            const bool changed = Draw();
            Pace();
            if (changed) Show();
        }
    }

  private:
    ScreenMapping Mapping(SDL_Window* window) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return ScreenMapping(options_.logicalWidth, options_.logicalHeight, w, h);
    }

    // Sleeps to the next frame's deadline; deadlines advance by whole periods so the average
    // rate holds, and a late frame starts the count again instead of rushing to catch up.
    void Pace() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point now = Clock::now();
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FramePeriodSeconds()));
        deadline_ = std::max(deadline_ + period, now);
        std::this_thread::sleep_until(deadline_);
    }

    // Hands the window's events on; false when no frame is to run now. Only a pause of the
    // window's own (minimised) stops the frames: the game's step knows other pauses.
    bool Events() {
        input_.SetWindowMapping(Mapping(parts_.window.get()));
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (LosesTheDrawing(event)) stale_ = true;
            watch_.Note(event);
            input_.Handle(event);
        }
        // A window destroyed under the game ends it as its close does.
        if (watch_.gone()) engine::Application::Quit();
        if (input_.pausedByWindow() != away_) {
            away_ = input_.pausedByWindow();
            if (options_.awayChanged) options_.awayChanged(away_);
        }
        if (runtime_.quitRequested()) return false;
        if (!input_.pausedByWindow()) return true;
        SDL_WaitEventTimeout(nullptr, 100);
        last_ = NowSeconds();
        return false;
    }

    // Draws the frame at the renderer's output size (the window's pixels), unless it would show
    // just what the window holds already; true when there is a new frame to show. Only the areas
    // that changed since the last frame shown are drawn again: straight into the window's own
    // pixels under the software renderer (which keeps them), else into a texture that keeps the
    // frame.
    bool Draw() {
        list_.Clear();
        if (options_.drawFrame) options_.drawFrame(list_);
        int w = 0, h = 0;
        SDL_Renderer* renderer = parts_.renderer.get();
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (!stale_ && w == shownWidth_ && h == shownHeight_ && list_.SameDrawing(shown_)) return false;
        const ScreenMapping mapping(options_.logicalWidth, options_.logicalHeight, w, h);
        bounds_ = painter_.Bounds(list_, mapping);
        const bool whole = stale_ || w != shownWidth_ || h != shownHeight_;
        changed_ = whole ? std::vector<SDL_Rect>{SDL_Rect{0, 0, w, h}}
                         : ChangedArea::Between(shown_, shownBounds_, list_, bounds_, w, h);
        if (onSurface_) {
            for (const SDL_Rect& area : changed_) painter_.DrawWithin(list_, bounds_, mapping, area);
            SDL_RenderFlush(renderer);
        } else if (!Kept(w, h)) {
            painter_.Draw(list_, mapping);
        } else {
            SDL_SetRenderTarget(renderer, kept_.get());
            for (const SDL_Rect& area : changed_) painter_.DrawWithin(list_, bounds_, mapping, area);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, kept_.get(), nullptr, nullptr);
        }
        std::swap(list_, shown_);
        std::swap(bounds_, shownBounds_);
        shownWidth_ = w;
        shownHeight_ = h;
        stale_ = false;
        return true;
    }

    // The software renderer's window is sent only the areas drawn again; other renderers show
    // their whole frame.
    void Show() {
        if (!onSurface_ || SDL_UpdateWindowSurfaceRects(parts_.window.get(), changed_.data(),
                                                        static_cast<int>(changed_.size())) != 0)
            SDL_RenderPresent(parts_.renderer.get());
        if (options_.presented) options_.presented();
    }

    // Whether the texture that keeps the frame is there at this size; a renderer that cannot
    // draw into textures draws every frame whole.
    bool Kept(int w, int h) {
        SDL_Renderer* renderer = parts_.renderer.get();
        if (!SDL_RenderTargetSupported(renderer)) return false;
        if (kept_ && keptWidth_ == w && keptHeight_ == h) return true;
        kept_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!kept_) return false;
        SDL_SetTextureBlendMode(kept_.get(), SDL_BLENDMODE_NONE);
        keptWidth_ = w;
        keptHeight_ = h;
        stale_ = true;
        return true;
    }

    engine::Runtime& runtime_;
    const WindowOptions& options_;
    WindowParts& parts_;
    WindowWatch& watch_;
    SdlRenderer painter_;
    EventTranslator input_;
    DrawList list_;
    // What the window shows, drawn at shownWidth_ x shownHeight_; stale_ once it may be lost.
    DrawList shown_;
    std::vector<engine::Rect> bounds_, shownBounds_;
    int shownWidth_ = 0, shownHeight_ = 0;
    // The output areas drawn for the frame about to be shown.
    std::vector<SDL_Rect> changed_;
    // The renderer draws straight into the window's pixels, which stay between frames.
    const bool onSurface_ = DrawsOnTheWindowSurface(parts_.renderer.get());
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> kept_{nullptr, SDL_DestroyTexture};
    int keptWidth_ = 0, keptHeight_ = 0;
    bool stale_ = true;
    double last_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now();
    bool away_ = false;
};
}  // namespace

bool RunWindow(engine::Runtime& runtime, const WindowOptions& options, std::string& error) {
    WindowWatch watch;
    SdlSession session(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!session.ok()) {
        error = session.error();
        return false;
    }
    if (!ShowsOnADisplay()) {
        error = "cannot open the window: no display (play with --headless, or under xvfb-run)";
        return false;
    }
    engine::Screen::SetResolution(options.logicalWidth, options.logicalHeight);
    WindowParts parts;
    error = Open(parts, options);
    if (!error.empty()) return false;
    watch.Watch(parts.window.get());
    FrameLoop(runtime, options, parts, watch).Run();
    parts.renderer.reset();
    parts.window.reset();
    watch.Settle();
    return true;
}

}  // namespace frontend
