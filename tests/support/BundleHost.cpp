/*
 * Builds small JSON bundles with matching manifests and serves them from memory over loopback
 * HTTP, so a test can steer and watch what a client fetches. A bundle is serialised first and its
 * hash is then written into the manifest; both end up in one map, under the bundle's name and
 * under that name plus ".manifest". Requests run on server threads while the test changes or reads
 * the same state, so one mutex guards the contents, the counts, the log and the failure flag.
 */
#include "support/BundleHost.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "backend/ContentBundle.h"
#include "support/CheckoutPaths.h"
#include "support/TestWorld.h"

namespace test {

// The hash is taken from the finished dump, so nothing may touch the document after that or the
// manifest stops matching the served bytes. The assets come from a sorted map, so equal input
// gives equal bytes. Without scenes the "scenes" key is left out instead of being an empty list.
BundleFiles MakeBundle(const std::string& name, const std::map<std::string, std::string>& assets,
                       const std::vector<std::string>& scenes) {
    nlohmann::json doc = {{"bundle", name}, {"format", 1}, {"assets", nlohmann::json::array()}};
    for (const auto& [path, text] : assets) doc["assets"].push_back({{"path", path}, {"text", text}});
    if (!scenes.empty()) doc["scenes"] = scenes;
    BundleFiles files;
    files.bytes = doc.dump();
    files.manifest = ManifestFor(name, ContentBundle::HashOf(files.bytes));
    return files;
}

std::string ManifestFor(const std::string& name, const std::string& hash) {
    return "ManifestFileVersion: 1\nBundle: " + name +
           "\nBytes: 0\nHashes:\n  ContentHash:\n    Hash: " + hash + "\nAssets:\n";
}

std::map<std::string, BundleFiles> SmallEvent(int levels, const std::string& tableNote) {
    std::map<std::string, std::string> motors;
    for (int k = 1; k <= levels; ++k) {
        const std::string folder = "assets/event/motors/motor" + std::to_string(k) + "/";
        // The raw string ends before the number and a plain literal closes the quote and the
        // brace: k = 2 gives {"sprite":"bundle/top2"}.
        motors[folder + "topdown.json"] = R"({"sprite":"bundle/top)" + std::to_string(k) + "\"}";
        motors[folder + "isometric.json"] = R"({"sprite":"bundle/iso)" + std::to_string(k) + "\"}";
    }
    // The note follows "[1]" inside one asset's text, so changing it alters the bytes of "jsons"
    // and leaves "motors" and "event" as they were.
    return {{"jsons", MakeBundle("jsons", {{"assets/event/jsons/repo_eventcars.json", "[1]" + tableNote},
                                           {"assets/event/jsons/repo_levels.json", "[2]"}})},
            {"motors", MakeBundle("motors", motors)},
            {"event",
             MakeBundle("event", {{"assets/event/scenes/event.json", R"({"scene":"Event"})"}}, {"Event"})}};
}

BundleHost::BundleHost()
    : server_([this](httplib::Server& server) {
          // The group captures the optional suffix with the name, so matches[1] is already a key
          // of files_. Names are limited to lowercase letters.
          server.Get(R"(/bundles/([a-z]+(\.manifest)?))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         std::lock_guard lock(mutex_);
                         const std::string file = request.matches[1];
                         // Counting and logging come before the lookup, so requests answered with
                         // 404 are included.
                         ++counts_[file];
                         std::string query;
                         // GET /bundles/motors?v=2 is logged as "motors?v=2", without the
                         // /bundles/ prefix.
                         for (const auto& [key, value] : request.params)
                             query += (query.empty() ? "?" : "&") + key + "=" + value;
                         seen_.push_back(file + query);
                         const auto found = files_.find(file);
                         if (failing_ || found == files_.end()) {
                             response.status = 404;
                             return;
                         }
                         response.set_content(found->second, "application/octet-stream");
                     });
      }) {}

void BundleHost::Put(const std::string& name, BundleFiles files) {
    // Both entries change under one lock, so no request is served between them.
    std::lock_guard lock(mutex_);
    files_[name] = std::move(files.bytes);
    files_[name + ".manifest"] = std::move(files.manifest);
}

void BundleHost::PutAll(const std::map<std::string, BundleFiles>& bundles) {
    // Put takes the mutex for each bundle; holding it here as well would deadlock, since
    // std::mutex is not recursive.
    for (const auto& [name, files] : bundles) Put(name, files);
}

void BundleHost::ReplaceBytes(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(bytes);
}

void BundleHost::Fail(bool on) {
    std::lock_guard lock(mutex_);
    failing_ = on;
}

std::string BundleHost::Bytes(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Reads the map directly, so it ignores Fail and adds nothing to the counts; an unknown name
    // gives an empty string.
    const auto found = files_.find(name);
    return found == files_.end() ? "" : found->second;
}

int BundleHost::Count(const std::string& file) const {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find(file);
    return found == counts_.end() ? 0 : found->second;
}

std::vector<std::string> BundleHost::Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void ServeToolBundles(BundleHost& host) {
    TempDir out;
    const std::string tool = "python3 '" + test::SourceDir() + "/tools/build_event_bundles.py' --out '" +
                             out.path().string() + "' > /dev/null";
    if (std::system(tool.c_str()) != 0) throw std::runtime_error("the bundle tool failed");
    auto read = [&](const std::string& file) {
        std::ifstream in(out.path() / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    // The files are read whole into the host's memory, so serving them does not depend on the
    // temporary folder after this returns.
    for (const char* name : {"jsons", "motors", "event"})
        host.Put(name, {read(name), read(std::string(name) + ".manifest")});
}

size_t ShippedTables() {
    size_t tables = 0;
    // Looks at the folder's direct entries only, and throws when the folder cannot be opened.
    for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() + "/resources/Jsons"))
        if (entry.path().extension() == ".json") ++tables;
    return tables;
}

}  // namespace test
