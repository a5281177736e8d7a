/*
 * Ends a UFO's flight in one of two ways: a tap goes through Claim, which has UfoManager draw a
 * bonus, while an untouched flight restarts UfoManager's countdown. Either way the UFO destroys
 * itself. The remaining methods steer the first flight and its tutorial flags.
 */
#include "session/UfoController.h"

#include "engine/core/GameObject.h"
#include "minigames/rescue/MiniGameManager.h"
#include "session/GameManager.h"
#include "session/UfoManager.h"
#include "ui/EventHandleManager.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialManager.h"

namespace {

bool WorldInputOpen() {
    return !EventHandleManager::ins || EventHandleManager::ins->activeMouse;
}

}  // namespace

void UfoController::Awake() {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
}

void UfoController::OnMouseUpAsButton() {
    if (MiniGameManager::IsInMiniGame() || !WorldInputOpen()) return;
    Claim();
}

// Unlike the mouse handler, this path does not test for a running mini-game.
void UfoController::BallonClick() {
    if (!WorldInputOpen()) return;
    Claim();
}

void UfoController::Claim() {
    if (UfoManager::ins) UfoManager::ins->RandomBonus();
    // The animation state tells a first flight from a regular one, so only a tap on the first
    // flight ends the tutorial.
    if (animator && animator->currentStateName() == kFirstTimeState && TourElementHandler::ins)
        TourElementHandler::ins->DeactiveTutorial(false);
    engine::GameObject::Destroy(&gameObject());
}

void UfoController::something() {
    if (UfoManager::ins) UfoManager::ins->SetTimer();
    engine::GameObject::Destroy(&gameObject());
}

void UfoController::FirstTimeAnimation() {
    if (animator) animator->Play(kFirstTimeState, 0, 0);
}

void UfoController::FirstTimeTrigger() {
    if (animator) animator->speed = 5;
}

void UfoController::ShowHeliTut() {
    if (GameManager::IsMainRace() && !IsShowTut) IsShowTut = true;
}

void UfoController::StartHeliTut() {
    if (IsStartShowTut) return;
    IsStartShowTut = true;
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
}
