/*
 * Holds run-time pictures in one table by name. Set puts a new Bitmap in place of the old one
 * instead of changing it, so whoever still holds a pointer from Find keeps the old pixels after a
 * replacement or removal.
 */
#include "engine/ui/Bitmaps.h"

#include <map>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> table;
    return table;
}
uint64_t nextVersion = 1;
// Clears the table but not nextVersion, so a name set again later does not repeat an earlier
// version.
StaticReset reset([] { Table().clear(); });
}  // namespace

void Bitmaps::Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->rgba = std::move(rgba);
    bitmap->version = nextVersion++;
    Table()[name] = std::move(bitmap);
}

std::shared_ptr<const Bitmap> Bitmaps::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void Bitmaps::Remove(std::string_view name) {
    if (auto it = Table().find(name); it != Table().end()) Table().erase(it);
}

}  // namespace engine
