#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backend/ContentBundle.h"

// The on-device content cache. Each bundle is kept as a file named after it ("jsons",
// "motors", "event") directly in the app's data folder; the cache holds a bundle at a hash when
// that file's bytes have that hash. Loaded bundles stay in memory for the process run until
// UnloadAll, across scene loads.
class ContentBundleCache {
  public:
    // The data folder is known.
    static bool ready();
    static std::filesystem::path FileOf(std::string_view name);
    static bool IsVersionCached(std::string_view name, std::string_view hash);
    // Writes the bytes as the bundle's file through a temporary file and a rename, so a crash
    // leaves the old file or the new one. False, with the problem, and the old file kept.
    static bool Save(std::string_view name, std::string_view bytes, std::string& problem);
    // Reads the bundle's file, checks its bytes against the hash and its form, and keeps it
    // loaded under its name (replacing a bundle of that name). Null, with the problem, otherwise.
    static std::shared_ptr<const ContentBundle> Load(std::string_view name, std::string_view hash,
                                                     std::string& problem);
    static std::shared_ptr<const ContentBundle> Loaded(std::string_view name);
    static void UnloadAll();
    static int loadedCount();
};
