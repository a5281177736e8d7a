#include "ui/InGameNotification.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { InGameNotification::ins = nullptr; });
}  // namespace

void InGameNotification::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void InGameNotification::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void InGameNotification::ShowShopFreeTag() {
    if (shopFreeTag) shopFreeTag->SetActive(true);
}

void InGameNotification::HideShopFreeTags() {
    if (shopFreeTag) shopFreeTag->SetActive(false);
}

void InGameNotification::ShowDailyRewardTag() {
    if (dailyRewardTag) dailyRewardTag->SetActive(true);
}

void InGameNotification::ShowVideoCarTag() {
    if (videoButtonTag) videoButtonTag->SetActive(true);
}

void InGameNotification::HideVideoCarTag() {
    if (videoButtonTag && videoButtonTag->activeSelf()) videoButtonTag->SetActive(false);
}

void InGameNotification::CheckComplateMergeQuest() {}
