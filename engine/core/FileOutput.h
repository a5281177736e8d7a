#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole files written so that a reader sees the old file or the new one, never a part: the
// bytes go to a new file beside the target, are flushed to the disk and closed, and only then
// renamed over the target. Any failure on the way (a full disk included) removes the new file
// and leaves the old one as it was.
//
// A target is either absent or a regular file. Anything else (a folder, a device, a pipe, a
// socket, a symbolic link) is refused: a rename would replace the node itself, not write into it.
class FileOutput {
  public:
    // Whether `target` may be written: its folder exists and it is absent or a regular file.
    // On false, `problem` says why.
    static bool CanWrite(const std::filesystem::path& target, std::string& problem);
    // On false, `problem` says why and the target is unchanged.
    static bool Write(const std::filesystem::path& target, std::string_view bytes, std::string& problem);
};

}  // namespace engine
