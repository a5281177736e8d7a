#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

// The profile-picture gallery: the picture list from the profile atlas and its items, made a
// page of 30 at a time.
class ProfileGalleryManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kFirstPlayPictures = 20;
    static constexpr int kPageSize = 30;
    // Atlas pictures numbered 285 to 394 are the profile pictures.
    static constexpr int kFirstPicture = 285;
    static constexpr int kPictures = 110;
    static inline ProfileGalleryManager* ins = nullptr;

    // Picture k is the atlas picture numbered 285 + k; places without one stay empty.
    std::vector<std::string> profiles;
    int length = kPictures;
    // End of the next page.
    int loadedPic = kPageSize;
    engine::Ref<engine::GameObject> content;
    engine::Prefab itemPrefab;

    // Picks one of the first 20 pictures and reports it (1-based) to the API.
    void SetRandomProfilePicture();
    // The next page of items under content; nothing once the pages pass the list's end.
    void LoadPage();
    // Every item gone and the paging back at its start.
    void ClearPages();

    // The atlas pictures numbered first .. first + count - 1 in atlas order, by number.
    static std::vector<std::string> ListPictures(const std::vector<std::string>& atlas, int first, int count);
    // The profile atlas's names, loaded when no one has yet.
    static const std::vector<std::string>& Atlas();

    std::string StateName() const override { return "ProfileGalleryManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
