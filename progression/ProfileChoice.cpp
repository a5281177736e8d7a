/*
 * Each choice updates UserManager and then starts the matching ServerApi request; a missing
 * instance skips only its own half.
 */
#include "progression/ProfileChoice.h"

#include "backend/ServerApi.h"
#include "progression/UserManager.h"

void ProfileChoice::ChangeProfilePicture(const std::string& picture, int id) {
    if (UserManager::ins) UserManager::ins->SetProfileInfo(picture, id);
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->SetAvatar(id + 1));
}

void ProfileChoice::ChangeProfileFlag(const std::string& picture, int id) {
    // Unlike a picture, a flag is 1-based in UserManager as well.
    const int flag = id + 1;
    if (UserManager::ins) UserManager::ins->SetFlagInfo(picture, flag);
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->SetFlag(flag));
}
