#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The platform's achievements for the signed-in player: progress in per cent (100 unlocks),
// increments of incremental achievements, and the platform's achievements screen.
class Achievements {
  public:
    using Done = std::function<void(bool success)>;

    virtual ~Achievements() = default;
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn() = 0;
    virtual void SignOut() = 0;
    // `done` is called once with whether the platform took the report.
    virtual void ReportProgress(const std::string& id, double percent, Done done) = 0;
    virtual void Increment(const std::string& id, int steps, Done done) = 0;
    virtual void ShowAchievementsUI() = 0;
    // Whether the platform already holds the achievement as unlocked for the signed-in player.
    virtual bool IsUnlocked(const std::string& id) const = 0;
    // The signed-in player's platform id and name; empty while signed out.
    virtual std::string PlayerId() const = 0;
    virtual std::string PlayerName() const = 0;

    // The service in use; a LocalAchievements until another is installed.
    static Achievements& Current();
    static void Install(std::shared_ptr<Achievements> service);
};

// This machine has no game services: the player's unlocked achievements are kept in
// "achievements.json" of the data folder, so that an unlocked one stays unlocked from run to
// run as on the platform. Answers come at once. A failure can be scripted.
class LocalAchievements final : public Achievements {
  public:
    static constexpr const char* kFileName = "achievements.json";
    // The one platform account of this machine.
    static constexpr const char* kPlayerId = "local-player";
    static constexpr const char* kPlayerName = "Local Pilot";

    // The next report or increment is refused.
    bool failNext = false;
    // Every report taken, in order (an id once per report).
    std::vector<std::string> reports;
    int screensShown = 0;

    LocalAchievements();

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn() override { signedIn_ = true; }
    void SignOut() override { signedIn_ = false; }
    void ReportProgress(const std::string& id, double percent, Done done) override;
    void Increment(const std::string& id, int steps, Done done) override;
    void ShowAchievementsUI() override { ++screensShown; }
    std::string PlayerId() const override { return signedIn_ ? kPlayerId : ""; }
    std::string PlayerName() const override { return signedIn_ ? kPlayerName : ""; }

    // Unlocked ids in the order they were first unlocked.
    const std::vector<std::string>& Unlocked() const { return unlocked_; }
    bool IsUnlocked(const std::string& id) const override;
    // Steps of incremental achievements.
    const std::map<std::string, int>& Steps() const { return steps_; }
    static std::filesystem::path FilePath();

  private:
    void Unlock(const std::string& id);
    void Read();
    void Write() const;
    bool Refused(Done& done);

    bool signedIn_ = false;
    std::vector<std::string> unlocked_;
    std::map<std::string, int> steps_;
};

}  // namespace platform
