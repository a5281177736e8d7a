#include "engine/world/WorldSystems.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Statics.h"
#include "engine/video/VideoPlayer.h"
#include "engine/world/ColliderPointer.h"
#include "engine/world/Physics2D.h"
#include "engine/world/WorldGestures.h"

namespace engine {
namespace {
struct Installation {
    Runtime* runtime = nullptr;
    std::unique_ptr<WorldSystems> systems;
};
Installation installation;
StaticReset reset([] { WorldSystems::Uninstall(); });
}  // namespace

void WorldSystems::EnsureInstalled() {
    Runtime* runtime = Runtime::Current();
    if (!runtime || installation.runtime == runtime) return;
    Uninstall();
    installation.systems = std::make_unique<WorldSystems>();
    installation.runtime = runtime;
    runtime->AddSystem(installation.systems.get());
}

void WorldSystems::Uninstall() {
    // A runtime that is gone cannot be told; only the current one still holds the pointer.
    if (installation.runtime && installation.runtime == Runtime::Current())
        installation.runtime->RemoveSystem(installation.systems.get());
    installation = {};
}

bool WorldSystems::installed() {
    return installation.runtime && installation.runtime == Runtime::Current();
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
