#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named sorting layers drawn in the order they are defined; "Default" always exists.
class SortingLayer {
  public:
    // Replaces the list; "Default" is kept where given, or put first when missing.
    static void Define(std::vector<std::string> namesInDrawOrder);
    // Draw rank of a layer; an unknown name ranks as "Default".
    static int ValueOf(std::string_view name);
    static const std::vector<std::string>& layers();
    static void Reset();
};

}  // namespace engine
