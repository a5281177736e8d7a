// A cloud document as the remote database hands it to an online start: the start's sign-in and
// restore chain reads it, sets it beside a device's progress and writes what it takes into the
// store, the booster read-back of the main scene reads it again, and then the game starts on the
// store, its loaders reading whatever the restore took. The account switch reads the same
// document as a switched-to account's data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/ServerApi.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "platform/CloudDocuments.h"
#include "session/SplashManager.h"
#include "support/FuzzWorld.h"

namespace {

constexpr const char* kPlayer = "g40417730012345678901";
constexpr double kPlaySeconds = 8;  // the splash, the main scene's start and its loaders
constexpr int kChainFrames = 120;

void RunUntilDone(engine::Runtime& runtime, engine::Component& owner, engine::RoutineHandle routine) {
    for (int frame = 0; frame < kChainFrames && owner.IsRunning(routine); ++frame) runtime.RunFrames(1);
}

// The start's chain and the booster read-back, on a device at the first level so that a copy
// with any progress wins the restore rule and is written.
void RestoreAtStart(std::string_view body) {
    auto cloud = std::make_shared<platform::CloudDocuments>();
    cloud->SetLocalPlayerId(kPlayer);
    cloud->PutBody(ServerApi::kUsersCollection, kPlayer, std::string(body));
    platform::CloudDocuments::Install(cloud);
    platform::Achievements::Install(std::make_shared<platform::LocalAchievements>());
    {
        engine::Runtime runtime;
        engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
        engine::GameObject::Create("Dev")->AddComponent<DevelopmentManager>();
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::LastFreeCar), 1);
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::DiamondQuantity), "0");
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::totalCoinQuantitynew), "0");
        auto* api = engine::GameObject::Create("ServerApi")->AddComponent<ServerApi>();
        engine::GameObject* holder = engine::GameObject::Create("Splash");
        holder->SetActive(false);
        auto* splash = holder->AddComponent<SplashManager>();
        runtime.RunFrames(1);
        bool result = false;
        RunUntilDone(runtime, *api, api->StartCoroutine(splash->AutoLogin(result)));
        RunUntilDone(runtime, *api, api->StartCoroutine(api->GetPlayerInfoAndroid()));
        engine::Preferences::Save();
    }
    platform::CloudDocuments::Install(nullptr);
    platform::Achievements::Install(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld& world = fuzz::FuzzWorld::Get();
    world.BeginInput();
    RestoreAtStart(fuzz::Text(data, size));
    {
        engine::Runtime runtime;
        engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
        const std::optional<nlohmann::ordered_json> document = engine::BoundedJson::ParseOrdered(
            fuzz::Text(data, size), "The cloud document",
            {platform::CloudDocuments::kMaxDocumentBytes, platform::CloudDocuments::kMaxDocumentDepth});
        if (document && document->is_object()) GameDataJsonHandler::SaveDataToPrefs(*document);
        engine::Preferences::Save();
    }
    world.Restart();
    fuzz::PlayGame(kPlaySeconds);
    return 0;
}
