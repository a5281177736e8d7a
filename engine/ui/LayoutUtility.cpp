/*
 * Answers what size an object asks for along one axis. Get tries the object's LayoutElement first
 * and falls back to FromContent, which takes the largest answer among its active sources. Reading
 * a text or image there also registers it with LayoutRebuilder, so these queries feed the check
 * for a stale layout.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
enum class Kind { Min, Preferred, Flexible };

// A disabled element counts as none, for its sizes as well as for ignoreLayout.
LayoutElement* ElementOf(const GameObject& o) {
    auto* e = o.GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

float Override(const LayoutElement& e, Kind kind, Axis axis) {
    bool h = axis == Axis::Horizontal;
    switch (kind) {
        case Kind::Min:
            return h ? e.minWidth : e.minHeight;
        case Kind::Preferred:
            return h ? e.preferredWidth : e.preferredHeight;
        case Kind::Flexible:
            return h ? e.flexibleWidth : e.flexibleHeight;
    }
    return -1;
}

float FromContent(const GameObject& o, Kind kind, Axis axis) {
    float value = 0;
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        float v = kind == Kind::Min         ? g->MinSize(axis)
                  : kind == Kind::Preferred ? g->PreferredSize(axis)
                                            : g->FlexibleSize(axis);
        value = std::max(value, v);
    }
    // Texts and images count only towards the preferred size, so an object with just a text has a
    // minimum of 0.
    if (kind != Kind::Preferred) return value;
    if (auto* t = o.GetComponent<Text>(); t && t->isActiveAndEnabled()) {
        LayoutRebuilder::Watch(*t);
        value = std::max(value, axis == Axis::Horizontal ? t->preferredWidth() : t->preferredHeight());
    }
    if (auto* i = o.GetComponent<Image>(); i && i->isActiveAndEnabled()) {
        LayoutRebuilder::Watch(*i);
        value = std::max(value, AxisOf(i->preferredSize(), axis));
    }
    return value;
}

float Get(const RectTransform& rect, Kind kind, Axis axis) {
    const GameObject& o = rect.gameObject();
    // Zero counts as set, and each size is decided by itself: an element with only preferredWidth
    // set leaves the height to the content.
    if (LayoutElement* e = ElementOf(o))
        if (float v = Override(*e, kind, axis); v >= 0) return v;
    return FromContent(o, kind, axis);
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return Get(rect, Kind::Min, axis);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    // Keeps preferred from falling below the minimum: minWidth 120 with preferredWidth 80 gives
    // 120.
    return std::max(GetMinSize(rect, axis), Get(rect, Kind::Preferred, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return Get(rect, Kind::Flexible, axis);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    LayoutElement* e = ElementOf(rect.gameObject());
    return e && e->ignoreLayout;
}

}  // namespace engine
