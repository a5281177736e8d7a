#include "progression/ProfileGalleryManager.h"

#include "backend/ServerApi.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ProfileGalleryManager::ins = nullptr; });
}  // namespace

void ProfileGalleryManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ProfileGalleryManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ProfileGalleryManager::SetRandomProfilePicture() {
    profileId = engine::Random::Range(0, kFirstPlayPictures);
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->SetAvatar(profileId + 1));
}
