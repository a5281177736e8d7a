/*
 * Plays the rescue game's audio through separate sources for music, effects, the alert and a
 * shared plane or water loop. Named effects go through OneShot, looping sounds through Loop, and
 * ambient sounds through one routine per list entry. The mute switches are read from the stored
 * preferences when a play call is made, so changing one does not by itself touch what is already
 * sounding. Effects that were really sent to the effects source leave their names in a bounded
 * list, which the state dump reports.
 */
#include "minigames/rescue/SoundPlayer.h"

#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/Parking.h"

namespace {

engine::StaticReset reset([] { SoundPlayer::instance = nullptr; });

// A random clip with either wait below this is not played at all, which keeps an endless one from
// firing almost every frame.
constexpr float kShortestWait = 0.01f;
constexpr size_t kPlayedKept = 50;

bool LevelRunning() {
    return Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
}

}  // namespace

void SoundPlayer::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void SoundPlayer::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

// A missing preference reads as 1, so music counts as on until a 0 is stored; the sound switch
// works the same way.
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

void SoundPlayer::OneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (MainProjectMuteSoundState() || !clip || !sfxAudioSource) return;
    sfxAudioSource->PlayOneShot(clip, volume);
    // Recorded only after the checks above, so a muted or missing clip never shows up in the list.
    played_.push_back(clip->name());
    // The 51st name pushes out the oldest, which keeps the list in play order and at 50 names.
    if (played_.size() > kPlayedKept) played_.erase(played_.begin());
}

void SoundPlayer::PlayMergeClip() {
    OneShot(mergeClip);
}

void SoundPlayer::PlayBoxClip() {
    OneShot(boxClip);
}

void SoundPlayer::PlayBoxExplodeClip() {
    OneShot(boxExplodeClip);
}

void SoundPlayer::PlayUseToolClip() {
    OneShot(useToolClip);
}

void SoundPlayer::PlayGameOverClip() {
    OneShot(gameOverClip);
}

void SoundPlayer::PlayWinClip() {
    OneShot(winClip);
}

void SoundPlayer::PlayOpenParachuteClip() {
    OneShot(parachuteOpenVolumeClip.audioClip, parachuteOpenVolumeClip.volume);
}

void SoundPlayer::Loop(const engine::Ref<engine::AudioSource>& source, const AudioVolumeClip& clip,
                       bool active) {
    if (MainProjectMuteSoundState() || !clip.audioClip || !source) return;
    if (!active) {
        source->Stop();
        return;
    }
    // The source can be shared by different clips, so clip, volume and looping are set again
    // before every play.
    source->clip = clip.audioClip;
    source->volume = clip.volume;
    source->loop = true;
    source->Play();
}

void SoundPlayer::PlayAlertClip(bool active) {
    Loop(alertAudioSource, alertVolumeClip, active);
}

void SoundPlayer::PlayPlaneClip(bool active) {
    Loop(planeAudioSource, planeVolumeClip, active);
}

void SoundPlayer::PlayWaterSplashClip(bool active) {
    Loop(planeAudioSource, waterSplashVolumeClip, active);
}

void SoundPlayer::PlayPlaneEmergencyRandomClips() {
    // Each entry gets its own routine, so the waits run side by side. Calling this again during a
    // level adds another set of routines.
    for (const RandomClip& clip : planeEmergencyRandomClips) StartCoroutine(PlayRandomClip(clip));
}

void SoundPlayer::PlayParachuteRandomClips() {
    for (const RandomClip& clip : parachuteRandomClips) StartCoroutine(PlayRandomClip(clip));
}

// The switch is read once, here: sound turned off later does not end the routine.
engine::Routine SoundPlayer::PlayRandomClip(RandomClip clip) {
    // The clip arrives by value, so the routine keeps its own copy across the waits even if the
    // list changes.
    if (MainProjectMuteSoundState() || !clip.audioClip || clip.minMaxWait.x < kShortestWait ||
        clip.minMaxWait.y < kShortestWait)
        co_return;
    // With playTimes 0 only the level checks inside end the loop; with 3 it makes three passes.
    for (int played = 0; clip.playTimes == 0 || played < clip.playTimes; ++played) {
        if (!LevelRunning()) co_return;
        co_await engine::WaitForSeconds(engine::Random::Range(clip.minMaxWait.x, clip.minMaxWait.y));
        co_await engine::NextFrame();
        // Checked again because the level may have ended during the wait, and no ambient sound
        // should start after that.
        if (!LevelRunning()) co_return;
        if (sfxAudioSource) {
            sfxAudioSource->PlayOneShot(clip.audioClip, clip.volume);
            played_.push_back(clip.audioClip->name());
            if (played_.size() > kPlayedKept) played_.erase(played_.begin());
        }
    }
}

nlohmann::json SoundPlayer::DumpState() const {
    // Gives null for a source that is missing, silent or without a clip. The "plane" entry can
    // name the water clip, as both use that source.
    auto playing = [](const engine::Ref<engine::AudioSource>& source) -> nlohmann::json {
        if (!source || !source->isPlaying() || !source->clip) return nullptr;
        return source->clip->name();
    };
    return {{"music", playing(musicAudioSource)},
            {"alert", playing(alertAudioSource)},
            {"plane", playing(planeAudioSource)},
            {"played", played_}};
}
