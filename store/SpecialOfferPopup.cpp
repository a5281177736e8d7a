/*
 * Shows one pack of a one-time offer and starts its purchase. On start it picks a band and pack
 * from the player's level, keeps them in two process-wide indices, and then fills the widgets from
 * that pair, so the pick has to come first. Because the indices outlive the popup, the next one
 * continues from the last pack shown. Buying stores the pair in the preferences and hands over to
 * the purchase manager.
 */
#include "store/SpecialOfferPopup.h"

#include <string>

#include "engine/core/GameObjectShown.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "services/BannerManager.h"
#include "store/IAPManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
// Pack 0 in band 0 still leads to pack 2 being tried first, because the step down wraps.
engine::StaticReset reset([] {
    SpecialOfferPopup::offerIndex = 0;
    SpecialOfferPopup::offerPackIndex = 0;
});

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetPicture(engine::Image* image, const std::optional<engine::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}

void SetColour(engine::Image* image, engine::Color colour) {
    if (image) image->color = colour;
}
}  // namespace

// A new band starts at pack 2 with no level check. Within the same band the index steps down and
// wraps, 2, 1, 0, 2, and a pack is taken only if its plane level is strictly above the player's.
void SpecialOfferPopup::ChoosePack(const NewOneTimeOfferTriple& table, int level) {
    // A negative band leaves the previous pick standing, and Fill then shows that one.
    const int band = table.BandOf(level);
    if (band < 0) return;
    if (band != offerIndex) {
        offerIndex = band;
        offerPackIndex = 2;
        return;
    }
    const std::vector<NewOneTimeOfferItem>& packs = table.offers[band].rewards;
    const int candidate = offerPackIndex - 1 < 0 ? 2 : offerPackIndex - 1;
    if (packs[candidate].planeLevel > level) {
        offerPackIndex = candidate;
        return;
    }
    // The next pack down is no gain for the player, so the highest index that still is wins. From
    // pack 1 with pack 0 outgrown, the search tries 2, 1, 0. If none qualifies, the index stays.
    for (int pack = NewOneTimeOfferTriple::kPacks - 1; pack >= 0; --pack)
        if (packs[pack].planeLevel > level) {
            offerPackIndex = pack;
            return;
        }
}

void SpecialOfferPopup::Start() {
    ChoosePack(offers, CarRepository::lastFreeCar);
    engine::SetShown(warningMsg.get(), false);
    Fill();
}

void SpecialOfferPopup::Fill() {
    // Without a pack the widgets keep what they held.
    const NewOneTimeOfferItem* pack = offers.Pack(offerIndex, offerPackIndex);
    if (!pack || offerPackIndex >= NewOneTimeOfferTriple::kPacks) return;
    // Shops and offers always show their sale look.
    engine::SetShown(badge.get(), true);
    engine::SetShown(buyButton.get(), false);
    engine::SetShown(eventBuyButton.get(), true);
    // The price arrays run parallel to the packs: index 1 shows 9.99$ as the old price and 4.99$
    // as the sale price.
    SetText(eventOldPrice.get(), prices[offerPackIndex]);
    SetText(eventPrice.get(), eventPrices[offerPackIndex]);
    SetText(priceText.get(), prices[offerPackIndex]);
    SetText(planeLevelText.get(), "LVL " + std::to_string(pack->planeLevel));
    SetText(gemText.get(), std::to_string(pack->gem));
    SetText(speedText.get(), std::to_string(pack->speed) + "S");
    SetText(ultimateBoxText.get(), "X" + std::to_string(pack->ultimateBox) + " Box");
    for (engine::Image* image : {plane.get(), planeOutline.get(), planeIcon.get(), planeIconOutline.get()})
        SetPicture(image, pack->plane);
    SetColour(bgImage.get(), pack->bgColor);
    SetColour(trailImage.get(), pack->trailColor);
    SetColour(bannerImage.get(), pack->bannerColor);
}

void SpecialOfferPopup::BuyItem() {
    // Written before the purchase starts, since the call below passes only the pack, not its band.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::NewOneTimeOfferIdx), offerIndex);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::NewOneTimeOfferPackIdx), offerPackIndex);
    if (IAPManager::Instance) IAPManager::Instance->BuyNewOneTimeOffer(offerPackIndex);
}

void SpecialOfferPopup::ClosePopup() {
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(true, true);
    NewOneTimeOfferManager::SetOneTimeOfferBoxNotInParking();
    gameObject().SetActive(false);
    // From here on only the singletons are used, none of the popup's own members.
    engine::GameObject::Destroy(&gameObject());
    // The box's tap closed the playfield's input; it opens again once no other page is up.
    if (HudEvenetHandler::ins && HudEvenetHandler::ins->IsUiDeactive() && EventHandleManager::ins)
        EventHandleManager::ins->ActiveMouse();
}

void SpecialOfferPopup::OpenWarning() {
    engine::SetShown(warningMsg.get(), true);
}

void SpecialOfferPopup::CloseWarning() {
    engine::SetShown(warningMsg.get(), false);
}
