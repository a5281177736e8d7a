/*
 * Keeps the static music and effect switches, saves and loads them through the preferences, and
 * drives the background music source. The flags store "muted" while the getters and saved values
 * mean "on", so each save and load inverts them. Click and purchase sounds are passed on to their
 * own players, if those exist.
 */
#include "ui/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "ui/ClickSoundFxController.h"
#include "ui/ShopingSoundFxController.h"

namespace {

// Puts the static members back to the initial values declared in the class.
engine::StaticReset reset([] {
    SoundManager::ins = nullptr;
    SoundManager::muteMusic = false;
    SoundManager::muteSoundFx = true;
});

constexpr int kOn = 1;
constexpr int kOff = 0;
constexpr int kMissing = -1;

}  // namespace

void SoundManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SoundManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void SoundManager::SetSoundState(bool state, bool doSave) {
    muteSoundFx = !state;
    if (doSave) SaveSoundState();
}

// Changes the flag only: music already playing goes on until MuteMusic is called, and switching on
// starts nothing.
void SoundManager::SetMusicState(bool state, bool doSave) {
    muteMusic = !state;
    if (doSave) SaveMusicState();
}

void SoundManager::SaveSoundState() {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::SoundState), GetSoundState() ? kOn : kOff);
}

void SoundManager::SaveMusicState() {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MusicState), GetMusicState() ? kOn : kOff);
}

// Loads both switches, music included. Only a stored 0 mutes; a missing key reads as -1 and so
// counts as on.
void SoundManager::LoadSoundState() {
    muteMusic = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MusicState), kMissing) == kOff;
    muteSoundFx = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::SoundState), kMissing) == kOff;
}

void SoundManager::PlayMusicByIndex(int index) {
    // With music off this returns before the index check, so a bad index gives no warning.
    if (!GetMusicState()) return;
    if (index < 0 || index >= static_cast<int>(backgroundMusicArray.size()) || !backgroundMusicSource) {
        LogManager::Warning("no background music " + std::to_string(index));
        return;
    }
    backgroundMusicSource->clip = backgroundMusicArray[index];
    backgroundMusicSource->Play();
}

void SoundManager::PlayBuySound() {
    if (ShopingSoundFxController::ins) ShopingSoundFxController::ins->playSoundFx();
}

void SoundManager::PlayClickSound() {
    if (ClickSoundFxController::ins) ClickSoundFxController::ins->playSoundFx();
}

// Stops playback but leaves the muteMusic flag alone, so PlayMusicByIndex can start music again.
void SoundManager::MuteMusic() {
    if (backgroundMusicSource) backgroundMusicSource->Stop();
}

nlohmann::json SoundManager::DumpState() const {
    const engine::AudioSource* source = backgroundMusicSource.get();
    // The clip entry is a JSON null when there is no source or the source has no clip.
    return {{"music", GetMusicState()},
            {"soundFx", GetSoundState()},
            {"musicClip", source && source->clip ? nlohmann::json(source->clip->name()) : nlohmann::json()},
            {"musicPlaying", source && source->isPlaying()}};
}
