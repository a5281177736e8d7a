#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Pictures the game downloads: the addresses it takes, the most bytes it takes in, and the
// decoding of PNG or JPEG bytes into pixels.
struct Picture {
    int width = 0;
    int height = 0;
    // Rows top to bottom, R, G, B, A.
    std::vector<uint8_t> rgba;
};

class Pictures {
  public:
    static constexpr size_t kMaxDownloadBytes = 2 * 1024 * 1024;
    // Longest side a decoded picture may have.
    static constexpr int kMaxSide = 4096;

    // Only https addresses are fetched: a picture fetched in the clear could be swapped on the way.
    static bool IsFetchable(std::string_view address);
    // PNG or JPEG bytes; none for anything else, a broken picture, or one larger than kMaxSide.
    static std::optional<Picture> Decode(std::string_view bytes);
    // A file of the app's data folder.
    static std::filesystem::path DataFile(const std::string& name);
};

}  // namespace platform
