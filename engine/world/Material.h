#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// Named float values a renderer's drawing reads (a clock face's arcs, for one). Names become
// small integer ids once, shared by every material.
class Material {
  public:
    static int PropertyToID(const std::string& name);

    void SetFloat(int id, float value) { floats_[id] = value; }
    void SetFloat(const std::string& name, float value) { SetFloat(PropertyToID(name), value); }
    // 0 when never set, as an unset shader value.
    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    bool HasFloat(int id) const { return floats_.count(id) > 0; }
    bool HasFloat(const std::string& name) const { return HasFloat(PropertyToID(name)); }

  private:
    std::map<int, float> floats_;
};

}  // namespace engine
