/*
 * Reads text assets from below one root directory and counts the requests to unload assets. Each
 * load goes to the disk again, and a path that is refused, not found or unreadable gives an empty
 * optional.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Statics.h"

namespace engine {
namespace {
std::filesystem::path root = HANGAR_RESOURCE_DIR;
int unloads = 0;
// Only the counter is reset; a root set with SetRoot stays.
StaticReset reset([] { unloads = 0; });
}  // namespace

void Resources::SetRoot(std::filesystem::path r) {
    root = std::move(r);
}
const std::filesystem::path& Resources::Root() {
    return root;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    // Only paths inside the root: no parent steps, no absolute paths (which would replace it).
    if (resourcePath.empty() || resourcePath.find("..") != std::string_view::npos ||
        std::filesystem::path(resourcePath).has_root_path())
        return {};
    // The first regular file wins: "a" tries a.json, then a.txt, then a itself.
    for (const char* ext : {".json", ".txt", ""}) {
        std::filesystem::path p = root / (std::string(resourcePath) + ext);
        std::error_code ec;
        // With the error code, a failed lookup counts as no file instead of throwing.
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) return {};
        return text.str();
    }
    return {};
}

void Resources::UnloadUnusedAssets() {
    ++unloads;
}
int Resources::unloadRequests() {
    return unloads;
}

}  // namespace engine
