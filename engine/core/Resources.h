#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text assets by resource path ("Jsons/REPO_dailyRewards" -> <root>/Jsons/REPO_dailyRewards.json).
class Resources {
  public:
    static std::optional<std::string> LoadText(std::string_view resourcePath);
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Counts requests; the runtime keeps no asset caches of its own to free.
    static void UnloadUnusedAssets();
    static int unloadRequests();
};

}  // namespace engine
