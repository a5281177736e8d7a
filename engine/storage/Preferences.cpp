#include "engine/storage/Preferences.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

std::unique_ptr<PrefsDatabase> store;
StaticReset reset([] { store.reset(); });

}  // namespace

void Preferences::Open(const std::filesystem::path& folder) {
    store.reset();
    store = std::make_unique<PrefsDatabase>(folder);
}

void Preferences::Close() {
    store.reset();
}

PrefsDatabase& Preferences::Store() {
    if (!store) Open(Application::persistentDataPath());
    return *store;
}

bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = Store().Find(key);
    return value ? *value : std::string(fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    Store().Delete(key);
}

void Preferences::DeleteAll() {
    Store().DeleteAll();
}

bool Preferences::Save() {
    return Store().Save();
}

}  // namespace engine
