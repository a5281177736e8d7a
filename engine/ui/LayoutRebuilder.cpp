#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
void Rebuild(GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        for (ContentSizeFitter* f : object.GetComponents<ContentSizeFitter>())
            if (f->isActiveAndEnabled()) f->SetLayout();
        for (LayoutGroup* g : object.GetComponents<LayoutGroup>())
            if (g->isActiveAndEnabled()) g->SetLayout();
        rt->Sync();
    }
    for (size_t i = 0; i < object.childCount(); ++i) Rebuild(*object.GetChild(i));
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    root->SyncChain();
    Rebuild(root->gameObject());
}

}  // namespace engine
