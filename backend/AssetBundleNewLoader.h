#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ContentBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/KeyedText.h"

namespace engine {
class GameObject;
}

// Downloads the event race's three content bundles from `assetBundleBaseUrl` once an event is
// live and the level allows it, keeps them in the on-device content cache, hands their contents
// to the event scene's tables and lets the player enter the event scene.
class AssetBundleNewLoader : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kBundles[] = {"jsons", "motors", "event"};
    static constexpr int kJsons = 0;
    static constexpr int kMotors = 1;
    static constexpr int kEvent = 2;
    static constexpr const char* kEventScene = "Event";
    static constexpr double kGateStepSeconds = 1.5;
    static constexpr double kRetrySeconds = 60;
    static constexpr int kManifestTimeoutSeconds = 10;
    static constexpr int kBundleTimeoutSeconds = 60;
    static constexpr int kLoadingFontSize = 66;
    static constexpr int kUnlockLevelIndex = 7;

    static inline AssetBundleNewLoader* ins = nullptr;
    // The "event" bundle has been taken in during this process run; never cleared.
    static inline bool isSceneDownloaded = false;
    // What was taken from the loaded bundles. Class-level, so the event scene reads what the main
    // scene's loader took in; cleared when a new loader unloads the bundles.
    // The "jsons" tables by "folder/file" in lower case, without ".json".
    static inline std::map<std::string, std::string> Repositories;
    // The "motors" vehicle pictures; position k - 1 holds vehicle level k.
    static inline std::vector<std::string> TopDown;
    static inline std::vector<std::string> Isometric;

    engine::Ref<engine::GameObject> eventIcon;
    // Download fractions of "jsons", "motors" and "event".
    std::array<float, 3> progress{};
    bool isDownloading = false;
    bool canLoadEvent = false;
    bool eventClicked = false;

    // A "jsons" table by the resource path the main game loads the same table from
    // ("Jsons/REPO_eventCars"); none when the loaded bundle has no such table.
    static std::optional<std::string> TextAsset(std::string_view resourcePath);
    // The key of a "jsons" asset path: the trimmed folder and file, "/" between, every ".json"
    // removed. Empty for a path without a folder.
    static std::string RepositoryKey(std::string_view assetPath);

    void StartLoading();
    void LoadEventScene();

    std::string StateName() const override { return "AssetBundleNewLoader"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Outcome;
    engine::Routine LoadChain();
    engine::Routine DownloadBundle(int slot, std::shared_ptr<Outcome> outcome);
    // Takes the bundle in; false (logged) when its contents break its layout.
    bool TakeIn(int slot, const ContentBundle& bundle);
    bool TakeInTables(const ContentBundle& bundle);
    bool TakeInMotors(const ContentBundle& bundle);
    bool TakeInScene(const ContentBundle& bundle);
    void ChainFinished();
    void Refuse(int slot, const std::string& problem);
    std::string CacheBuster();

    // For the state dump: per bundle, where it came from last and how often it was asked for.
    struct Traffic {
        std::string hash;
        std::string source;
        int manifests = 0;
        int downloads = 0;
        int failures = 0;
        std::string problem;
    };
    std::array<Traffic, 3> traffic_{};
    int retries_ = 0;
    int sceneLoads_ = 0;
    uint32_t busterState_ = 0;
    // The event icon's download percentage as last written.
    engine::KeyedText<long> shownPercent_;
};
