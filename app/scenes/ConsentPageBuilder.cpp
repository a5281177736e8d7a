/*
 * Builds a page that covers the canvas, with a panel, the privacy text and two buttons, and hands
 * it to a ConsentMenu added to the canvas. Each button looks that menu up when it is clicked, not
 * when it is built, so the listeners can be wired before the menu is added in the last step.
 */
#include "app/scenes/ConsentPageBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ConsentMenu.h"
#include "services/EmailConnect.h"

namespace {
constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.96f};
constexpr engine::Color kLink{0.3f, 0.55f, 0.95f, 1};

ConsentMenu* Menu(engine::GameObject& canvas) {
    return canvas.GetComponent<ConsentMenu>();
}
}  // namespace

void BuildConsentPage(engine::GameObject& canvas) {
    engine::Image* dim = uikit::Box(&canvas, "ConsentPage", uikit::kCenter, {0, 0}, {0, 0}, kDim);
    dim->rectTransform().StretchToParent();
    engine::GameObject* page = &dim->gameObject();
    engine::GameObject* box =
        &uikit::Box(page, "Box", uikit::kCenter, {0, 0}, {940, 1040}, uikit::kPanel)->gameObject();
    uikit::TitleBar(box, 940, "Your Privacy");
    uikit::Label(box, "Body", uikit::kCenter, {0, 110}, {840, 520},
                 "Hangar shows sponsored breaks and counts how the game is played, to keep it free and "
                 "make it better. Tap Accept to agree; the privacy policy tells what is kept and why.",
                 42);
    engine::GameObject* canvasObject = &canvas;
    engine::Button* accept =
        uikit::ButtonBox(box, "Accept", uikit::kBottom, {0, 220}, {520, 130}, "Accept", uikit::kButton, 52);
    // Only the canvas pointer is captured. A click while the canvas has no ConsentMenu does
    // nothing.
    accept->onClick.AddListener([canvasObject] {
        if (ConsentMenu* menu = Menu(*canvasObject)) menu->ConsentBtn();
    });
    engine::Button* policy = uikit::ButtonBox(box, "PrivacyPolicy", uikit::kBottom, {0, 60}, {520, 110},
                                              "Privacy Policy", kLink, 40);
    policy->onClick.AddListener([canvasObject] {
        if (ConsentMenu* menu = Menu(*canvasObject)) menu->PrivacyPolicyBtn();
    });
    ConsentMenu::openPrivacyPolicy = [] { EmailConnect::OpenPrivacyPolicy(); };
    // The page starts shown only if consent is still missing. The menu sits on the canvas, not on
    // the page, so hiding the page does not deactivate the object that carries it.
    page->SetActive(!ConsentMenu::Consented());
    canvas.AddComponent<ConsentMenu>(page);
}
