#include "platform/DeviceInfo.h"

#include <fstream>
#include <random>
#include <utility>

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::optional<std::string> scripted;
std::string machineId;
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
}  // namespace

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
    hex[16] = "89ab"[std::uniform_int_distribution<int>(0, 3)(IdGenerator())];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

}  // namespace platform
