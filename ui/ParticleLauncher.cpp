/*
 * Emits randomly coloured particles on enable, as one burst or through an endless coroutine.
 * EmitOne does not test the emitter, so its callers must.
 */
#include "ui/ParticleLauncher.h"

#include <random>

#include "engine/anim/ParticleSystem.h"

void ParticleLauncher::OnEnable() {
    if (!particleLauncher) return;
    if (looping) {
        StartCoroutine(EmitLooping());
        return;
    }
    for (int i = 0; i < kBurstCount; ++i) EmitOne();
}

void ParticleLauncher::EmitOne() {
    engine::ParticleEmitParams params;
    params.startColor = particleColorGradient.Evaluate(std::uniform_real_distribution<float>(0, 1)(colours_));
    particleLauncher->Emit(params, 1);
}

engine::Routine ParticleLauncher::EmitLooping() {
    while (true) {
        // Tested on every round because the emitter may go away between waits.
        if (particleLauncher) EmitOne();
        co_await engine::WaitForSeconds(kLoopPeriodSeconds);
    }
}
