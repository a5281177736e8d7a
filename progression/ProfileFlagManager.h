#pragma once

#include <string>
#include <vector>

#include "backend/ServerApi.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

// The flag gallery: the flag list from the profile atlas and its items, made a page of 32 at a
// time; at start it also gives a new player a first flag and takes the server's idea of the
// player's location until the player picks a flag.
class ProfileFlagManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kPageSize = 32;
    static constexpr int kFlags = 284;
    static constexpr int kFirstFlag = 280;
    static constexpr const char* kNoLocation = "N/A";
    static inline ProfileFlagManager* ins = nullptr;

    // Flag k is the atlas picture numbered k.
    std::vector<std::string> profiles;
    int length = kFlags;
    int loadedPic = kPageSize;
    int eachScroll = kPageSize;
    bool anyMoreFlag = true;
    engine::Ref<engine::GameObject> content;
    engine::Prefab itemPrefab;

    void LoadPage();
    void ClearPages();
    // The rank answer's location replaces the flag when the table knows it.
    void TakeLocation(const ServerApi::RankAnswer& answer);

    std::string StateName() const override { return "ProfileFlagManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
