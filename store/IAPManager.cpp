#include "store/IAPManager.h"

#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] { IAPManager::offerSku.clear(); });
}  // namespace

void IAPManager::SetOfferSku(const std::string& sku) {
    offerSku = sku;
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::OfferSku), sku);
}
