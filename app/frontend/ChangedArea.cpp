/*
 * Compares two frames command by command and answers with the pixels to draw again. Between pairs
 * equal commands through a sorted array of hashes, with == as the final word, then collects the
 * bounds of unpaired commands from both frames, because a changed command has to vanish where it
 * was and appear where it is. PixelsOf clamps those bounds to the output, and Merged makes the
 * areas disjoint before their share is weighed.
 */
#include "app/frontend/ChangedArea.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace frontend {
namespace {
// Beyond this share of the output, drawing the changed areas one by one costs more than
// drawing the whole frame once.
constexpr double kWholeShare = 0.5;

size_t Mix(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

size_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

size_t MixRect(size_t h, const engine::Rect& r) {
    return Mix(Mix(Mix(Mix(h, Bits(r.x)), Bits(r.y)), Bits(r.width)), Bits(r.height));
}

// Equal commands hash alike; most unequal ones differ in place, colour or text.
size_t HashOf(const DrawCommand& c) {
    size_t h = Mix(c.item.index(), std::hash<std::string>()(c.source));
    if (c.clip) h = MixRect(h, *c.clip);
    if (const RectShape* s = c.shape()) {
        h = MixRect(h, s->rect);
        // Red 1 alone and green 0.5 alone give the same sum; such a clash costs only one more
        // comparison in Between. Fields left out of the hash are likewise settled there by ==.
        h = Mix(Mix(h, Bits(s->color.r + 2 * s->color.g + 4 * s->color.b + 8 * s->color.a)),
                Bits(s->rotationDegrees));
        h = Mix(Mix(h, std::hash<std::string>()(s->label)), std::hash<std::string>()(s->picture));
    }
    if (const TextBlock* t = c.text()) {
        h = MixRect(h, t->rect);
        for (const TextRun& run : t->runs)
            h = Mix(Mix(h, std::hash<std::string>()(run.text)), Bits(run.color.a));
    }
    return h;
}

// Rounds outward so that partly covered pixels count: x from 10.4 to 20.2 becomes pixel 10 with
// width 11. A rectangle wholly off the output ends with zero width or height, never a negative
// one.
SDL_Rect PixelsOf(const engine::Rect& r, int width, int height) {
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(r.xMax())));
    const int y1 = std::min(height, static_cast<int>(std::ceil(r.yMax())));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Touching edges count as meeting: x 0 with width 10 meets x 10.
bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Rectangles that meet become their union, until none meet.
std::vector<SDL_Rect> Merged(std::vector<SDL_Rect> areas) {
    // Another pass is needed after a merge, because the grown area may now reach one that was
    // already passed over. Each merge removes an area, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (Meet(areas[i], areas[j])) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    // The erase moved the next area into slot j, so j steps back to look at it.
                    --j;
                }
    }
    return areas;
}
}  // namespace

std::vector<SDL_Rect> ChangedArea::Between(const DrawList& before,
                                           const std::vector<engine::Rect>& beforeBounds, const DrawList& now,
                                           const std::vector<engine::Rect>& nowBounds, int width,
                                           int height) {
    const std::vector<SDL_Rect> whole{SDL_Rect{0, 0, width, height}};
    const auto& was = before.commands();
    const auto& is = now.commands();
    if (!(before.background == now.background) || beforeBounds.size() != was.size() ||
        nowBounds.size() != is.size())
        return whole;
    // Each command of the old frame by hash, in list order within a hash; matched from the
    // earliest on. One sorted array, so a frame costs no allocation per command.
    std::vector<std::pair<size_t, uint32_t>> byHash(was.size());
    // The index as second member keeps equal hashes in list order, and lets the search for {hash,
    // 0} land on the earliest of them.
    for (uint32_t j = 0; j < was.size(); ++j) byHash[j] = {HashOf(was[j]), j};
    std::sort(byHash.begin(), byHash.end());
    std::vector<char> kept(was.size(), 0);
    std::vector<SDL_Rect> areas;
    int64_t lastKept = -1;
    for (size_t i = 0; i < is.size(); ++i) {
        const size_t hash = HashOf(is[i]);
        int64_t match = -1;
        auto at = std::lower_bound(byHash.begin(), byHash.end(), std::pair<size_t, uint32_t>{hash, 0});
        // The kept flag gives each old command to one new command at most, so a duplicate added in
        // the new frame still counts as changed.
        for (; at != byHash.end() && at->first == hash; ++at)
            if (!kept[at->second] && was[at->second] == is[i]) {
                match = at->second;
                break;
            }
        if (match < 0) {
            areas.push_back(PixelsOf(nowBounds[i], width, height));
            continue;
        }
        // Kept commands drawn in another order may cover each other differently anywhere.
        if (match < lastKept) return whole;
        lastKept = match;
        kept[static_cast<size_t>(match)] = 1;
    }
    for (size_t j = 0; j < was.size(); ++j)
        if (!kept[j]) areas.push_back(PixelsOf(beforeBounds[j], width, height));
    // Empty areas go before merging; one lying on the edge of the output could otherwise meet a
    // real area or stretch a union.
    std::erase_if(areas, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    areas = Merged(std::move(areas));
    double covered = 0;
    for (const SDL_Rect& r : areas) covered += static_cast<double>(r.w) * r.h;
    // The areas no longer overlap, so the sum counts no pixel twice. On 1000 x 800, anything above
    // 400000 pixels gives the whole output.
    if (covered > kWholeShare * static_cast<double>(width) * height) return whole;
    return areas;
}

}  // namespace frontend
