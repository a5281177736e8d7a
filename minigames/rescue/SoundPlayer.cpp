#include "minigames/rescue/SoundPlayer.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] { SoundPlayer::instance = nullptr; });
}  // namespace

void SoundPlayer::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void SoundPlayer::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

bool SoundPlayer::MainProjectMuteMusicState() {
    return UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MusicState), 1) == 0;
}

bool SoundPlayer::MainProjectMuteSoundState() {
    return UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::SoundState), 1) == 0;
}

void SoundPlayer::PlayBackgroundMusic(bool stop) {
    if (MainProjectMuteMusicState() || !musicAudioSource) return;
    if (stop) {
        musicAudioSource->Stop();
    } else if (!musicAudioSource->isPlaying()) {
        musicAudioSource->Play();
    }
}
