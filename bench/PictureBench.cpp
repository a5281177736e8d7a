#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "app/frontend/PictureShapes.h"
#include "app/frontend/PictureTable.h"
#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// One 1080 x 1920 frame drawn in software with every row of the shipped picture table on screen,
// each with its badge. The pictures are rendered from the font on the first frame only: the
// counter "fontRenders" stays at the number of distinct pictures however many frames are drawn.
void FrameWithEveryPicture(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    frontend::SdlSession session(0);
    const frontend::PictureTable table = frontend::PictureTable::LoadShipped();
    frontend::DrawList list;
    std::set<std::string> distinct;
    const int columns = static_cast<int>(std::ceil(std::sqrt(table.size() * kWidth / double(kHeight))));
    const float cell = static_cast<float>(kWidth) / static_cast<float>(columns);
    int at = 0;
    for (const auto& [name, picture] : table.rows()) {
        if (picture.plain()) continue;
        distinct.insert(picture.text);
        const engine::Rect rect{static_cast<float>(at % columns) * cell,
                                kHeight - static_cast<float>(at / columns + 1) * cell, cell, cell};
        frontend::PictureShapes::Add(list, picture, rect, engine::Color::White(), 0, false, name);
        ++at;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!session.ok() || !renderer) {
        state.SkipWithError("cannot draw off-screen");
        return;
    }
    {
        frontend::SdlRenderer painter(renderer);
        const frontend::ScreenMapping mapping(kWidth, kHeight, kWidth, kHeight);
        if (!painter.pictures().ok()) state.SkipWithError("the picture font does not open");
        // The first frame renders every picture from the font, the second keeps the shapes seen
        // again: each is timed on its own ("firstFrameMs", "secondFrameMs"), and the loop times
        // the frames a running game draws after them.
        for (const char* counter : {"firstFrameMs", "secondFrameMs"}) {
            const auto start = std::chrono::steady_clock::now();
            painter.Draw(list, mapping);
            SDL_RenderPresent(renderer);
            state.counters[counter] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        for (auto _ : state) {
            painter.Draw(list, mapping);
            SDL_RenderPresent(renderer);
        }
        state.counters["pictures"] = static_cast<double>(at);
        state.counters["distinct"] = static_cast<double>(distinct.size());
        state.counters["fontRenders"] = static_cast<double>(painter.pictures().renders());
        if (painter.pictures().renders() != static_cast<int>(distinct.size()))
            state.SkipWithError("a picture was rendered from the font more than once");
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(FrameWithEveryPicture)->Unit(benchmark::kMillisecond);

}  // namespace
