#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class AssetBundleNewLoader : public engine::Component {
  public:
    static inline AssetBundleNewLoader* ins = nullptr;
    static inline std::map<std::string, std::string> Repositories;

    std::vector<std::string> TopDown;
    std::vector<std::string> Isometric;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
