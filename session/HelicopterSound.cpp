#include "session/HelicopterSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "ui/SoundManager.h"

namespace {
engine::StaticReset reset([] { HelicopterSound::ins = nullptr; });
}  // namespace

// Every UFO brings its own sound: the newest one is the one the settings page reaches.
void HelicopterSound::Awake() {
    engine::ClaimNewestInstance(ins, this);
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (MiniGameManager::IsInMiniGame()) return;
    PlaySoundFx();
}

void HelicopterSound::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// A mini-game's rank flag keeps the engine quiet until the mini-game is left.
bool HelicopterSound::Silenced() {
    return VuraDezMiniGameManager::InDuriRarForRank || MiniGameManager::InMiniMergeGameForRank;
}

void HelicopterSound::Update() {
    if (Silenced() && audioSource && audioSource->isPlaying()) audioSource->Stop();
}

void HelicopterSound::PlaySoundFx() {
    if (!audioSource) return;
    if (Silenced()) {
        audioSource->Stop();
        return;
    }
    if (SoundManager::GetSoundState()) audioSource->Play();
}

void HelicopterSound::OnChangeSoundState() {
    if (!audioSource) return;
    if (SoundManager::GetSoundState() && !Silenced()) {
        audioSource->Play();
    } else {
        audioSource->Stop();
    }
}
