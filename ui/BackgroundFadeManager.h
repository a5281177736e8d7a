#pragma once

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BackgroundRandomOffBike;

// The grid of faint vehicle icons behind the board: its children stand in a grid spaced by the
// screen's width, and the even and odd ones take turns to show, one group each enable.
class BackgroundFadeManager : public engine::Component {
  public:
    static constexpr float kPixelsPerUnit = 100;

    std::vector<engine::Ref<BackgroundRandomOffBike>> bfmGroupA;
    std::vector<engine::Ref<BackgroundRandomOffBike>> bfmGroupB;
    int random = -1;
    float Rate = 3;
    float startTime = 0;
    int hideIndex = 0;
    // Icons in a row of the grid.
    int columns = 6;

    // The grid spacing in pixels for a screen width.
    static int Spacing(int screenWidth, bool mainRace);

  protected:
    void OnEnable() override;

  private:
    void LayOut(int spacingPixels) const;
    void ShowGroup(bool groupA) const;

    // Which group shows first is cosmetic: its own stream, never the game's, fixed so that two
    // runs with the same inputs draw the same.
    std::minstd_rand cosmetic_{0x6a7d};
};
