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

    // The device as the platform describes it; a desktop reports its host and the software renderer.
    struct Description {
        std::string model;
        std::string name;
        std::string type;
        std::string graphicsName;
        std::string graphicsType;
        std::string graphicsVersion;
        int graphicsMemoryMb = 0;
        std::string operatingSystem;
        std::string operatingSystemFamily;
        int processorCount = 0;
        bool supportsGyroscope = false;
    };
    static Description Describe();
};

}  // namespace platform
