#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundations/UplayerPrefs.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"
#include "ui/ClickSoundFxController.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/SoundManager.h"

namespace test {

// The steps a window sequence took, in order, as the neighbours saw them. The world-input gate
// is a plain flag, so its changes are written in where they are first seen.
class Trace {
  public:
    void Note(std::string entry) {
        Stamp();
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Take() {
        Stamp();
        return std::exchange(entries_, {});
    }
    void Clear() {
        entries_.clear();
        lastGate_ = Gate();
    }

  private:
    static bool Gate() { return !EventHandleManager::ins || EventHandleManager::ins->activeMouse; }
    void Stamp() {
        if (Gate() == lastGate_) return;
        lastGate_ = Gate();
        entries_.push_back(lastGate_ ? "gate open" : "gate closed");
    }

    std::vector<std::string> entries_;
    bool lastGate_ = true;
};

// Notes "<name> on" and "<name> off" as its object is shown and hidden.
class Probe : public engine::Component {
  public:
    Probe(Trace& trace, std::string on, std::string off)
        : trace_(trace), on_(std::move(on)), off_(std::move(off)) {}

  protected:
    void OnEnable() override { trace_.Note(on_); }
    void OnDisable() override { trace_.Note(off_); }

  private:
    Trace& trace_;
    std::string on_, off_;
};

// The ads service with its real gating, noting every call; rewarded ads answer as scripted.
class FakeAds : public AppLovinAds {
  public:
    explicit FakeAds(Trace& trace) : trace_(trace) {}

    std::vector<int> shown;
    bool answer = true;
    // While set, a rewarded ad keeps its callback in `pending` instead of answering at once.
    bool holdAnswer = false;
    std::function<void(bool)> pending;

    void SetIsFulfilled() override {
        AppLovinAds::SetIsFulfilled();
        trace_.Note("arm");
    }
    void ResetFulfilled() override {
        AppLovinAds::ResetFulfilled();
        trace_.Note("reset");
    }
    void CheckAndShowInterstitialAd(InterstitialAdSource source) override {
        trace_.Note("interstitial " + std::to_string(static_cast<int>(source)));
        if (IsFulfilled() && !isFromCloseAllWindows && !isFromTutorial)
            shown.push_back(static_cast<int>(source));
        AppLovinAds::CheckAndShowInterstitialAd(source);
    }
    void ShowRewardBasedAd(std::function<void(bool)> callback) override {
        trace_.Note("rewarded ad");
        if (holdAnswer) {
            pending = std::move(callback);
        } else if (callback) {
            callback(answer);
        }
    }
    void DestroyMainPageBanner() override { trace_.Note("destroy main banner"); }

  private:
    Trace& trace_;
};

class FakeBanner : public IAP::BannerManager {
  public:
    explicit FakeBanner(Trace& trace) : trace_(trace) {}
    void CheckForBanner(bool isItSubPage, bool destroyBanner) override {
        trace_.Note(destroyBanner ? "banner destroy" : isItSubPage ? "banner sub" : "banner main");
    }

  private:
    Trace& trace_;
};

// Notes every clip started, by name.
class TraceAudio : public engine::AudioDevice {
  public:
    explicit TraceAudio(Trace& trace) : trace_(trace) {}
    void Play(uint64_t, const engine::AudioClip& clip, float, bool, double) override {
        trace_.Note(clip.name());
    }
    void Stop(uint64_t) override {}
    void Pause(uint64_t) override {}
    void Resume(uint64_t) override {}
    void SetVolume(uint64_t, float) override {}

  private:
    Trace& trace_;
};

// A hub with its three parents, the top bar, the click sound, the gate, and stand-ins for ads and
// banners that write into one trace.
class HubWorld {
  public:
    // Declared first: the probes still write into it while the world is torn down.
    Trace trace;
    TestWorld world;
    HudEvenetHandler* hub = nullptr;
    EventHandleManager* gate = nullptr;
    GameHudController* topBar = nullptr;
    FakeAds* ads = nullptr;
    FakeBanner* banner = nullptr;
    engine::GameObject* full = nullptr;
    engine::GameObject* half = nullptr;
    engine::GameObject* tutorial = nullptr;

    HubWorld() {
        engine::AudioDevice::Install(std::make_shared<TraceAudio>(trace));
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        gate = world.Object("Gate")->AddComponent<EventHandleManager>();
        BuildTopBar();
        BuildSounds();
        ads = world.Object("Ads")->AddComponent<FakeAds>(trace);
        banner = world.Object("Banner")->AddComponent<FakeBanner>(trace);
        engine::GameObject* canvas = world.Object("Canvas");
        hub = canvas->AddComponent<HudEvenetHandler>();
        full = world.Object("Full", canvas);
        half = world.Object("Half", canvas);
        tutorial = world.Object("Tutorial", canvas);
        hub->comlateParent = full;
        hub->halfParent = half;
        hub->tutorialParent = tutorial;
        trace.Clear();
    }
    ~HubWorld() { engine::AudioDevice::Install(nullptr); }

    // An inactive window under parent whose showing and hiding are traced as "<name> on/off".
    engine::GameObject* Window(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* window = world.Object(name, parent);
        window->SetActive(false);
        window->AddComponent<Probe>(trace, name + " on", name + " off");
        return window;
    }

    std::vector<std::string> Steps(const std::function<void()>& action) {
        trace.Clear();
        action();
        return trace.Take();
    }

  private:
    void BuildTopBar() {
        engine::GameObject* bar = world.Object("TopBar");
        topBar = TopBarWithTexts(bar);
        engine::GameObject* statistic = world.Object("TopStatistic", bar);
        engine::GameObject* coins = world.Object("TopCoin", statistic);
        coins->SetActive(false);
        topBar->TopStatistic = statistic;
        topBar->levelBar = world.Object("LevelBar", statistic);
        topBar->topCoin = coins;
        statistic->AddComponent<Probe>(trace, "bar shown", "bar hidden");
        coins->AddComponent<Probe>(trace, "coins shown", "level bar back");
    }

    void BuildSounds() {
        SoundManager::muteSoundFx = false;
        engine::GameObject* click = world.Object("Click");
        click->AddComponent<engine::AudioSource>()->playOnAwake = false;
        click->AddComponent<ClickSoundFxController>()->clickFx =
            engine::AudioClip::Create("click", 0.1f, 880);
    }
};

}  // namespace test
