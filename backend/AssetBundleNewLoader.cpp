#include "backend/AssetBundleNewLoader.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    AssetBundleNewLoader::ins = nullptr;
    AssetBundleNewLoader::Repositories.clear();
});
}  // namespace

void AssetBundleNewLoader::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void AssetBundleNewLoader::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
