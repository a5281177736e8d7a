#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named sorting layers drawn in the order they are defined; "Default" always exists.
class SortingLayer {
  public:
    // World renderers on this layer are drawn over the UI, after every canvas: effects that fly
    // to or play on a HUD control.
    static constexpr const char* kOverUi = "OverUI";
    static bool IsOverUi(std::string_view name) { return name == kOverUi; }

    // Replaces the list; "Default" is kept where given, or put first when missing.
    static void Define(std::vector<std::string> namesInDrawOrder);
    // Draw rank of a layer; an unknown name ranks as "Default".
    static int ValueOf(std::string_view name);
    static const std::vector<std::string>& layers();
    static void Reset();
};

}  // namespace engine
