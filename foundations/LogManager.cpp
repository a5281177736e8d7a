/*
 * Forwards messages to the engine's log while an instance exists and its flag is set. The static
 * methods share that test through Enabled, so they may be called with no instance, and the message
 * is then dropped.
 */
#include "foundations/LogManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { LogManager::Instance = nullptr; });

bool Enabled() {
    return LogManager::Instance && LogManager::Instance->IsDevelopmentLoggingEnabled;
}
}  // namespace

void LogManager::Awake() {
    // A later duplicate leaves here, so only the instance that holds the claim is kept across
    // scene loads.
    if (!engine::ClaimFirstInstance(Instance, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void LogManager::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}

void LogManager::Log(std::string_view message) {
    if (Enabled()) engine::Debug::Log(message);
}

void LogManager::Warning(std::string_view message) {
    if (Enabled()) engine::Debug::LogWarning(message);
}

void LogManager::Error(std::string_view message) {
    if (Enabled()) engine::Debug::LogError(message);
}

nlohmann::json LogManager::DumpState() const {
    return {{"IsDevelopmentLoggingEnabled", IsDevelopmentLoggingEnabled}};
}
