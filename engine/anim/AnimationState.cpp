/*
 * Plays animations as clocks on numbered tracks: it keeps time, counts completions and hands over
 * from one entry to the next, with no pose involved. SetAnimation and AddAnimation build entries
 * through NewEntry, which copies the length from the skeleton data, so a length changed later does
 * not reach an entry already made. Update advances the first entry of each track, reports
 * completions on the way and then promotes the queued one. Entries are shared and linked by next,
 * so one that is still held elsewhere outlives its removal from a track.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
}  // namespace

void Skin::AddSkin(const Skin& other) {
    for (const auto& [slot, attachment] : other.attachments) attachments[slot] = attachment;
    parts.push_back(other.name);
}

void SkeletonData::AddSkin(Skin skin) {
    std::string name = skin.name;
    // The key is copied first because the skin that holds it is moved away here. A skin of the
    // same name is overwritten.
    skins_[std::move(name)] = std::move(skin);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    auto found = skins_.find(name);
    return found == skins_.end() ? nullptr : &found->second;
}

void SkeletonData::AddAnimation(std::string name, float durationSeconds) {
    // Clamped so that a known animation cannot read as the -1 that means unknown.
    durations_[std::move(name)] = std::max(0.f, durationSeconds);
}

bool SkeletonData::HasAnimation(std::string_view name) const {
    return durations_.find(name) != durations_.end();
}

float SkeletonData::DurationOf(std::string_view name) const {
    auto it = durations_.find(name);
    return it == durations_.end() ? -1.f : it->second;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(std::string_view animation, bool loop) {
    float duration = data_.DurationOf(animation);
    if (duration < 0) {
        Debug::LogWarning("Skeleton: animation '" + std::string(animation) + "' not found");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = std::string(animation);
    entry->loop = loop;
    entry->duration = duration;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    auto entry = NewEntry(animation, loop);
    // The new entry has no next, so whatever was queued behind the old one is dropped from the
    // track too.
    if (entry) tracks_[track] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animation, bool loop,
                                                         float delay) {
    auto entry = NewEntry(animation, loop);
    if (!entry) return nullptr;
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second) {
        tracks_[track] = entry;
        return entry;
    }
    TrackEntry* last = it->second.get();
    while (last->next) last = last->next.get();
    // Turns the delay into a point on the previous entry's clock. For a 2 s loop at 3.5 s,
    // floor(1.75) + 1 = 2 puts the end at 4 s, so a delay of -0.5 starts the new entry at 3.5 s.
    if (delay <= 0) {
        double end = last->duration;
        if (last->loop && last->duration > 0)
            end = last->duration * (std::floor(last->trackTime / last->duration + kEpsilon) + 1);
        delay += static_cast<float>(end);
    }
    entry->delay = std::max(0.f, delay);
    last->next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second;
}

void AnimationState::ClearTrack(int track) {
    tracks_.erase(track);
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Completed(TrackEntry& entry) {
    ++entry.completions;
    if (entry.complete) entry.complete(entry);
    // Copied so that a listener can add another while the loop runs; the added one first hears the
    // next completion.
    auto listeners = completeListeners_;
    for (auto& listener : listeners) listener(entry);
}

void AnimationState::Advance(TrackEntry& entry, double seconds) {
    double before = entry.trackTime;
    entry.trackTime += seconds;
    // With no length to divide by, a looping entry completes on each update and any other just
    // once.
    if (entry.duration <= 0) {
        if (entry.completions == 0 || entry.loop) Completed(entry);
        return;
    }
    if (entry.loop) {
        // Counts the loop ends passed: a 2 s loop going from 1.5 s to 6.1 s moves from 0 to 3 and
        // completes three times.
        int loopsBefore = static_cast<int>(std::floor(before / entry.duration + kEpsilon));
        int loopsNow = static_cast<int>(std::floor(entry.trackTime / entry.duration + kEpsilon));
        for (int i = loopsBefore; i < loopsNow; ++i) Completed(entry);
    } else if (before + kEpsilon < entry.duration && entry.trackTime + kEpsilon >= entry.duration) {
        Completed(entry);
    }
}

void AnimationState::Update(double seconds) {
    seconds *= std::max(0.f, timeScale);
    // Callbacks may set or clear tracks, so the pass walks a copy, which also keeps each entry
    // alive until it ends.
    auto tracks = tracks_;
    for (auto& [track, entry] : tracks) {
        if (!entry) continue;
        Advance(*entry, seconds * entry->timeScale);
        // A listener may have replaced the entry.
        auto current = GetCurrent(track);
        if (current != entry || !entry->next || entry->trackTime + kEpsilon < entry->next->delay) continue;
        auto next = entry->next;
        // Carries the overshoot on: an entry at 2.03 s whose follower has a delay of 2 starts that
        // follower at 0.03 s.
        next->trackTime = std::max(0.0, entry->trackTime - next->delay);
        tracks_[track] = next;
    }
}

}  // namespace engine
