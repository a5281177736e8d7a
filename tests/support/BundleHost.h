#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace test {

// Content bundles in the game's container, with their manifests, as the bundle tool writes them.
struct BundleFiles {
    std::string bytes;
    std::string manifest;
};
// assets: path to text.
BundleFiles MakeBundle(const std::string& name, const std::map<std::string, std::string>& assets,
                       const std::vector<std::string>& scenes = {});
// A manifest in the tool's shape whose sixth line gives the hash.
std::string ManifestFor(const std::string& name, const std::string& hash);
// The three bundles of a small event: two tables, `levels` vehicle levels, the scene "Event".
std::map<std::string, BundleFiles> SmallEvent(int levels = 3, const std::string& tableNote = "");
// How many tables the game ships; every one goes into the "jsons" bundle.
size_t ShippedTables();

// The asset-bundle host on loopback: GET /bundles/<name> and /bundles/<name>.manifest (any
// query), counting each; an unknown name or a failing one answers 404.
class BundleHost {
  public:
    BundleHost();
    // "http://127.0.0.1:port/bundles/", the base the game is given.
    std::string BaseUrl() const { return server_.Url("/bundles/"); }
    void Put(const std::string& name, BundleFiles files);
    void PutAll(const std::map<std::string, BundleFiles>& bundles);
    // Serves these bytes for the bundle while its manifest stays as it is.
    void ReplaceBytes(const std::string& name, std::string bytes);
    void Fail(bool on);
    // What the host serves for the bundle now.
    std::string Bytes(const std::string& name) const;
    // Requests for "<name>" or "<name>.manifest" so far.
    int Count(const std::string& file) const;
    // Every request's path and query, in order.
    std::vector<std::string> Seen() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> counts_;
    std::vector<std::string> seen_;
    bool failing_ = false;
    LoopbackHttpServer server_;
};

// Builds the three bundles with tools/build_event_bundles.py from the shipped resources and
// serves them; throws when the tool fails.
void ServeToolBundles(BundleHost& host);

}  // namespace test
