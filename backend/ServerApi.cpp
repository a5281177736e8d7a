#include "backend/ServerApi.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "platform/Reachability.h"

namespace {
engine::StaticReset reset([] { ServerApi::ins = nullptr; });
}  // namespace

void ServerApi::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ServerApi::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool ServerApi::CheckInternetConnection() {
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

engine::Routine ServerApi::Authenticate(std::string /*userName*/, bool /*connectionCheckedBefore*/) {
    co_await engine::NextFrame();
}

engine::Routine ServerApi::LoadUserName(std::function<void(bool)> /*callBack*/) {
    co_return;
}

engine::Routine ServerApi::ConfigGame() {
    co_return;
}

engine::Routine ServerApi::RefreshToken() {
    co_return;
}

engine::Routine ServerApi::ForceRewardReport(std::string /*rewardValue*/, std::string /*rewardType*/,
                                             std::function<void(bool, std::string)> callBack) {
    co_await engine::NextFrame();
    if (callBack) callBack(false, "no API client");
}

engine::Routine ServerApi::NotificationRewards(std::string /*rewardId*/, std::function<void(int)> callBack) {
    co_await engine::NextFrame();
    if (callBack) callBack(0);
}

engine::Routine ServerApi::GetPlayerInfoAndroid() {
    co_return;
}
