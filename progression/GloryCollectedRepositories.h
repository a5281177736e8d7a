#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"

// The ten glory medals: picture 0 is the top-5000 medal (and the picture of any value without a
// medal of its own), then top 1000, 500, 100, 50, 10, 5, 3, 2 and picture 9 the top-1 medal.
class GloryCollectedRepositories : public engine::Component {
  public:
    static constexpr size_t kMedals = 10;
    static inline GloryCollectedRepositories* ins = nullptr;

    // The shipped medals; the scene sets its own.
    std::array<std::string, kMedals> gloryImage = DefaultImages();

    // The medal of a glory threshold (1 gives picture 9, 1000 picture 1, anything else picture 0).
    static std::string GetGloryImage(int value);
    // The medal a glory quest's congratulation shows: picture 10 - i for i from 1 to 9, else 0.
    static std::string GetGloryImageByIndex(int i);
    // The picture position of a threshold's medal, as GetGloryImage chooses it.
    static size_t ImagePosition(int value);
    static std::array<std::string, kMedals> DefaultImages();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static const std::array<std::string, kMedals>& Images();
};
