/*
 * Fills two windows that the hub already holds: the career page with its statistics, glory and
 * settings tabs, and the account recovery request. For each, the widgets go into the window's Box
 * and are stored in the fields of a manager obtained through the managers object. Most buttons
 * reach a manager or the hub through its static ins at the moment of the click, and do nothing
 * when it is null. The two windows are built independently, each only if the hub has it.
 */
#include "app/scenes/CareerBuilder.h"

#include <algorithm>
#include <functional>

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/CareerHudManager.h"
#include "progression/EmailHudManager.h"
#include "progression/GloryCollectedRepositories.h"
#include "progression/GloryHudManager.h"
#include "services/EmailConnect.h"
#include "services/ShotManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr float kPanelWidth = 920;
// The step from one statistics row to the next; a row itself is 8 units shorter, which leaves the
// gap between them.
constexpr float kRowHeight = 78;
constexpr float kSwitchWidth = 200;
constexpr engine::Color kRowBack{0.2f, 0.26f, 0.4f, 1};
constexpr engine::Color kValue{1, 0.85f, 0.45f, 1};
constexpr engine::Color kSwitchOn{0.3f, 0.75f, 0.4f, 1};
constexpr engine::Color kSwitchOff{0.45f, 0.45f, 0.5f, 1};
constexpr engine::Color kFieldBack{0.95f, 0.95f, 0.97f, 1};
constexpr engine::Color kFieldText{0.1f, 0.1f, 0.15f, 1};
// Indexed by the medal's position, 0 to 9, so the order has to match the pictures chosen in
// BuildGlory.
constexpr const char* kMedalTops[] = {"5000", "1000", "500", "100", "50", "10", "5", "3", "2", "1"};
constexpr const char* kRecoveryMailbox = "recovery@hangar-game.example";

template <class F>
void OnClick(engine::Button* button, F action) {
    // The listener keeps its own copy of the action and may run long after the builder returns, so
    // an action must not refer to the builder's locals.
    button->onClick.AddListener([action] { action(); });
}

// A caption on the left of a row and its value on the right; the value label.
engine::Text* StatRow(GameObject* panel, const char* name, const char* caption, float y) {
    // The position counts from the panel's top edge, so rows further down get more negative
    // values.
    engine::Image* row =
        uikit::Box(panel, name, uikit::kTop, {0, y}, {kPanelWidth, kRowHeight - 8}, kRowBack);
    uikit::Label(&row->gameObject(), "Caption", uikit::kCenter, {-220, 0}, {440, 80}, caption, 42,
                 TextAnchor::MiddleLeft);
    return uikit::Label(&row->gameObject(), "Value", uikit::kCenter, {220, 0}, {420, 80}, "", 44,
                        TextAnchor::MiddleRight, kValue);
}

struct Tab {
    engine::Image* background;
    engine::Image* titleBack;
    engine::Text* title;
};

// The tab's action is a member pointer, called on whichever manager is current at the click. The
// image, its title plate and the title are returned so that the page can keep all three.
Tab TabButton(GameObject* bar, const char* name, const char* caption, float x,
              void (CareerHudManager::*open)()) {
    engine::Image* back =
        uikit::Box(bar, name, uikit::kCenter, {x, 0}, {300, 100}, CareerHudManager::kTabBack);
    auto* button = back->gameObject().AddComponent<engine::Button>();
    OnClick(button, [open] {
        if (CareerHudManager::ins) (CareerHudManager::ins->*open)();
    });
    engine::Image* titleBack = uikit::Box(&back->gameObject(), "TitleBack", uikit::kCenter, {0, 0}, {280, 80},
                                          CareerHudManager::kTitleBack, "career_tab");
    titleBack->raycastTarget = false;
    engine::Text* title =
        uikit::Label(&titleBack->gameObject(), "Title", uikit::kCenter, {0, 0}, {270, 76}, caption, 40);
    title->raycastTarget = false;
    return {back, titleBack, title};
}

GameObject* Panel(GameObject* box, const char* name) {
    // All panels get the same place and size, so they overlap and only one should be active at a
    // time. The tab bar ends at 268 + 100 = 368, which leaves a gap of 10 above them.
    return &uikit::Rect(box, name, uikit::kTop, {0, -378}, {kPanelWidth, 622})->gameObject();
}

void BuildStats(CareerHudManager& page, GameObject* panel) {
    page.level = StatRow(panel, "Level", "Level", 0);
    page.earningPerSec = StatRow(panel, "Income", "Income per second", -kRowHeight);
    page.totalEarning = StatRow(panel, "TotalEarning", "Coins earned", -2 * kRowHeight);
    page.rank = StatRow(panel, "Rank", "Leaderboard rank", -3 * kRowHeight);
    // Stands in the row until a rank is written to it.
    page.rank->text = "--";
    // The rank row is the page's rank control: it opens the player's place on the leaderboard.
    auto* rankControl = page.rank->gameObject().parent()->AddComponent<engine::Button>();
    // The button was put on the label's parent, the row's image, so the whole row takes the tap
    // and not just the number.
    OnClick(rankControl, [] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenRankWindowInCareer();
    });
    // The four rows use the heights down to 4 x 78 = 312; 16 more units put this line at -328.
    page.discountBack = uikit::Box(panel, "DiscountBack", uikit::kTop, {-400, -4 * kRowHeight - 16},
                                   {110, 110}, engine::Color::White(), "shopCart");
    page.discountInfoText = uikit::Label(panel, "DiscountInfo", uikit::kTop, {-180, -4 * kRowHeight - 16},
                                         {300, 110}, "", 32, TextAnchor::MiddleLeft);
    page.lastDiscountText = uikit::Label(&page.discountBack->gameObject(), "LastDiscount", uikit::kBottom,
                                         {0, -40}, {200, 40}, "", 28);
    page.earningsBack = uikit::Box(panel, "EarningsBack", uikit::kTop, {70, -4 * kRowHeight - 16}, {110, 110},
                                   engine::Color::White(), "booster_label_earning");
    page.earningInfoText = uikit::Label(panel, "EarningInfo", uikit::kTop, {290, -4 * kRowHeight - 16},
                                        {320, 110}, "", 32, TextAnchor::MiddleLeft);
    // The discount and earning parts start hidden. The last-discount label needs no entry of its
    // own, because it is a child of DiscountBack and disappears with it.
    for (GameObject* hidden : {&page.discountBack->gameObject(), &page.discountInfoText->gameObject(),
                               &page.earningsBack->gameObject(), &page.earningInfoText->gameObject()})
        hidden->SetActive(false);
    page.discountSprite = {"shopCart"};
    page.earningSprite = {"booster_label_earning"};
    engine::Button* google = uikit::ButtonBox(panel, "GooglePlaySignIn", uikit::kBottom, {0, 70}, {560, 110},
                                              "Save Progress", uikit::kButton, 44);
    OnClick(google, [] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenRecoveryAccount();
    });
    page.GooglePlaySignIn = &google->gameObject();
    // Relies on ButtonBox giving the button a child named "Text" with a Text component; the result
    // is used without a test.
    page.googleButtonText = google->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    engine::Button* center = uikit::ButtonBox(panel, "GameCenterSignIn", uikit::kBottom, {0, 70}, {560, 110},
                                              "Game Center", uikit::kButton, 44);
    OnClick(center, [] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenGameCenter();
    });
    page.GameCenterSignIn = &center->gameObject();
    page.gameCenterButtonText = center->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    // Both sign-in buttons lie at the same place with the same size, so only one should show at a
    // time, and the Google Play one does at the start.
    page.GameCenterSignIn->SetActive(false);
}

void BuildGlory(GameObject* panel) {
    // The component sits on the panel itself, so it is switched off and on together with the tab.
    auto* glory = panel->AddComponent<GloryHudManager>();
    glory->collectedText =
        uikit::Label(panel, "Collected", uikit::kTop, {0, -10}, {kPanelWidth, 90}, "Collected: 0/10", 52);
    // Two rows of five, the top-5000 medal first as the ladder is climbed.
    for (size_t k = 0; k < GloryCollectedRepositories::kMedals; ++k) {
        // The remainder gives the column and the quotient the row: medal 7 is in column 2 of row
        // 1, so x = -360 + 360 = 0 and y = -110 - 220 = -330.
        const float x = -360.0f + 180.0f * static_cast<float>(k % 5);
        const float y = -110.0f - 220.0f * static_cast<float>(k / 5);
        // The picture index runs against the position: medal 0 asks for index 10 and medal 9 for
        // index 1.
        engine::Image* medal = uikit::Box(
            panel, "Medal" + std::to_string(k), uikit::kTop, {x, y}, {140, 140}, engine::Color::White(),
            GloryCollectedRepositories::GetGloryImageByIndex(static_cast<int>(10 - k)));
        medal->preserveAspect = true;
        glory->medals[k] = medal;
        uikit::Label(panel, "Top" + std::to_string(k), uikit::kTop, {x, y - 145}, {180, 40},
                     std::string("Top ") + kMedalTops[k], 32);
    }
}

// A switch: a track with a knob that slides right for on; "Off" rests it on the left.
engine::Animator* Switch(GameObject* row, const char* name, void (CareerHudManager::*change)()) {
    // A tap only calls the manager. The knob and the track's colour change when the returned
    // animator plays a state, so the manager needs that animator to show the new setting.
    engine::Image* track = uikit::Box(row, name, uikit::kCenter, {300, 0}, {kSwitchWidth, 80}, kSwitchOn);
    OnClick(track->gameObject().AddComponent<engine::Button>(), [change] {
        if (CareerHudManager::ins) (CareerHudManager::ins->*change)();
    });
    engine::Image* knob =
        uikit::Box(&track->gameObject(), "Knob", uikit::kCenter, {50, 0}, {70, 70}, engine::Color::White());
    knob->raycastTarget = false;
    auto* animator = track->gameObject().AddComponent<engine::Animator>();
    engine::RectTransform* knobRect = &knob->rectTransform();
    // Maps 0 to 1 onto knob positions -50 to 50: 0.25 gives -25. The track takes the on colour
    // only past the middle, so exactly 0.5 still shows off. The captured pointers hold because
    // knob, track and animator belong to one object tree.
    auto place = [knobRect, track](float on) {
        knobRect->SetAnchoredPosition({-50 + 100 * on, 0});
        track->color = on > 0.5f ? kSwitchOn : kSwitchOff;
    };
    // The two resting states ignore the time they are given and pin the knob to one end.
    animator->AddState("On", 0.1f, false, 0, [place](float) { place(1); });
    animator->AddState("Off", 0.1f, false, 0, [place](float) { place(0); });
    // The sliding states use t as a fraction and cap it at 1, so a late frame cannot push the knob
    // past its end. At t = 0.25 this one gives 0.75, which puts the knob at 25.
    animator->AddState("OnToOff", 0.2f, false, 0, [place](float t) { place(1 - std::min(t, 1.0f)); });
    animator->AddState("OffToOn", 0.2f, false, 0, [place](float t) { place(std::min(t, 1.0f)); });
    animator->SetDefaultState("On");
    // The switch sits in a panel that is inactive while another tab shows. Without this it could
    // come back in the default state, On, whatever the setting is.
    animator->keepStateOnDisable = true;
    return animator;
}

void BuildSettings(CareerHudManager& page, GameObject* panel) {
    engine::Image* sound = uikit::Box(panel, "Sound", uikit::kTop, {0, 0}, {kPanelWidth, 110}, kRowBack);
    uikit::Label(&sound->gameObject(), "Caption", uikit::kCenter, {-160, 0}, {560, 90}, "Sound effects", 44,
                 TextAnchor::MiddleLeft);
    page.soundSlider = Switch(&sound->gameObject(), "SoundSlider", &CareerHudManager::ChangeSoundState);
    engine::Image* music = uikit::Box(panel, "Music", uikit::kTop, {0, -130}, {kPanelWidth, 110}, kRowBack);
    uikit::Label(&music->gameObject(), "Caption", uikit::kCenter, {-160, 0}, {560, 90}, "Music", 44,
                 TextAnchor::MiddleLeft);
    page.musicSlider = Switch(&music->gameObject(), "MusicSlider", &CareerHudManager::ChangeMusicState);
    // Buttons that hand the player to the device's mail, share sheet and browser, on one line
    // above the page's own buttons.
    struct LinkButton {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    // Each action looks its service up at the tap, so the service need not exist while the page is
    // built; if none is found, nothing happens.
    const LinkButton buttons[] = {
        {"Feedback", "Feedback",
         [] {
             if (auto* mail = GameObject::FindObjectOfType<EmailConnect>(true)) mail->SendEmail();
         }},
        {"Share", "Share",
         [] {
             if (auto* shot = GameObject::FindObjectOfType<ShotManager>(true)) shot->ShareBtnPress();
         }},
        {"Instagram", "Instagram",
         [] {
             if (auto* mail = GameObject::FindObjectOfType<EmailConnect>(true)) mail->OpenInstagram();
         }},
    };
    // Buttons 290 wide at steps of 310 leave gaps of 20. Centred on -310, 0 and 310, they reach
    // from -455 to 455 and stay inside the panel's 920.
    float x = -310;
    for (const LinkButton& entry : buttons) {
        engine::Button* button = uikit::ButtonBox(panel, entry.name, uikit::kTop, {x, -265}, {290, 100},
                                                  entry.caption, kRowBack, 40);
        OnClick(button, entry.action);
        x += 310;
    }
}

// The window must have a child named Box, since every part of the page hangs from it. The Box's
// own Body text, if there is one, is switched off to make room.
void BuildCareerPage(GameObject& managers, GameObject& window) {
    auto* page = scenekit::Own<CareerHudManager>(managers, "CareerHudManager");
    GameObject* box = window.FindChild("Box");
    if (GameObject* body = box->FindChild("Body")) body->SetActive(false);
    // The profile block: picture, name, and the flag with the country's name under it. The name
    // and the user id, which repeats it, sit in a block of their own: the event race hides it and
    // keeps the picture and the flag.
    GameObject* profileBlock =
        &uikit::Rect(box, "ProfileBlock", uikit::kTop, {0, -160}, {kPanelWidth, 100})->gameObject();
    GameObject* nameBlock = &uikit::Fill(profileBlock, "NameBlock")->gameObject();
    page->profile =
        uikit::Box(profileBlock, "Profile", uikit::kCenter, {-410, 0}, {96, 96}, engine::Color::White());
    page->profile->preserveAspect = true;
    // The name as the HUD shows it, whole: the line runs to the panel's right edge and a long
    // name shrinks to fit.
    page->userName = uikit::Label(nameBlock, "UserName", uikit::kCenter, {-10, 20}, {680, 56}, "", 44,
                                  TextAnchor::MiddleLeft, kValue);
    page->userName->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    page->userName->resizeTextForBestFit = true;
    page->userName->resizeTextMinSize = 26;
    page->userName->resizeTextMaxSize = 44;
    page->flag =
        uikit::Box(profileBlock, "Flag", uikit::kCenter, {-320, -28}, {54, 40}, engine::Color::White());
    page->flag->preserveAspect = true;
    // Runs from -290 to 30, and the user id on the same line starts at 245 - 205 = 40, so the two
    // boxes do not overlap.
    page->countryName = uikit::Label(profileBlock, "CountryName", uikit::kCenter, {-130, -28}, {320, 40}, "",
                                     30, TextAnchor::MiddleLeft);
    // The user id on the country's line, right of it.
    page->userId = uikit::Label(nameBlock, "UserId", uikit::kCenter, {245, -28}, {410, 40}, "", 26,
                                TextAnchor::MiddleRight);
    page->userId->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    page->userId->resizeTextForBestFit = true;
    page->userId->resizeTextMinSize = 16;
    page->userId->resizeTextMaxSize = 26;
    GameObject* bar = &uikit::Rect(box, "TabBar", uikit::kTop, {0, -268}, {kPanelWidth, 100})->gameObject();
    const Tab stats = TabButton(bar, "StatsTab", "Stats", -310, &CareerHudManager::OpenStats);
    const Tab glory = TabButton(bar, "GloryTab", "Glory", 0, &CareerHudManager::OpenGlory);
    const Tab setting = TabButton(bar, "SettingTab", "Settings", 310, &CareerHudManager::OpenSetting);
    // The manager has separate fields for each tab rather than a list, so a new tab needs its
    // three parts stored here as well as a panel of its own.
    page->StatsNavBackground = stats.background;
    page->statsBackTitle = stats.titleBack;
    page->stateTitle = stats.title;
    page->GloryNavBackground = glory.background;
    page->gloryBackTitle = glory.titleBack;
    page->gloryTitle = glory.title;
    page->SettingNavBackgorund = setting.background;
    page->settingBackTitle = setting.titleBack;
    page->settingTitle = setting.title;
    // The statistics tab is the one shown first.
    stats.background->color = engine::Color::White();
    // Has to agree with the panel left active at the end of this function; otherwise the
    // highlighted tab and the visible content would differ.
    stats.titleBack->color = engine::Color::White();
    GameObject* statsPanel = Panel(box, "Stats");
    GameObject* gloryPanel = Panel(box, "Glory");
    GameObject* settingPanel = Panel(box, "Setting");
    page->stats = statsPanel;
    page->glory = gloryPanel;
    page->setting = settingPanel;
    BuildStats(*page, statsPanel);
    BuildGlory(gloryPanel);
    BuildSettings(*page, settingPanel);
    // Each panel is filled before two of them are switched off, which leaves the statistics as the
    // only visible one.
    gloryPanel->SetActive(false);
    settingPanel->SetActive(false);
}

// Turns the window's Body into the prompt, then adds an address field, three buttons and a waiting
// label. The buttons start disabled, and the field's change listener drives them from the typed
// text.
void BuildRecoveryRequest(GameObject& managers, GameObject& window) {
    auto* email = scenekit::Own<EmailHudManager>(managers, "EmailHudManager");
    email->recoveryAddress = kRecoveryMailbox;
    GameObject* box = window.FindChild("Box");
    // A window without a Body simply gets no prompt; the field and the buttons do not depend on
    // it.
    if (GameObject* body = box->FindChild("Body")) {
        engine::RectTransform::Require(*body).SetAnchoredPosition({0, 300});
        engine::RectTransform::Require(*body).SetSizeDelta({800, 200});
        if (auto* text = body->GetComponent<engine::Text>())
            text->text = "Lost your hangar? Enter your e-mail and we will help you get it back.";
    }
    engine::Image* back = uikit::Box(box, "EmailAddress", uikit::kCenter, {0, 60}, {780, 110}, kFieldBack);
    auto* field = back->gameObject().AddComponent<engine::InputField>();
    engine::Text* shown = uikit::Label(&back->gameObject(), "Text", uikit::kCenter, {0, 0}, {740, 100}, "",
                                       40, TextAnchor::MiddleLeft, kFieldText);
    engine::Text* placeholder = uikit::Label(&back->gameObject(), "Placeholder", uikit::kCenter, {0, 0},
                                             {740, 100}, "E-mail, or a new name", 40, TextAnchor::MiddleLeft,
                                             engine::Color{0.5f, 0.5f, 0.55f, 1});
    // Neither label takes raycasts, so a tap on the text lands on the field's own image behind it.
    shown->raycastTarget = false;
    placeholder->raycastTarget = false;
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->contentType = engine::ContentType::EmailAddress;
    // Taken from the manager, so the limit is set in one place and the field cannot drift from it.
    field->characterLimit = email->characterLimit;
    email->emailAddress = field;
    engine::Button* signIn =
        uikit::ButtonBox(box, "ContinueButton", uikit::kBottom, {-200, 60}, {360, 120}, "Sign in");
    OnClick(signIn, [] {
        if (EmailHudManager::ins) EmailHudManager::ins->SendRecoveryEmail();
    });
    // No line here enables it directly: the listener below asks the manager to do so through
    // InteractableButton once the text is valid.
    signIn->SetInteractable(false);
    email->continueBtn = signIn;
    engine::Button* send =
        uikit::ButtonBox(box, "SendButton", uikit::kBottom, {200, 60}, {360, 120}, "Send mail");
    OnClick(send, [] {
        if (EmailHudManager::ins) EmailHudManager::ins->SetEmailDetailsAndSend();
    });
    send->SetInteractable(false);
    // What the player types can also become the player's name.
    engine::Button* rename =
        uikit::ButtonBox(box, "RenameButton", uikit::kBottom, {0, 200}, {600, 110}, "Use as my name");
    OnClick(rename, [] {
        if (EmailHudManager::ins) EmailHudManager::ins->ChangeUsernameButton();
    });
    rename->SetInteractable(false);
    // Both mail buttons wait for a whole address, the name button for any text; the window opens
    // with the field empty.
    engine::Ref<engine::Button> sendRef = send;
    // The listener outlives this function, so it holds the buttons as Refs and tests them before
    // use.
    engine::Ref<engine::Button> renameRef = rename;
    field->onValueChanged.AddListener([sendRef, renameRef](const std::string& text) {
        // Set before the manager is looked up, so the name button follows the text even when there
        // is no manager: "Ann" turns it on and an empty field turns it off.
        if (renameRef) renameRef->SetInteractable(!text.empty());
        EmailHudManager* manager = EmailHudManager::ins;
        if (!manager) return;
        // Comes before isvalid is read, so that the flag answers for the text just typed and not
        // for the one before. The mail button then follows the flag both ways and goes dark again
        // when an address is spoiled.
        manager->CheckedInputText();
        if (manager->isvalid) manager->InteractableButton();
        if (sendRef) sendRef->SetInteractable(manager->isvalid);
    });
    engine::Text* busy =
        uikit::Label(box, "Loading", uikit::kCenter, {0, -90}, {600, 70}, "Please wait...", 38);
    // Only hidden here; the manager gets the object below and can show it while a request runs.
    busy->gameObject().SetActive(false);
    email->loading = &busy->gameObject();
}

}  // namespace

void BuildCareer(GameObject& managers) {
    // Runs before the hub is looked up, so the glory repository is set up even when there is no
    // hub and neither window is built.
    scenekit::Own<GloryCollectedRepositories>(managers, "GloryCollectedRepositories");
    auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    if (!hub) return;
    // Looks only at windows the hub already has: a null one is skipped, and the other is still
    // built.
    if (hub->userInfoWindow) BuildCareerPage(managers, *hub->userInfoWindow);
    if (hub->RecoveryRequestwindow) BuildRecoveryRequest(managers, *hub->RecoveryRequestwindow);
}
