#pragma once

#include <optional>
#include <string>

namespace platform {

// What the device says about itself. A desktop's unique identifier is its machine id; a machine
// without one gets a random id for the process. Tests script it.
class DeviceInfo {
  public:
    static std::string UniqueIdentifier();
    static void ScriptUniqueIdentifier(std::optional<std::string> id);
    // A new random GUID in its 36-character lower-case hyphenated form (8-4-4-4-12).
    static std::string NewGuid();
};

}  // namespace platform
