/*
 * Fetches the event's content bundles one after another, checks them and hands their contents to
 * the game. StartLoading starts one chain, LoadChain, which runs DownloadBundle and then TakeIn
 * for a slot and repeats both until the slot succeeds. DownloadBundle compares the manifest's hash
 * with the cache, downloads only on a miss and passes the loaded bundle back through a shared
 * Outcome. Accepted tables and picture names go into statics, and isSceneDownloaded marks the
 * scene as usable. LoadEventScene opens that scene once the chain has set canLoadEvent.
 */
#include "backend/AssetBundleNewLoader.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "backend/ContentBundleCache.h"
#include "backend/ServerApi.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/LogManager.h"
#include "foundations/WebRequest.h"
#include "progression/EventGameManager.h"
#include "services/BannerManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"
#include "ui/UnlockedIemGuiController.h"

namespace {
constexpr size_t kMaxSpriteName = 256;
constexpr const char* kLockedText = "Event will be unlocked at level 7";
constexpr const char* kWaitText = "Please wait until Event is being downloaded!";

void ClearTakenIn() {
    AssetBundleNewLoader::Repositories.clear();
    AssetBundleNewLoader::TopDown.clear();
    AssetBundleNewLoader::Isometric.clear();
}

// These values are static and outlive a single loader. OnDestroy gives up only ins, so the rest
// needs this reset.
engine::StaticReset reset([] {
    AssetBundleNewLoader::ins = nullptr;
    AssetBundleNewLoader::isSceneDownloaded = false;
    ClearTakenIn();
});

int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

bool EventGameTest() {
    return DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
}

void ShowMessage(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}

// The cast to unsigned char is needed because std::tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Returns a view into the caller's text, so that text must outlive the result. Text made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty piece, so
// back() is valid on the result. The views point into path.
std::vector<std::string_view> Pieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        pieces.push_back(path.substr(start, end == std::string_view::npos ? path.npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// The vehicle level of a "motors" folder name ("motor12": 12); 0 when it is not one.
int MotorLevel(std::string_view folder) {
    constexpr std::string_view kPrefix = "motor";
    // At most four digits get through, so the level stays at or below 9999 and cannot overflow the
    // int.
    if (!folder.starts_with(kPrefix) || folder.size() == kPrefix.size() || folder.size() > kPrefix.size() + 4)
        return 0;
    int level = 0;
    for (char c : folder.substr(kPrefix.size())) {
        if (c < '0' || c > '9') return 0;
        level = level * 10 + (c - '0');
    }
    return level;
}

// The picture a "motors" object names: {"sprite": NAME}.
std::optional<std::string> SpriteOf(const std::string& text, const std::string& path) {
    const std::optional<nlohmann::json> object =
        engine::BoundedJson::Parse(text, "the motors object " + path, engine::BoundedJson::kTable);
    if (!object || !object->is_object()) return std::nullopt;
    const auto sprite = object->find("sprite");
    if (sprite == object->end() || !sprite->is_string()) return std::nullopt;
    const std::string& name = sprite->get_ref<const std::string&>();
    // An empty name must not get through, because TakeInMotors reads an empty place as one not yet
    // filled.
    if (name.empty() || name.size() > kMaxSpriteName) return std::nullopt;
    return name;
}
}  // namespace

// Carries the result of DownloadBundle back to LoadChain; bundle stays null when the attempt
// failed.
struct AssetBundleNewLoader::Outcome {
    std::shared_ptr<const ContentBundle> bundle;
};

void AssetBundleNewLoader::Awake() {
    // A duplicate leaves the bundles of the loader in place alone.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // Drops what an earlier loader took in, so the statics start empty and this loader's chain
    // fills them again. isSceneDownloaded is left as it was.
    ContentBundleCache::UnloadAll();
    ClearTakenIn();
    busterState_ = std::random_device{}();
}

void AssetBundleNewLoader::Start() {
    if (EventGameTest() && eventIcon) eventIcon->SetActive(true);
}

void AssetBundleNewLoader::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Lowers the requested path, while RepositoryKey keeps the case of the bundle's paths, so only
// keys stored in lower case are found. An unknown path gives nullopt.
std::optional<std::string> AssetBundleNewLoader::TextAsset(std::string_view resourcePath) {
    const auto found = Repositories.find(Lower(resourcePath));
    if (found == Repositories.end()) return std::nullopt;
    return found->second;
}

// The key is the last folder and the file name without ".json": "data/shop/prices.json" becomes
// "shop/prices". A path without a slash gives an empty key, which TakeInTables leaves out.
std::string AssetBundleNewLoader::RepositoryKey(std::string_view assetPath) {
    const std::vector<std::string_view> pieces = Pieces(assetPath);
    if (pieces.size() < 2) return {};
    std::string key = std::string(Trim(pieces[pieces.size() - 2])) + "/" + std::string(Trim(pieces.back()));
    for (size_t at = key.find(".json"); at != std::string::npos; at = key.find(".json"))
        key.erase(at, std::string_view(".json").size());
    return key;
}

void AssetBundleNewLoader::StartLoading() {
    if (!ServerApi::ins || !ServerApi::ins->eventIsActive) return;
    if (eventIcon) eventIcon->SetActive(true);
    EventGameManager* events = EventGameManager::ins;
    if (!isSceneDownloaded && events) {
        if (events->remainingTimeText) events->remainingTimeText->fontSize = kLoadingFontSize;
        if (events->loadingText) {
            events->loadingText->fontSize = kLoadingFontSize;
            events->loadingText->gameObject().SetActive(true);
        }
    }
    // ChainFinished leaves isDownloading set, so a later call still shows the icon but starts no
    // second chain.
    if (isDownloading) return;
    isDownloading = true;
    canLoadEvent = false;
    StartCoroutine(LoadChain());
}

engine::Routine AssetBundleNewLoader::LoadChain() {
    // The order of the slots matters: the scene comes last, so the break below skips it alone and
    // the tables and pictures are still taken in.
    for (int slot = kJsons; slot <= kEvent; ++slot) {
        // Once the scene is in for this run, the chain ends after "motors".
        if (slot == kEvent && isSceneDownloaded) break;
        while (true) {
            // The gate is checked before each attempt, retries included. A cleared flag holds back
            // the next attempt but does not interrupt a download under way.
            while (!(EventGameManager::ins && EventGameManager::ins->canStartDownloadEventAssets))
                co_await engine::WaitForSeconds(kGateStepSeconds);
            auto outcome = std::make_shared<Outcome>();
            engine::Routine download = DownloadBundle(slot, outcome);
            co_await download;
            // There is no limit on attempts. A failed download and refused contents both lead to a
            // wait and a fresh manifest request, and the next slot does not start until this one
            // is taken in.
            if (outcome->bundle && TakeIn(slot, *outcome->bundle)) break;
            ++retries_;
            co_await engine::WaitForSecondsRealtime(kRetrySeconds);
        }
    }
    ChainFinished();
}

// Runs after the last slot is taken in, so LoadEventScene cannot open the scene while tables or
// pictures are still missing.
void AssetBundleNewLoader::ChainFinished() {
    canLoadEvent = true;
    if (EventGameManager::ins)
        EventGameManager::ins->StartCoroutine(EventGameManager::ins->ShowEventIconAndTimer());
}

// Makes one attempt. Each early return records its reason through Refuse and leaves
// outcome->bundle null, so LoadChain needs to look at the bundle alone.
engine::Routine AssetBundleNewLoader::DownloadBundle(int slot, std::shared_ptr<Outcome> outcome) {
    struct Reply {
        bool done = false;
        ReplyMap map;
    };
    const std::string name = kBundles[slot];
    const std::string address = WebRequest::assetBundleBaseUrl + name;
    while (!ContentBundleCache::ready()) co_await engine::NextFrame();
    if (!WebRequest::ins) {
        Refuse(slot, "no request layer");
        co_return;
    }
    // The callback holds its own share of the reply, so an answer that arrives after this routine
    // is gone still writes to live memory.
    auto manifest = std::make_shared<Reply>();
    ++traffic_[slot].manifests;
    WebRequest::ins->Download(
        address + ".manifest?r=" + CacheBuster(), ContentBundle::kMaxManifestBytes, nullptr,
        [manifest](const ReplyMap& reply) {
            manifest->map = reply;
            manifest->done = true;
        },
        kManifestTimeoutSeconds);
    const Reply* manifestReply = manifest.get();
    auto manifestArrived = [manifestReply] { return manifestReply->done; };
    auto waitManifest = engine::WaitUntil(manifestArrived);
    co_await waitManifest;
    // A reply counts as a success only if it has an entry under key 1; otherwise the text of its
    // first entry becomes the reason.
    if (!manifest->map.count(1)) {
        Refuse(slot,
               "manifest request failed: " + (manifest->map.empty() ? "" : manifest->map.begin()->second));
        co_return;
    }
    std::string problem;
    const std::optional<std::string> hash = ContentBundle::ManifestHash(manifest->map.at(1), problem);
    if (!hash) {
        Refuse(slot, problem);
        co_return;
    }
    traffic_[slot].hash = *hash;
    // A cached copy with this hash skips the download, so progress goes straight to 1 below
    // instead of following share.
    if (ContentBundleCache::IsVersionCached(name, *hash)) {
        traffic_[slot].source = "cache";
    } else {
        auto share = std::make_shared<float>(0.0f);
        auto body = std::make_shared<Reply>();
        ++traffic_[slot].downloads;
        WebRequest::ins->Download(
            address + "?r=" + CacheBuster(), ContentBundle::kMaxBytes, share,
            [body](const ReplyMap& reply) {
                body->map = reply;
                body->done = true;
            },
            kBundleTimeoutSeconds);
        // Polls once per frame instead of using WaitUntil, because progress has to follow share
        // while the bytes arrive.
        while (!body->done) {
            // A new attempt does not take back what the player saw of an earlier one.
            progress[slot] = std::max(progress[slot], *share);
            co_await engine::NextFrame();
        }
        if (!body->map.count(1)) {
            Refuse(slot, "bundle request failed: " + (body->map.empty() ? "" : body->map.begin()->second));
            co_return;
        }
        const std::string& bytes = body->map.at(1);
        // These checks come before Save, so bytes with the wrong hash, form or name do not enter
        // the cache. The name needs its own test: the hash ties the bytes to the manifest, not to
        // this slot.
        if (ContentBundle::HashOf(bytes) != *hash) {
            Refuse(slot, "the downloaded bytes do not match the manifest's hash");
            co_return;
        }
        const std::optional<ContentBundle> checked = ContentBundle::Read(bytes, problem);
        if (!checked || checked->name() != name) {
            Refuse(slot, "the download is not the bundle '" + name + "': " + problem);
            co_return;
        }
        if (!ContentBundleCache::Save(name, bytes, problem)) {
            Refuse(slot, "cannot save: " + problem);
            co_return;
        }
        traffic_[slot].source = "download";
    }
    progress[slot] = 1;
    // Both branches meet here, so even a fresh download is handed on as the cache loads it under
    // the manifest's hash.
    outcome->bundle = ContentBundleCache::Load(name, *hash, problem);
    if (!outcome->bundle) Refuse(slot, problem);
}

// Only records and logs the failure. The caller must still return, and LoadChain decides on the
// retry.
void AssetBundleNewLoader::Refuse(int slot, const std::string& problem) {
    ++traffic_[slot].failures;
    traffic_[slot].problem = problem;
    LogManager::Warning(std::string("AssetBundleNewLoader: no bundle '") + kBundles[slot] + "': " + problem);
}

bool AssetBundleNewLoader::TakeIn(int slot, const ContentBundle& bundle) {
    switch (slot) {
        case kJsons:
            return TakeInTables(bundle);
        case kMotors:
            return TakeInMotors(bundle);
        default:
            return TakeInScene(bundle);
    }
}

bool AssetBundleNewLoader::TakeInTables(const ContentBundle& bundle) {
    std::map<std::string, std::string> tables;
    for (const std::string& path : bundle.GetAllAssetNames()) {
        const std::string key = RepositoryKey(path);
        if (key.empty()) {
            LogManager::Warning("AssetBundleNewLoader: the table " + path + " has no folder; left out");
            continue;
        }
        // The first of two assets with one key keeps it.
        if (!tables.emplace(key, *bundle.LoadAsset(path)).second)
            LogManager::Warning("AssetBundleNewLoader: " + path + " repeats the table " + key + "; left out");
    }
    // The map is built aside and moved in at the end, so the new tables replace the old ones as a
    // whole.
    Repositories = std::move(tables);
    return true;
}

// Exactly two objects per vehicle level, 1 to N without gaps; anything else refuses the bundle.
bool AssetBundleNewLoader::TakeInMotors(const ContentBundle& bundle) {
    const std::vector<std::string>& paths = bundle.GetAllAssetNames();
    // Six paths give three levels, so motor3 is accepted and motor4 refused. Since there are as
    // many places as paths, refusing repeats is enough to ensure that no place stays empty.
    const size_t levels = paths.size() / 2;
    std::vector<std::string> topDown(levels), isometric(levels);
    std::string problem = paths.empty() || paths.size() % 2 != 0 ? "not two objects per level" : "";
    for (const std::string& path : paths) {
        if (!problem.empty()) break;
        const std::vector<std::string_view> pieces = Pieces(path);
        const int level = pieces.size() < 2 ? 0 : MotorLevel(pieces[pieces.size() - 2]);
        if (level < 1 || static_cast<size_t>(level) > levels) {
            problem = path + " is not in a folder motor1 to motor" + std::to_string(levels);
            break;
        }
        // "topdown" may stand anywhere in the path, in lower case; a path without it counts as
        // isometric, with no check of its own.
        std::vector<std::string>& view = path.find("topdown") != std::string::npos ? topDown : isometric;
        std::string& place = view[static_cast<size_t>(level - 1)];
        const std::optional<std::string> sprite = SpriteOf(*bundle.LoadAsset(path), path);
        if (!place.empty()) problem = path + " repeats a view of level " + std::to_string(level);
        if (!sprite) problem = path + " names no picture";
        if (problem.empty()) place = *sprite;
    }
    if (!problem.empty()) {
        Refuse(kMotors, "the layout is broken: " + problem);
        return false;
    }
    // Both lists change only after the whole bundle has passed, so a refused one leaves the
    // previous pictures in place. Level 1 sits at index 0.
    TopDown = std::move(topDown);
    Isometric = std::move(isometric);
    return true;
}

bool AssetBundleNewLoader::TakeInScene(const ContentBundle& bundle) {
    const std::vector<std::string>& scenes = bundle.scenePaths();
    if (std::find(scenes.begin(), scenes.end(), kEventScene) == scenes.end()) {
        Refuse(kEvent, std::string("the bundle carries no scene '") + kEventScene + "'");
        return false;
    }
    // Scenes are registered one by one, so a refusal at a later scene leaves the earlier ones
    // loadable. isSceneDownloaded is set only when all have passed.
    for (const std::string& scene : scenes) {
        if (!engine::SceneManager::Get().MakeLoadable(scene)) {
            Refuse(kEvent, "this build has no scene '" + scene + "'");
            return false;
        }
    }
    isSceneDownloaded = true;
    return true;
}

void AssetBundleNewLoader::Update() {
    if (isSceneDownloaded || !GameManager::IsMainRace() || LevelIndex() < kUnlockLevelIndex) return;
    EventGameManager* events = EventGameManager::ins;
    if (!events || !events->remainingTimeText) return;
    // Each bundle weighs the same whatever its size. With three slots at 1, 1 and 0.5 the sum is
    // 2.5, a share of 0.833, shown as 83%.
    float sum = 0;
    for (float share : progress) sum += share;
    const long percent = std::lround(sum / static_cast<float>(progress.size()) * 100.0f);
    shownPercent_.Set(events->remainingTimeText.get(), percent,
                      [percent] { return std::to_string(percent) + "%"; });
}

void AssetBundleNewLoader::LoadEventScene() {
    // The development switch lifts only the level lock; the scene must still be downloaded and the
    // chain finished.
    if (LevelIndex() <= kUnlockLevelIndex - 1 && !EventGameTest()) {
        ShowMessage(kLockedText);
        return;
    }
    if (!isSceneDownloaded || !canLoadEvent) {
        ShowMessage(kWaitText);
        return;
    }
    // Nothing below clears eventClicked, so a second click while the scene is loading does not
    // save or load again.
    if (eventClicked) return;
    eventClicked = true;
    // Closing the popup when it is not up would close what the window hub has open instead.
    if (UnlockedIemGuiController* popup = UnlockedIemGuiController::ins;
        popup && popup->gameObject().activeSelf())
        popup->CloseWindow(true);
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
    ++sceneLoads_;
    engine::SceneManager::Get().LoadSceneAsync(kEventScene);
}

// Only defeats HTTP caches on the way; kept apart from the game's own random draws.
std::string AssetBundleNewLoader::CacheBuster() {
    busterState_ = busterState_ * 1664525u + 1013904223u;
    // Dividing by 4294967296, two to the power of 32, turns the state into a share of 9999999. A
    // state of 2147483648 gives 0.5 and so 4999999, with the fraction cut off.
    return std::to_string(static_cast<long>(busterState_ / 4294967296.0 * 9999999));
}

// The value under lastProblem stays after a later success, so read it together with "loaded",
// which asks the cache at the time of the call.
nlohmann::json AssetBundleNewLoader::DumpState() const {
    nlohmann::json bundles = nlohmann::json::object();
    for (int slot = kJsons; slot <= kEvent; ++slot) {
        const Traffic& t = traffic_[static_cast<size_t>(slot)];
        bundles[kBundles[slot]] = {{"progress", progress[static_cast<size_t>(slot)]},
                                   {"hash", t.hash},
                                   {"source", t.source},
                                   {"loaded", ContentBundleCache::Loaded(kBundles[slot]) != nullptr},
                                   {"manifestsFetched", t.manifests},
                                   {"downloads", t.downloads},
                                   {"failures", t.failures},
                                   {"lastProblem", t.problem}};
    }
    return {{"isSceneDownloaded", isSceneDownloaded},
            {"isDownloading", isDownloading},
            {"canLoadEvent", canLoadEvent},
            {"eventClicked", eventClicked},
            {"eventSceneLoadable", engine::SceneManager::Get().IsLoadable(kEventScene)},
            {"assetBundleBaseUrl", WebRequest::assetBundleBaseUrl},
            {"bundles", bundles},
            {"retries", retries_},
            {"sceneLoads", sceneLoads_},
            {"repositories", Repositories.size()},
            {"topDown", TopDown.size()},
            {"isometric", Isometric.size()}};
}
