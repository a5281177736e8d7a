/*
 * Connects the frame phases of the runtime to the static step functions of the world, animation,
 * audio and video services.
 */
#include "engine/world/WorldSystems.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/video/VideoPlayer.h"
#include "engine/world/ColliderPointer.h"
#include "engine/world/Physics2D.h"
#include "engine/world/WorldGestures.h"

namespace engine {
void WorldSystems::EnsureInstalled() {
    // Built on the first call and kept until the program ends, so the pointer given to a runtime
    // stays valid.
    static WorldSystems systems;
    // Without a current runtime nothing is installed, and the caller is not told.
    if (Runtime* runtime = Runtime::Current()) runtime->AddSystem(&systems);
}

void WorldSystems::OnInput() {
    ColliderPointer::ProcessFrame();
}

void WorldSystems::OnAnimate() {
    Animator::StepAll();
    SkeletonAnimation::StepAll();
    Tweens::Update();
    ParticleSystem::StepAll();
    VideoPlayer::StepAll();
    AudioSource::StepAll();
    Physics2D::StepContacts();
}

void WorldSystems::OnEndOfFrame() {
    WorldGestures::QueueDue();
}

}  // namespace engine
