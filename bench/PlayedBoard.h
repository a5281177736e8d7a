#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace bench {

// The boards the frame and save figures are taken on.
enum class Board {
    // A first launch: nothing stored, the tutorial at its start.
    Fresh,
    // A late player: level 30, its 11 slots holding vehicles of levels 38 to 40, 8 of them
    // racing, 10 boxes waiting for a free slot.
    Busy,
};

// Writes the board's preferences into `dataDir` with the game's own stores, as a returning
// player's saves would hold them.
void SeedBoard(const std::filesystem::path& dataDir, Board board);

// A private data folder, removed with its contents at the end.
class BenchFolder {
  public:
    explicit BenchFolder(const char* name);
    ~BenchFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The real scenes played headless and offline on a seeded data folder, as the executable plays
// them, up to a main scene whose loading has finished and whose board is built.
class PlayedBoard {
  public:
    static constexpr const char* kStart = "2026-03-01T10:00:00Z";

    explicit PlayedBoard(Board board);
    ~PlayedBoard();
    PlayedBoard(const PlayedBoard&) = delete;
    PlayedBoard& operator=(const PlayedBoard&) = delete;

    // False (with the reason) when the main scene did not come up.
    bool ready() const { return ready_; }
    const char* problem() const { return problem_; }
    void Frame() { runtime_->Step(engine::kFixedStepSeconds); }
    engine::Runtime& runtime() { return *runtime_; }

  private:
    BenchFolder folder_;
    std::unique_ptr<engine::Runtime> runtime_;
    bool ready_ = false;
    const char* problem_ = "";
};

}  // namespace bench
