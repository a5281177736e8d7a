/*
 * Turns the window hub's unlock window into the feature-unlocked popup by adding a controller and
 * handing it a picture slot, sprites, two Play buttons and two tabs, found or created under the
 * window's "Box". Without a hub, a window or a box it returns before changing a thing. One close
 * handler is shared by OK and the mini-game button.
 */
#include "app/scenes/UnlockedPopupBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HudEvenetHandler.h"
#include "ui/UnlockedIemGuiController.h"

namespace {

constexpr engine::Color kPlay{0.3f, 0.8f, 0.4f, 1};

engine::Sprite Picture(const char* name, engine::Color color, const char* label) {
    return {name, {260, 260}, color, label};
}

engine::Button* PlayButton(engine::GameObject* box, const char* name) {
    engine::Button* button = uikit::ButtonBox(box, name, uikit::kBottom, {0, 220}, {360, 120}, "Play", kPlay);
    // Both Play buttons take this same place and start hidden, so showing both would stack them.
    // At y 220 against the OK button's 60, with heights of 120, they leave 40 units between.
    button->gameObject().SetActive(false);
    return button;
}

}  // namespace

void BuildUnlockedPopup() {
    HudEvenetHandler* hub = HudEvenetHandler::ins
                                ? HudEvenetHandler::ins
                                : engine::GameObject::FindObjectOfType<HudEvenetHandler>(true);
    engine::GameObject* window = hub ? hub->unlockTourItemWindow.get() : nullptr;
    engine::GameObject* box = window ? window->FindChild("Box") : nullptr;
    if (!box) return;
    auto* popup = window->AddComponent<UnlockedIemGuiController>();
    if (engine::GameObject* title = box->FindChild("Title"))
        // "New Adventure Unlocked" and the other long titles stay on the title bar's line.
        popup->title = uikit::ShrinkToOneLine(title->GetComponent<engine::Text>(), 36);
    popup->icon = uikit::Box(box, "Icon", uikit::kCenter, {0, 150}, {260, 260}, engine::Color::White());
    popup->icon->raycastTarget = false;
    // The window's line of text stands under the picture.
    if (engine::GameObject* body = box->FindChild("Body")) {
        // The picture is 260 high around y 150, so it reaches down to 20; the text moves from the
        // window's usual 60 to -110.
        engine::RectTransform::Require(*body).SetAnchoredPosition({0, -110});
        popup->body = body->GetComponent<engine::Text>();
    }
    popup->luckySpine = Picture("unlock_lucky_spin", {0.95f, 0.55f, 0.2f, 1}, "Spin");
    popup->boosterSpr = Picture("unlock_booster", {0.3f, 0.8f, 1, 1}, "Boost");
    popup->eventIcon = Picture("unlock_event", {0.9f, 0.3f, 0.4f, 1}, "Event");
    popup->tournament = Picture("unlock_tournament", {0.9f, 0.75f, 0.2f, 1}, "Cup");
    popup->miniGameSprite = Picture("unlock_rescue", {0.4f, 0.75f, 0.4f, 1}, "Rescue");
    popup->duriRarMiniGame = Picture("unlock_quiz", {0.6f, 0.45f, 0.9f, 1}, "Quiz");
    popup->eventButton = PlayButton(box, "EventButton");
    popup->miniGameButton = PlayButton(box, "MiniGameButton");
    for (const char* name : {"Tab0", "Tab1"})
        popup->unlockTabs.emplace_back(&uikit::Rect(box, name, uikit::kCenter, {0, 0}, {0, 0})->gameObject());
    popup->unlockTabs[1]->SetActive(false);
    engine::Ref<UnlockedIemGuiController> filler(popup);
    auto close = [filler] {
        if (filler) filler->CloseWindow(false);
    };
    if (engine::GameObject* ok = box->FindChild("OK")) {
        auto* button = ok->GetComponent<engine::Button>();
        // Drops the CloseUnlockTourItemPage listener the window was built with; otherwise one
        // click on OK would run both closes.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(close);
    }
    // The rescue game's Play closes the popup as OK does: its guide then points at the HUD button.
    popup->miniGameButton->onClick.AddListener(close);
}
