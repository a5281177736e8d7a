/*
 * Sets up the profile managers, the picture and flag galleries and the name window, and wires
 * their controls to the controllers. BuildProfile makes the managers first, then finds the hub and
 * fills the windows it refers to. Both galleries are laid out by GalleryList, whose returned
 * content object goes to the gallery's manager together with the item template, PictureItem or
 * FlagItem. Single keeps managers from being doubled, but the windows have no such check, so
 * BuildProfile should run once per set of windows.
 */
#include "app/scenes/ProfileBuilder.h"

#include <string>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "progression/CountryRepository.h"
#include "progression/FlagController.h"
#include "progression/ProfileController.h"
#include "progression/ProfileFlagManager.h"
#include "progression/ProfileGalleryGuiController.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/UserManager.h"
#include "progression/UsernameHudManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;

constexpr engine::Color kListBack{0.09f, 0.12f, 0.2f, 1};
constexpr engine::Color kItemBack{0.2f, 0.26f, 0.4f, 1};
constexpr engine::Color kFieldBack{1, 1, 1, 1};
constexpr engine::Color kFieldText{0.1f, 0.1f, 0.15f, 1};
constexpr engine::Vector2 kGalleryBox{1000, 1500};
// Five columns with gaps of 12 need 5 x 170 + 4 x 12 = 898 units of the 920 the list is wide.
constexpr engine::Vector2 kPictureCell{170, 170};
// Four columns need 4 x 210 + 3 x 12 = 876 of the same 920 units, so a wider cell or another
// column has to be checked against that width.
constexpr engine::Vector2 kFlagCell{210, 230};

// Returns the T already in the scene, inactive ones included, or adds one on a new child of
// managers. A repeated call therefore gives the same component back.
template <class T>
T* Single(GameObject& managers, const char* name) {
    if (T* existing = GameObject::FindObjectOfType<T>(true)) return existing;
    return GameObject::Create(name, &managers)->AddComponent<T>();
}

// Template for one cell of the picture gallery: the object passed in becomes the tile.
void PictureItem(GameObject& item) {
    engine::RectTransform::Require(item).SetSizeDelta(kPictureCell);
    auto* back = item.AddComponent<engine::Image>();
    back->color = kItemBack;
    auto* controller = item.AddComponent<ProfileController>();
    engine::Image* picture =
        uikit::Box(&item, "Picture", uikit::kCenter, {0, 0}, {140, 140}, engine::Color::White());
    // The tile's own image takes the pointer hits for the whole cell, the picture's area included.
    picture->raycastTarget = false;
    controller->profilePicture = picture;
    // The listener keeps a plain pointer: button and controller sit on the same object, so they go
    // away together.
    item.AddComponent<engine::Button>()->onClick.AddListener(
        [controller] { controller->ChangeProfilePicture(); });
}

void FlagItem(GameObject& item) {
    engine::RectTransform::Require(item).SetSizeDelta(kFlagCell);
    auto* back = item.AddComponent<engine::Image>();
    back->color = kItemBack;
    auto* controller = item.AddComponent<FlagController>();
    engine::Image* flag =
        uikit::Box(&item, "Flag", uikit::kCenter, {0, 30}, {140, 140}, engine::Color::White());
    flag->raycastTarget = false;
    controller->flagPicture = flag;
    engine::Text* name = uikit::Label(&item, "CountryName", uikit::kCenter, {0, -80}, {200, 60}, "", 24);
    name->raycastTarget = false;
    // A long country name shrinks from 24 down to 14 to stay inside its 200 x 60 area.
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 14;
    name->resizeTextMaxSize = 24;
    controller->countryNameText = name;
    item.AddComponent<engine::Button>()->onClick.AddListener(
        [controller] { controller->ChangeFlagPicture(); });
}

// The window's box grown to hold a grid of items that scrolls, with its scrollbar at the right
// and the window's line of text below it.
// Returns the grid's content object.
GameObject* GalleryList(GameObject& window, engine::Vector2 cell, int columns, GalleryWindowController& gui) {
    // Precondition: the window has a Box child. Body, TitleBar and Title may be missing and are
    // then left out.
    GameObject* box = window.FindChild("Box");
    engine::RectTransform::Require(*box).SetSizeDelta(kGalleryBox);
    if (GameObject* body = box->FindChild("Body")) {
        auto& rect = engine::RectTransform::Require(*body);
        // Half the box height down and 55 back up: -750 + 55 = -695, just above the lower edge.
        rect.SetAnchoredPosition({0, -kGalleryBox.y / 2 + 55});
        rect.SetSizeDelta({kGalleryBox.x - 100, 80});
    }
    for (const char* part : {"TitleBar", "Title"})
        if (GameObject* bar = box->FindChild(part)) {
            auto& rect = engine::RectTransform::Require(*bar);
            // The bar gets the full 1000 units and the title 740, each keeping its height. The
            // std::string makes this a comparison of text; two plain char pointers would be
            // compared by address.
            rect.SetSizeDelta(
                {part == std::string("TitleBar") ? kGalleryBox.x : kGalleryBox.x - 260, rect.sizeDelta().y});
        }
    // Centred at -20 and 920 wide, the list covers x -480 to 440. The scrollbar, centred at 465,
    // covers 450 to 480, which leaves a gap of 10.
    engine::Image* view =
        uikit::Box(box, "Scroll", uikit::kCenter, {-20, -40}, {kGalleryBox.x - 80, 1200}, kListBack);
    // Clips the rows to the list's area; without it scrolled rows would be drawn over the title
    // and the text line.
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // Starts with no height and grows with its items; hung from the top, it keeps the first row in
    // place as it grows.
    engine::RectTransform* content =
        uikit::Rect(&view->gameObject(), "Content", uikit::kTop, {0, 0}, {kGalleryBox.x - 80, 0});
    auto* grid = content->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {12, 12};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = columns;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    grid->padding.top = 12;
    grid->padding.bottom = 12;
    // Takes the height from the grid: 12 pictures in 5 columns make 3 rows, 3 x 170 + 2 x 12 + 24
    // of padding = 558 units. Content taller than the view's 1200 scrolls.
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::FitMode::PreferredSize;
    scroll->SetViewport(&view->rectTransform());
    scroll->SetContent(content);
    engine::Image* track =
        uikit::Box(box, "Scrollbar", uikit::kCenter, {kGalleryBox.x / 2 - 35, -40}, {30, 1200}, kItemBack);
    auto* bar = track->gameObject().AddComponent<engine::Scrollbar>();
    engine::Image* handle =
        uikit::Box(&track->gameObject(), "Handle", uikit::kCenter, {0, 0}, {30, 100}, uikit::kButton);
    // Hits on the handle pass to the track, the object that carries the scrollbar.
    handle->raycastTarget = false;
    bar->SetHandleRect(&handle->rectTransform());
    scroll->SetVerticalScrollbar(bar);
    gui._scrollbar = bar;
    gui.scrollView = scroll;
    return &content->gameObject();
}

void BuildGalleries(HudEvenetHandler& hub, GameObject& managers) {
    auto* pictures = Single<ProfileGalleryManager>(managers, "ProfileGalleryManager");
    auto* flags = Single<ProfileFlagManager>(managers, "ProfileFlagManager");
    // Each gallery stands alone: if the hub has no window for it, its manager still exists but
    // gets neither content nor template here.
    if (GameObject* window = hub.profileGallery.get()) {
        auto* gui = window->AddComponent<ProfileGalleryGuiController>();
        pictures->content = GalleryList(*window, kPictureCell, 5, *gui);
        pictures->itemPrefab = PictureItem;
    }
    if (GameObject* window = hub.flagGallery.get()) {
        auto* gui = window->AddComponent<FlagGalleryGuiController>();
        flags->content = GalleryList(*window, kFlagCell, 4, *gui);
        flags->itemPrefab = FlagItem;
    }
}

// The field, the continue button and the busy sign inside the name window.
void BuildNameWindow(HudEvenetHandler& hub) {
    // A missing window and a missing Box both end here, before any component is added.
    GameObject* window = hub.changeUsername.get();
    GameObject* box = window ? window->FindChild("Box") : nullptr;
    if (!box) return;
    if (GameObject* body = box->FindChild("Body")) {
        auto& rect = engine::RectTransform::Require(*body);
        rect.SetAnchoredPosition({0, 250});
        rect.SetSizeDelta({800, 120});
        if (auto* text = body->GetComponent<engine::Text>()) text->text = "Letters and digits, up to 15.";
    }
    auto* names = window->AddComponent<UsernameHudManager>();
    // The field covers y -10 to 130 about the box centre and the busy line below covers -165 to
    // -75, so the two never overlap.
    engine::Image* back = uikit::Box(box, "Field", uikit::kCenter, {0, 60}, {760, 140}, kFieldBack);
    auto* field = back->gameObject().AddComponent<engine::InputField>();
    field->SetTextComponent(uikit::Label(&back->gameObject(), "Text", uikit::kCenter, {0, 0}, {720, 120}, "",
                                         56, engine::TextAnchor::MiddleCenter, kFieldText));
    engine::Text* hint =
        uikit::Label(&back->gameObject(), "Placeholder", uikit::kCenter, {0, 0}, {720, 120}, "Your name", 56,
                     engine::TextAnchor::MiddleCenter, {0.5f, 0.5f, 0.55f, 1});
    field->SetPlaceholder(hint);
    // Runs on each change of the text, so the button's state follows the typing: an emptied field
    // goes to CheckedInputText, anything else to InteractableButton. The field lies inside the
    // window that owns names, so the captured pointer lasts as long as the listener is needed.
    field->onValueChanged.AddListener([names](const std::string& text) {
        if (text.empty())
            names->CheckedInputText();
        else
            names->InteractableButton();
    });
    names->username = field;
    engine::Button* save = uikit::ButtonBox(box, "Continue", uikit::kBottom, {0, 80}, {400, 130}, "Save");
    save->onClick.AddListener([names] { names->ChangeUsernameButton(); });
    names->continueBtn = save;
    engine::Text* busy = uikit::Label(box, "Loading", uikit::kCenter, {0, -120}, {700, 90}, "Saving...", 44);
    // Starts hidden, since no save is under way when the window is built.
    busy->gameObject().SetActive(false);
    names->loading = &busy->gameObject();
}

}  // namespace

void BuildProfile(GameObject& managers) {
    // First: the table and the atlas are read when it is made, and the galleries list from them.
    Single<CountryRepository>(managers, "CountryRepository");
    Single<UserManager>(managers, "UserManager");
    auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    // Without a hub the repository and the user manager still exist, but no gallery or name window
    // is built.
    if (!hub) return;
    BuildGalleries(*hub, managers);
    BuildNameWindow(*hub);
}
