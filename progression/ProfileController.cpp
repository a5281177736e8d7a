/*
 * Holds one gallery picture with its position and passes both on as the player's choice when
 * pressed.
 */
#include "progression/ProfileController.h"

#include "progression/CareerHudManager.h"
#include "progression/ProfileChoice.h"
#include "ui/HudEvenetHandler.h"

void ProfileController::SetPictureAndId(const std::string& picture, int _id) {
    picture_ = picture;
    id = _id;
    if (profilePicture) profilePicture->SetSprite(picture);
}

void ProfileController::ChangeProfilePicture() {
    // The career page takes the change when it exists; otherwise it goes straight to
    // ProfileChoice.
    if (CareerHudManager::ins)
        CareerHudManager::ins->ChangeProfilePicture(picture_, id);
    else
        ProfileChoice::ChangeProfilePicture(picture_, id);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseProfileGallery();
}
