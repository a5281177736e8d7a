/*
 * Supplies the three cipher strings as either a fixed set of class defaults or a start-up set
 * worked out on each call. The start-up set is the in-memory override if there is one; otherwise
 * each string is looked up in the environment and falls back to its built-in value. Callers get
 * copies, so a later SetStartup does not change strings already handed out.
 */
#include "foundations/PrefsCipherSettings.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace {

// Built-in cipher strings. This is the only place that holds them.
constexpr std::string_view kClassPasswordOld = "r7#Kq2!vW9@pL4";
constexpr std::string_view kClassPasswordNew = "T3$mZ8&xN1*bQ6";
constexpr std::string_view kClassSalt = "h5Jd8Ws2Fk";
constexpr std::string_view kStartupPasswordOld = "QelmarVodrisk";
constexpr std::string_view kStartupSalt = "PandoriKwelt";
constexpr std::string_view kStartupPasswordNew = "Hx7Rt2Lm9Wq4Zb8Nc3Vf6Gj1Pk5Sd";

std::optional<PrefsCipherStrings> overrideStrings;
engine::StaticReset reset([] { overrideStrings.reset(); });

std::string FromEnvironment(const char* name, std::string_view builtIn, size_t minBytes) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so it also gives the built-in value.
    if (!value || !*value) return std::string(builtIn);
    // The length is counted in bytes: with a minimum of 16, a 15-byte value is refused. The
    // warning names the variable but leaves out its value.
    if (std::string_view(value).size() < minBytes) {
        engine::Debug::LogWarning(std::string(name) + " is shorter than " + std::to_string(minBytes) +
                                  " bytes and is ignored");
        return std::string(builtIn);
    }
    return value;
}

}  // namespace

PrefsCipherStrings PrefsCipherSettings::ClassDefaults() {
    return {std::string(kClassPasswordOld), std::string(kClassSalt), std::string(kClassPasswordNew)};
}

PrefsCipherStrings PrefsCipherSettings::Startup() {
    // An override is used whole; the environment is not consulted for any of its strings.
    if (overrideStrings) return *overrideStrings;
    return {FromEnvironment("HANGAR_PREFS_PASSWORD_OLD", kStartupPasswordOld, 1),
            FromEnvironment("HANGAR_PREFS_SALT", kStartupSalt, kMinSaltBytes),
            FromEnvironment("HANGAR_PREFS_PASSWORD_NEW", kStartupPasswordNew, kMinPasswordNewBytes)};
}

void PrefsCipherSettings::SetStartup(std::optional<PrefsCipherStrings> strings) {
    // A refused set leaves any earlier override in force. Passing none skips this test and clears
    // the override.
    if (strings &&
        (strings->passwordNew.size() < kMinPasswordNewBytes || strings->salt.size() < kMinSaltBytes)) {
        engine::Debug::LogWarning("Preferences cipher strings that are too short are ignored");
        return;
    }
    overrideStrings = std::move(strings);
}
