/*
 * At start, finds or adds a fitter on the image's own object and hands it the sprite's width
 * divided by its height.
 */
#include "minigames/quiz/SplashRatioManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "foundations/LogManager.h"

void SplashRatioManager::Start() {
    ScaleTheBackground();
}

void SplashRatioManager::ScaleTheBackground() {
    if (!img) {
        LogManager::Log("Here gets return maybe");
        return;
    }
    auto* fitter = img->gameObject().GetComponent<engine::AspectRatioFitter>();
    if (!fitter) fitter = img->gameObject().AddComponent<engine::AspectRatioFitter>();
    const engine::Vector2 size = img->sprite ? img->sprite->size : engine::Vector2{};
    // A 1920 by 1080 picture gives about 1.78. Without a sprite the size is zero, and the check
    // avoids dividing by it.
    if (size.x > 0 && size.y > 0) fitter->SetAspectRatio(size.x / size.y);
}
