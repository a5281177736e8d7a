#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One content bundle of the event race in our own container: a JSON document holding data
// only, never code.
//
//   {"bundle": "jsons", "format": 1,
//    "assets": [{"path": "assets/event/jsons/repo_eventcars.json", "text": "..."}, ...],
//    "scenes": ["Event"]}
//
// Asset paths are lower case, relative, "/"-separated, without empty, "." or ".." pieces; each
// appears once. "scenes" names the scenes the bundle carries (it may be absent). A bundle is
// checked whole when it is read: anything else, or anything beyond the caps, is refused.
class ContentBundle {
  public:
    static constexpr int kFormat = 1;
    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr size_t kMaxManifestBytes = 64u << 10;
    static constexpr size_t kMaxAssets = 4096;
    static constexpr size_t kMaxPathLength = 256;
    static constexpr size_t kMaxSceneNameLength = 64;

    // The 128-bit content hash of the bytes (MD5) as 32 lower-case hexadecimal digits.
    static std::string HashOf(std::string_view bytes);
    // The content hash a manifest gives: its sixth line split at ":", the second piece trimmed,
    // 32 hexadecimal digits (returned in lower case). None, with the problem, otherwise.
    static std::optional<std::string> ManifestHash(std::string_view manifest, std::string& problem);
    // None, with the problem, for anything but a well-formed container within the caps.
    static std::optional<ContentBundle> Read(std::string_view bytes, std::string& problem);

    const std::string& name() const { return name_; }
    // In the order of the container.
    const std::vector<std::string>& GetAllAssetNames() const { return paths_; }
    // Null when the bundle has no asset of that path.
    const std::string* LoadAsset(const std::string& path) const;
    const std::vector<std::string>& scenePaths() const { return scenes_; }

  private:
    std::string name_;
    std::vector<std::string> paths_;
    std::map<std::string, std::string> texts_;
    std::vector<std::string> scenes_;
};
