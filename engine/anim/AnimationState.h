#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named set of attachments (slot -> attachment); skins combine by adding one to another,
// the later one winning a slot both fill.
struct Skin {
    std::string name;
    std::map<std::string, std::string> attachments;
    // The skins added into this one, in order.
    std::vector<std::string> parts;

    void AddSkin(const Skin& other);
};

// The animations of a skeleton, by name, with their lengths, and its named skins; set by the
// scene builder.
class SkeletonData {
  public:
    void AddAnimation(std::string name, float durationSeconds);
    bool HasAnimation(std::string_view name) const;
    // -1 for an unknown animation.
    float DurationOf(std::string_view name) const;
    void AddSkin(Skin skin);
    // None for an unknown skin.
    const Skin* FindSkin(std::string_view name) const;

  private:
    std::map<std::string, float, std::less<>> durations_;
    std::map<std::string, Skin, std::less<>> skins_;
};

// One animation playing (or queued) on a track.
struct TrackEntry {
    std::string animation;
    bool loop = false;
    float duration = 0;
    // Seconds played; for a queued entry, the time of the previous entry at which it starts.
    double trackTime = 0;
    double delay = 0;
    float timeScale = 1;
    int completions = 0;
    std::function<void(TrackEntry&)> complete;
    std::shared_ptr<TrackEntry> next;

    bool IsComplete() const { return trackTime >= duration; }
};

// The tracks of a skeleton and what each plays: an entry set on a track replaces the current
// one at once; an added entry follows the last one on its track. Complete fires each time a
// looping animation ends a loop, and once when any other reaches its end (where it then holds).
class AnimationState {
  public:
    explicit AnimationState(const SkeletonData& data) : data_(data) {}

    using Listener = std::function<void(TrackEntry&)>;

    // Null (with a warning) for an unknown animation.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animation, bool loop);
    // A delay of 0 or less starts it that many seconds before the previous entry completes (its
    // current loop, when it loops); on an empty track it starts at once.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animation, bool loop, float delay);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    void AddCompleteListener(Listener listener) { completeListeners_.push_back(std::move(listener)); }

    float timeScale = 1;
    void Update(double seconds);

  private:
    std::shared_ptr<TrackEntry> NewEntry(std::string_view animation, bool loop);
    void Advance(TrackEntry& entry, double seconds);
    void Completed(TrackEntry& entry);

    const SkeletonData& data_;
    std::map<int, std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Listener> completeListeners_;
};

}  // namespace engine
