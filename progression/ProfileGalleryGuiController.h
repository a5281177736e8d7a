#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

// A gallery window (pictures or flags): each showing loads the next page and puts the list at
// its top, and scrolling near the bottom loads the next; hiding drops every item.
class GalleryWindowController : public engine::Component {
  public:
    static constexpr float kNearBottom = 0.1f;

    // The list's vertical scrollbar; 1 is the top.
    engine::Ref<engine::Scrollbar> _scrollbar;
    // The list's scroll view: dragging the list moves the scrollbar without its own event, so
    // the view's movement is listened to as well.
    engine::Ref<engine::ScrollRect> scrollView;

  protected:
    virtual void LoadPage() = 0;
    virtual void ClearPages() = 0;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine ToTopNextFrame();
    void Listen(bool on);
    void NearBottomLoads(float value);
    engine::ListenerId barListener_ = 0;
    engine::ListenerId viewListener_ = 0;
};

class ProfileGalleryGuiController : public GalleryWindowController {
  protected:
    void LoadPage() override;
    void ClearPages() override;
};

class FlagGalleryGuiController : public GalleryWindowController {
  protected:
    void LoadPage() override;
    void ClearPages() override;
};
