/*
 * Builds the picture list once at start and turns it into gallery items page by page. The list
 * index is the picture's id throughout: it picks the sprite, names the item and, plus one, goes to
 * the server. LoadPage and ClearPages share loadedPic, the end of the next page, so clearing must
 * reset it along with the items.
 */
#include "progression/ProfileGalleryManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "backend/ServerApi.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "progression/CountryRepository.h"
#include "progression/ProfileController.h"
#include "progression/UserManager.h"

namespace {
engine::StaticReset reset([] { ProfileGalleryManager::ins = nullptr; });
}  // namespace

void ProfileGalleryManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ProfileGalleryManager::Start() {
    profiles = ListPictures(Atlas(), kFirstPicture, kPictures);
    length = static_cast<int>(profiles.size());
    LoadPage();
}

void ProfileGalleryManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// The names are kept in CountryRepository, so the result is a reference to shared data. An empty
// list counts as not loaded and is asked for again.
const std::vector<std::string>& ProfileGalleryManager::Atlas() {
    if (CountryRepository::sprites.empty()) CountryRepository::sprites = CountryRepository::LoadAtlas();
    return CountryRepository::sprites;
}

std::vector<std::string> ProfileGalleryManager::ListPictures(const std::vector<std::string>& atlas, int first,
                                                             int count) {
    // The size is fixed up front so that an index depends only on the picture's number: with first
    // 285, number 290 lands at index 5 even if 286 is missing. If two names carry the same number,
    // the later one wins.
    std::vector<std::string> list(static_cast<size_t>(count));
    for (const std::string& name : atlas) {
        const std::optional<int> number = CountryRepository::PictureNumber(name);
        if (number && *number >= first && *number < first + count)
            list[static_cast<size_t>(*number - first)] = name;
    }
    return list;
}

void ProfileGalleryManager::SetRandomProfilePicture() {
    const int picture = engine::Random::Range(0, kFirstPlayPictures);
    if (UserManager::ins) {
        // The index is kept even when the list has no such place; the sprite name is then empty.
        const std::string sprite =
            picture < static_cast<int>(profiles.size()) ? profiles[static_cast<size_t>(picture)] : "";
        UserManager::ins->SetProfileInfo(sprite, picture);
    }
    // The API counts from 1, so index 4 is sent as 5.
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->SetAvatar(picture + 1));
}

void ProfileGalleryManager::LoadPage() {
    // loadedPic is the page's end, so this test makes a page only when all of it lies within
    // length.
    if (loadedPic > length || !content || !itemPrefab) return;
    for (int k = loadedPic - kPageSize; k < loadedPic; ++k) {
        engine::GameObject* item = engine::GameObject::Instantiate(itemPrefab, content.get());
        item->SetName("Picture" + std::to_string(k));
        if (auto* controller = item->GetComponent<ProfileController>())
            controller->SetPictureAndId(profiles[static_cast<size_t>(k)], k);
    }
    loadedPic += kPageSize;
}

void ProfileGalleryManager::ClearPages() {
    // Walking forward relies on Destroy leaving the child list unchanged during the loop; with
    // immediate removal the children would shift and some be skipped.
    if (content)
        for (size_t i = 0; i < content->childCount(); ++i) engine::GameObject::Destroy(content->GetChild(i));
    loadedPic = kPageSize;
}

nlohmann::json ProfileGalleryManager::DumpState() const {
    const auto listed =
        std::count_if(profiles.begin(), profiles.end(), [](const std::string& p) { return !p.empty(); });
    return {{"length", length},
            {"loadedPic", loadedPic},
            {"items", content ? content->childCount() : 0},
            {"listed", listed}};
}
