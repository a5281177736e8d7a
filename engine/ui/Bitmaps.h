#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pixels made at run time (a downloaded picture), shown by any image whose sprite has the
// bitmap's name. Rows top to bottom, 4 bytes a pixel in R, G, B, A order.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Changes whenever the pixels under the name are replaced.
    uint64_t version = 0;
};

class Bitmaps {
  public:
    // Adds or replaces the bitmap under the name.
    static void Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    static std::shared_ptr<const Bitmap> Find(std::string_view name);
    static void Remove(std::string_view name);
};

}  // namespace engine
