/*
 * Fills one item of the flag gallery and, on a press, makes its flag the player's own; SetFlag has
 * to run first, as ChangeFlagPicture passes on the picture and id stored there.
 */
#include "progression/FlagController.h"

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "progression/CareerHudManager.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/ProfileChoice.h"
#include "ui/HudEvenetHandler.h"

void FlagController::SetFlag(const std::string& picture, int _id, const std::string& countryName) {
    picture_ = picture;
    id = _id;
    if (flagPicture) flagPicture->SetSprite(picture);
    if (countryNameText) {
        countryNameText->text = countryName;
        countryNameText->color = engine::Color::White();
    }
}

void FlagController::ChangeFlagPicture() {
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::IsUserSetFlag), "TRUE");
    // Without the career screen, ProfileChoice takes the same change directly, so the choice is
    // not lost.
    if (CareerHudManager::ins)
        CareerHudManager::ins->ChangeProfileFlag(picture_, id);
    else
        ProfileChoice::ChangeProfileFlag(picture_, id);
    if (LeaderBoardHudManager::ins) LeaderBoardHudManager::ins->ShowNationality(picture_);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseFlagGallery();
}
