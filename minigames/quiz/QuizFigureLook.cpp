/*
 * Each late update tints the body by the animation on track 0, then sets the two pictures, but
 * only when the skeleton's setup-pose count differs from the one last drawn.
 */
#include "minigames/quiz/QuizFigureLook.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Image.h"

std::string QuizFigureLook::Worn() const {
    std::string worn;
    if (!skeleton) return worn;
    for (const std::string& part : skeleton->skin().parts) worn += (worn.empty() ? "" : "+") + part;
    return worn;
}

void QuizFigureLook::LateUpdate() {
    if (!skeleton) return;
    const auto track = skeleton->state().GetCurrent(0);
    // A prefix test: any animation whose name starts with "sad" counts, while thinking needs the
    // exact name.
    const bool sad = track && track->animation.rfind("sad", 0) == 0;
    const bool thinking = track && track->animation == "idle head_think";
    if (body) body->color = sad || thinking ? engine::Color{0.75f, 0.8f, 1, 1} : engine::Color::White();
    // The tint is set before this return, so it follows the animation even while the skin stays.
    if (skeleton->setupPoses() == drawn_) return;
    drawn_ = skeleton->setupPoses();
    const auto& attachments = skeleton->skin().attachments;
    if (auto found = attachments.find("body"); found != attachments.end() && body)
        body->SetSprite("quiz_look_" + found->second);
    if (auto found = attachments.find("head"); found != attachments.end() && head)
        head->SetSprite("quiz_head_" + found->second);
}
