// Configuration from outside: the come-back reward's remote value and the remote-configuration
// file of the data folder.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "foundations/ComeBackRewardData.h"
#include "platform/RemoteConfig.h"
#include "support/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get().BeginInput();
    (void)ComeBackRewardData::FromJson(fuzz::Text(data, size));
    std::ofstream(platform::LocalRemoteConfig::FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::LocalRemoteConfig config;
    if (config.Fetch(0)) {
        config.Activate();
        (void)config.GetString("ComeBackReward");
    }
    return 0;
}
