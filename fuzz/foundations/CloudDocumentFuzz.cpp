// A cloud save document as the account restore reads it, then written to the store the way a
// restore writes it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/UplayerPrefs.h"
#include "support/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get().BeginInput();
    engine::Runtime runtime;
    engine::GameObject::Create("Prefs")->AddComponent<UplayerPrefs>();
    (void)GameDataJsonHandler::StringToObj(fuzz::Text(data, size));
    const std::optional<nlohmann::ordered_json> document = engine::BoundedJson::ParseOrdered(
        fuzz::Text(data, size), "The cloud document", engine::BoundedJson::kReply);
    if (document && document->is_object()) GameDataJsonHandler::SaveDataToPrefs(*document);
    return 0;
}
