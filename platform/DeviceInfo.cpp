/*
 * Answers questions about the Linux machine the game runs on and makes random identifiers.
 * Describe gathers its answers afresh at each call, while UniqueIdentifier prefers a scripted id
 * and otherwise reads the machine's id once and keeps it in machineId. NewGuid and the fallback id
 * draw on the same random generator through RandomHex.
 */
#include "platform/DeviceInfo.h"

#include <fstream>
#include <random>
#include <thread>

#include <sys/utsname.h>
#include <unistd.h>
#include <utility>

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::optional<std::string> scripted;
std::string machineId;
// Only the scripted id is dropped here; machineId outlives the reset, so a random fallback id
// stays the same.
engine::StaticReset reset([] { scripted.reset(); });

// Ids must not repeat between installations, so they do not come from the seeded game generator.
std::mt19937_64& IdGenerator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

std::string RandomHex(size_t digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uniform_int_distribution<int> digit(0, 15);
    std::string text;
    for (size_t i = 0; i < digits; ++i) text += kHex[digit(IdGenerator())];
    return text;
}

std::string ReadMachineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id.empty() ? RandomHex(32) : id;
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}
}  // namespace

DeviceInfo::Description DeviceInfo::Describe() {
    Description device;
    device.model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (device.model.empty()) device.model = "Desktop";
    // The buffer starts zeroed and its last byte is not offered to gethostname, so a truncated
    // name still ends in a null.
    char host[256] = {};
    device.name = gethostname(host, sizeof host - 1) == 0 ? host : "";
    device.type = "Desktop";
    device.graphicsName = "Software Renderer";
    device.graphicsType = "Null";
    device.graphicsVersion = "NULL 1.0";
    struct utsname system {};
    device.operatingSystem =
        uname(&system) == 0 ? std::string(system.sysname) + " " + system.release : "Linux";
    device.operatingSystemFamily = "Linux";
    device.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    return device;
}

std::string DeviceInfo::UniqueIdentifier() {
    if (scripted) return *scripted;
    if (machineId.empty()) machineId = ReadMachineId();
    return machineId;
}

void DeviceInfo::ScriptUniqueIdentifier(std::optional<std::string> id) {
    scripted = std::move(id);
}

std::string DeviceInfo::NewGuid() {
    std::string hex = RandomHex(32);
    // Version 4, variant 1.
    hex[12] = '4';
    // The variant sits in the top two bits, binary 10, which leaves 8, 9, a and b for this digit.
    hex[16] = "89ab"[std::uniform_int_distribution<int>(0, 3)(IdGenerator())];
    // 32 digits plus four hyphens give the 36 characters.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

}  // namespace platform
