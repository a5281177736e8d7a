/*
 * Checks picture addresses, turns downloaded PNG or JPEG bytes into RGBA pixels through SDL, and
 * places files under the app's data folder. Nothing here keeps state, so the calls can come in any
 * order. A build without HANGAR_WINDOW has no decoder and answers none for every input.
 */
#include "platform/Pictures.h"

#include <cctype>
#include <cstring>

#include "engine/core/Application.h"

#ifdef HANGAR_WINDOW
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace platform {

bool Pictures::IsFetchable(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone is refused: at least one character must follow its eight.
    if (address.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
    return true;
}

#ifdef HANGAR_WINDOW
std::optional<Picture> Pictures::Decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return std::nullopt;
    const bool known = IMG_isPNG(source) || IMG_isJPG(source);
    // The 0 leaves the stream open after loading, so the close below is the only one, whether or
    // not the format was known.
    SDL_Surface* loaded = known ? IMG_Load_RW(source, 0) : nullptr;
    SDL_RWclose(source);
    if (!loaded) return std::nullopt;
    std::optional<Picture> picture;
    if (loaded->w > 0 && loaded->h > 0 && loaded->w <= kMaxSide && loaded->h <= kMaxSide) {
        if (SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
            picture.emplace();
            picture->width = pixels->w;
            picture->height = pixels->h;
            const size_t row = static_cast<size_t>(pixels->w) * 4;
            picture->rgba.resize(row * static_cast<size_t>(pixels->h));
            SDL_LockSurface(pixels);
            // SDL may pad a surface's rows, so each is copied alone: 3 pixels need 12 bytes even
            // where pitch is larger.
            for (int y = 0; y < pixels->h; ++y)
                std::memcpy(
                    picture->rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(pixels->pixels) + static_cast<size_t>(y) * pixels->pitch,
                    row);
            SDL_UnlockSurface(pixels);
            SDL_FreeSurface(pixels);
        }
    }
    SDL_FreeSurface(loaded);
    return picture;
}
#else
std::optional<Picture> Pictures::Decode(std::string_view) {
    return std::nullopt;
}
#endif

std::filesystem::path Pictures::DataFile(const std::string& name) {
    return engine::Application::persistentDataPath() / name;
}

}  // namespace platform
