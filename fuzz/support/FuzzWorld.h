#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// The text of a fuzzer's input.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A data folder and a copy of the shipped resources for this process. Each input begins with
// every class-level state reset, an empty data folder, the shipped resources and the game
// offline, as a first start on a device without a network.
class FuzzWorld {
  public:
    static FuzzWorld& Get();
    ~FuzzWorld();

    void BeginInput();
    // As a new process on the same data folder: class-level state reset, the folder kept.
    void Restart();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Serves `text` as the resource at `resourcePath` ("Jsons/REPO_cars") until the next input.
    void ServeResource(const std::string& resourcePath, std::string_view text);

  private:
    FuzzWorld();
    void RestoreServed();

    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    std::filesystem::path resources_;
    std::string served_;
};

// The game as the executable starts it, headless: the start scene, the main scene with its
// loaders, `seconds` of play at 60 frames a second, then the quit (which saves). A game that has
// not reached the main scene by then is a finding: the input is reported as a crash.
void PlayGame(double seconds);

}  // namespace fuzz
