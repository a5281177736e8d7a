/*
 * Resizes and places a subtree on demand, and keeps a static snapshot that tells whether another
 * pass is needed. BeginPass clears the dirty mark and records the structure version, then Watch
 * notes the texts and images whose preferred size is read. LayoutStale later compares these
 * records with the present state.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
struct WatchedText {
    Ref<Text> text;
    // A copy, so that a later edit of the text shows up as a difference.
    std::string content;
    int fontSize;
    bool bestFit;
};
struct WatchedImage {
    Ref<Image> image;
    Vector2 size;
};
struct LayoutState {
    // Starts dirty, so the first check asks for a pass.
    bool dirty = true;
    uint64_t structure = 0;
    std::vector<WatchedText> texts;
    std::vector<WatchedImage> images;
};
LayoutState state;
StaticReset reset([] { state = {}; });

// An inactive object ends the walk for its whole subtree. Fitters run before groups, so that a
// group places its children in the size just fitted.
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
    // The root's own size may depend on rectangles above it, so these are synced first.
    root->SyncChain();
    Rebuild(root->gameObject());
}

}  // namespace engine

namespace engine {

void LayoutRebuilder::MarkLayoutDirty() {
    state.dirty = true;
}

bool LayoutRebuilder::LayoutStale() {
    if (state.dirty || state.structure != GameObject::structureVersion()) return true;
    for (const WatchedText& w : state.texts) {
        const Text* t = w.text.get();
        if (!t || t->text != w.content || t->fontSize != w.fontSize || t->resizeTextForBestFit != w.bestFit)
            return true;
    }
    for (const WatchedImage& w : state.images) {
        const Image* i = w.image.get();
        // Sizes are compared, not sprites: swapping in a sprite of the same preferred size causes
        // no pass.
        if (!i || i->preferredSize() != w.size) return true;
    }
    return false;
}

// Changes made by the pass itself (a fitter resizing, a group placing) count: the next check
// runs another pass, as a layout that settles over passes needs.
void LayoutRebuilder::BeginPass() {
    state.dirty = false;
    state.structure = GameObject::structureVersion();
    state.texts.clear();
    state.images.clear();
}

void LayoutRebuilder::EndPass() {}

void LayoutRebuilder::Watch(const Text& text) {
    // One entry per text is enough, however often its size is read in a pass.
    for (const WatchedText& w : state.texts)
        if (w.text.get() == &text) return;
    state.texts.push_back(
        {Ref<Text>(const_cast<Text*>(&text)), text.text, text.fontSize, text.resizeTextForBestFit});
}

void LayoutRebuilder::Watch(const Image& image) {
    for (const WatchedImage& w : state.images)
        if (w.image.get() == &image) return;
    state.images.push_back({Ref<Image>(const_cast<Image*>(&image)), image.preferredSize()});
}

}  // namespace engine
