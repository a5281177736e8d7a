#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/DeviceInfo.h"
#include "platform/LaunchSettings.h"
#include "support/FrameLoop.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"

namespace apitest {

// 2024-01-01 00:00:00 UTC in NTP seconds.
constexpr uint32_t kNewYear2024 = 3913056000u;
// A platform identifier of 40 characters.
inline const std::string kPlatformId = "0123456789abcdef0123456789abcdef01234567";

using Fields = std::vector<std::pair<std::string, std::string>>;

// Form fields sorted by name, as the server sees them.
inline Fields Sorted(Fields fields) {
    std::sort(fields.begin(), fields.end());
    return fields;
}

inline std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The API client with its request client and configuration holder in a test world, against a
// scripted API on loopback (the time server too, so nothing leaves the machine).
class ServerApiTest : public ::testing::Test {
  protected:
    test::SntpResponder timeServer{kNewYear2024, 0};
    test::ScriptedApiServer server;
    std::optional<test::TestWorld> world;
    ServerApi* api = nullptr;
    GameConfig* config = nullptr;

    void SetUp() override {
        world.emplace("2026-03-01T10:00:00Z");
        platform::LaunchSettings settings;
        settings.apiUrl = server.BaseUrl();
        settings.ntpHost = "127.0.0.1";
        settings.ntpPort = timeServer.port();
        platform::LaunchSettings::Set(settings);
        platform::DeviceInfo::ScriptUniqueIdentifier(kPlatformId);
        world->Object("Prefs")->AddComponent<UplayerPrefs>();
        world->Object("Dev")->AddComponent<DevelopmentManager>();
        world->Object("WebRequest")->AddComponent<WebRequest>();
        config = world->Object("GameConfig")->AddComponent<GameConfig>();
        api = AddApi();
        world->Frames(1);
    }

    virtual ServerApi* AddApi() { return world->Object("ServerApi")->AddComponent<ServerApi>(); }

    // The top bar with its message strip, hidden until a message comes.
    GameHudController* AddMessageStrip() {
        auto* hud = world->Object("Hud")->AddComponent<GameHudController>();
        engine::GameObject* strip = world->Object("Message");
        strip->SetActive(false);
        hud->warningMsg = strip;
        hud->messageText = strip->AddComponent<engine::Text>();
        return hud;
    }

    // Replies handled so far for the operation, as the client's state reports them.
    int Answered(const std::string& operation) const {
        const nlohmann::json traffic = api->DumpState()["traffic"];
        return traffic.contains(operation) ? traffic[operation]["answered"].get<int>() : 0;
    }
    int Sent(const std::string& operation) const {
        const nlohmann::json traffic = api->DumpState()["traffic"];
        return traffic.contains(operation) ? traffic[operation]["sent"].get<int>() : 0;
    }
    // Requests sent and not yet answered, over all operations.
    int InFlight() const {
        int inFlight = 0;
        const nlohmann::json traffic = api->DumpState()["traffic"];
        for (const nlohmann::json& t : traffic) inFlight += t["sent"].get<int>() - t["answered"].get<int>();
        return inFlight;
    }
    // Frames of the fixed step, but without time while a request is out, so that game-time waits
    // never overtake a loopback answer however busy the machine is. False after 20 s of wall time.
    bool RunPacedUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (InFlight() > 0) {
                world->runtime().Step(0);
            } else {
                world->Frames(1);
            }
        }
        return true;
    }
    // Starts the routine and runs frames until the operation has one more reply handled.
    bool RunToReply(const std::string& operation, engine::Routine routine) {
        const int before = Answered(operation);
        api->StartCoroutine(std::move(routine));
        return test::RunFramesUntil(*world, [&] { return Answered(operation) > before; });
    }
    // Starts the routine and runs frames until it has ended.
    bool RunToEnd(engine::Routine routine) {
        const engine::RoutineHandle handle = api->StartCoroutine(std::move(routine));
        return test::RunFramesUntil(*world, [&] { return !api->IsRunning(handle); });
    }
    std::string Stored(ENUM_prefsKeys key) const { return UplayerPrefs::GetString(Key(key), "<absent>"); }
};

}  // namespace apitest
