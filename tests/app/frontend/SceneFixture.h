#pragma once

#include <string>
#include <vector>

#include "app/frontend/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace frontend::test {

// A test world on a half-size screen (540 x 960) whose canvases scale from 1080 x 1920, so
// canvas units are two screen pixels.
struct SceneFixture {
    ::test::TestWorld world;

    SceneFixture() { engine::Screen::SetResolution(540, 960); }

    static engine::RectTransform* Canvas(const std::string& name, int sortingOrder) {
        auto* rt = engine::RectTransform::Create(name);
        rt->gameObject().AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        rt->gameObject().AddComponent<engine::CanvasScaler>();
        return rt;
    }
    // Placed by its bottom-left corner in the parent, in canvas units.
    static engine::RectTransform* Box(const std::string& name, engine::RectTransform* parent,
                                      engine::Rect r) {
        auto* rt = engine::RectTransform::Create(name, &parent->gameObject());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({r.x, r.y});
        rt->SetSizeDelta({r.width, r.height});
        return rt;
    }
    static engine::Image* ImageBox(const std::string& name, engine::RectTransform* parent, engine::Rect r,
                                   engine::Color color = engine::Color::White()) {
        auto* image = Box(name, parent, r)->gameObject().AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    // Sources of the commands in order, with repeats of one source folded.
    static std::vector<std::string> Sources(const DrawList& list) {
        std::vector<std::string> out;
        for (auto& c : list.commands())
            if (out.empty() || out.back() != c.source) out.push_back(c.source);
        return out;
    }
    static const DrawCommand* Find(const DrawList& list, const std::string& source) {
        for (auto& c : list.commands())
            if (c.source == source) return &c;
        return nullptr;
    }
};

}  // namespace frontend::test
