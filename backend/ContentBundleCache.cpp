/*
 * Keeps bundles in two places: as files in the data folder and, once loaded, as shared objects in
 * a map by name. Save only writes the file; Load reads it back, checks it and puts it in the map,
 * where Loaded finds it without touching the disk. The hash is recomputed from the file's bytes
 * each time, so no separate record of versions has to be kept in step with the files.
 */
#include "backend/ContentBundleCache.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/FileInput.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Statics.h"

namespace {
// The transparent comparison lets Loaded search with a string_view without building a string.
std::map<std::string, std::shared_ptr<const ContentBundle>, std::less<>> loaded;
engine::StaticReset reset([] { loaded.clear(); });

// The file's bytes, none when it cannot be read or is beyond the bundle cap.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& problem) {
    std::string bytes;
    std::string why;
    switch (engine::FileInput::Read(file, ContentBundle::kMaxBytes, bytes, why)) {
        case engine::FileInput::Outcome::Absent:
            problem = "no saved file " + file.string();
            return std::nullopt;
        case engine::FileInput::Outcome::Refused:
            problem = "the saved file is not read: " + why;
            return std::nullopt;
        case engine::FileInput::Outcome::Read:
            break;
    }
    return bytes;
}
}  // namespace

bool ContentBundleCache::ready() {
    return !engine::Application::persistentDataPath().empty();
}

std::filesystem::path ContentBundleCache::FileOf(std::string_view name) {
    return engine::Application::persistentDataPath() / std::string(name);
}

// Reads and hashes the whole file on each call. An absent or unreadable file simply counts as not
// cached, and the reason is dropped. `hash` has to be in lower case, as ManifestHash returns it.
bool ContentBundleCache::IsVersionCached(std::string_view name, std::string_view hash) {
    std::string problem;
    const std::optional<std::string> bytes = ReadFile(FileOf(name), problem);
    return bytes && ContentBundle::HashOf(*bytes) == hash;
}

bool ContentBundleCache::Save(std::string_view name, std::string_view bytes, std::string& problem) {
    return engine::FileOutput::Write(FileOf(name), bytes, problem);
}

std::shared_ptr<const ContentBundle> ContentBundleCache::Load(std::string_view name, std::string_view hash,
                                                              std::string& problem) {
    const std::optional<std::string> bytes = ReadFile(FileOf(name), problem);
    if (!bytes) return nullptr;
    // The hash is compared before the bytes are parsed, so a stale or damaged file is reported as
    // a mismatch and not as a format problem.
    if (ContentBundle::HashOf(*bytes) != hash) {
        problem = "the saved file of '" + std::string(name) + "' does not match the manifest's hash";
        return nullptr;
    }
    std::optional<ContentBundle> bundle = ContentBundle::Read(*bytes, problem);
    if (!bundle) return nullptr;
    // A matching hash does not tell which bundle the file holds. Without this test a bundle could
    // be kept under another one's name.
    if (bundle->name() != name) {
        problem = "the saved file of '" + std::string(name) + "' holds the bundle '" + bundle->name() + "'";
        return nullptr;
    }
    auto shared = std::make_shared<const ContentBundle>(std::move(*bundle));
    // Reached only after every check, so a failed Load leaves an earlier bundle of this name in
    // the map. Holders of a replaced bundle keep it alive through their own shared pointer.
    loaded.insert_or_assign(std::string(name), shared);
    return shared;
}

std::shared_ptr<const ContentBundle> ContentBundleCache::Loaded(std::string_view name) {
    const auto found = loaded.find(name);
    return found == loaded.end() ? nullptr : found->second;
}

// Drops only the map's share; a bundle still held elsewhere lives on until its last holder lets
// go.
void ContentBundleCache::UnloadAll() {
    loaded.clear();
}

int ContentBundleCache::loadedCount() {
    return static_cast<int>(loaded.size());
}
