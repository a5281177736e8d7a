#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Graphic;
class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay };

// The root of a UI tree drawn over the screen. A root canvas covers the screen: its rectangle
// is the screen size divided by the scale factor (from a CanvasScaler on the same object, else
// 1), and its Transform maps canvas units to screen pixels, so every element's world position
// is in screen pixels.
//
// Draw order: sorting canvases (root canvases, and nested ones with overrideSorting) by
// sortingOrder, equal orders in hierarchy order; inside a canvas, hierarchy order (a parent
// before its children, later siblings on top). A nested canvas without overrideSorting is
// drawn as part of its parent canvas.
class Canvas final : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    // Root canvases and overriding nested ones start their own draw batch.
    bool isSortingCanvas() const;
    Canvas* rootCanvas();
    float scaleFactor();
    // Canvas units (the scaled screen).
    Vector2 size();
    Vector2 ScreenToCanvasPoint(Vector2 screen);
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint);

    // Places a root canvas over the screen; true when this canvas is a root it drives.
    bool ApplyScreen();

    // The nearest active canvas at or above the object, and the root above that.
    static Canvas* Of(const GameObject& object);
    static Canvas* RootOf(const GameObject& object);
    // Active canvases that start a draw batch, back to front.
    static std::vector<Canvas*> SortedCanvases();
    // Active, enabled graphics of this canvas's batch, back to front.
    void ForEachGraphic(const std::function<void(Graphic&)>& visit);
    // Every graphic of every canvas, back to front: what a renderer draws and raycasts test.
    static std::vector<Graphic*> GraphicsInDrawOrder();
    // Screen size and scalers, then layout groups and size fitters, then positions, for
    // every root canvas, when anything they depend on changed since the last pass (see
    // LayoutRebuilder::LayoutStale). Runs at the end of every frame, before pointer events are
    // routed and before the graphics are listed for drawing.
    static void UpdateAll();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class RectTransform;

    // What the last placement over the screen found: while all of it holds, the canvas is placed
    // as a new pass would leave it. Cleared when its rectangle is written to.
    struct Placed {
        int screenWidth = 0, screenHeight = 0;
        uint64_t scalers = 0, structure = 0, canvases = 0, components = 0, pose = 0;
        bool operator==(const Placed&) const = default;
    };
    Placed Inputs() const;
    // The canvas is placed again when next asked.
    void ForgetPlacement();

    RectTransform* rect_ = nullptr;
    Placed placed_;
    float scaleFactor_ = 1;
    mutable bool isRoot_ = true;
    mutable uint64_t rootCheckedAt_ = 0;
    // The scaler on this object, as found when its components were last counted.
    CanvasScaler* scaler_ = nullptr;
    uint64_t scalerAt_ = 0;
};

}  // namespace engine
