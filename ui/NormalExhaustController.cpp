/*
 * Caches the particle system found on its own object at start.
 */
#include "ui/NormalExhaustController.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"

void NormalExhaustController::Start() {
    particle = gameObject().GetComponent<engine::ParticleSystem>();
}
