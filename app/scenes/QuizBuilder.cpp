/*
 * Builds the quiz mini game's whole object tree in code, in two stages. BuildQuiz makes the rules
 * and text managers, and BuildQuizScreens later makes the canvas, the panels, the splash page and
 * the sounds. The second stage looks up what the first made, so BuildQuiz has to run first;
 * otherwise the language chooser and the rules' sound effects are left out. Each panel builder
 * creates its objects and stores references to them in one shared UIManager, while the
 * VuraDezMiniGameManager receives the splash page, the main game's objects and its windows. The
 * finished panel is left switched off.
 */
#include "app/scenes/QuizBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/AudioManager.h"
#include "minigames/quiz/DemoManager.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/QuizFigureLook.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SafeAreaManager.h"
#include "minigames/quiz/ScenarioTalkManager.h"
#include "minigames/quiz/SplashRatioManager.h"
#include "minigames/quiz/UICharacterItem.h"
#include "minigames/quiz/UILevelItem.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialElementPosition.h"

namespace {
// The story index ties together the rules' assets, the menu buttons and the music clips, so all
// three loop over this count. The main menu's layout has room for four: a fifth button would get
// the same position as the third, (-265, 480).
constexpr int kStories = 4;
}  // namespace

// Makes the parts of the quiz that do not depend on its screens. BuildQuizScreens finds both
// objects again by type or through QuestManager::Instance.
void BuildQuiz(engine::GameObject& managers) {
    // A root object: keeping it across loads moves its whole tree.
    auto* rules = engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    // The cast is a single asset, while the stories are a list whose position is the story index:
    // entry 0 is "Quiz/Story_0" and entry 3 is "Quiz/Story_3".
    rules->castAsset = "Quiz/Characters";
    for (int s = 0; s < kStories; ++s) rules->storyAssets.push_back("Quiz/Story_" + std::to_string(s));
    // These four names are also the keys under which BuildAudio registers its generated clips. It
    // reads them from this object, so a name changed here stays matched with its clip.
    rules->correctAnswerSound = "quiz_correct";
    rules->wrongAnswerSound = "quiz_wrong";
    rules->buttonClickSound = "quiz_click";
    rules->levelUnlockSound = "quiz_unlock";
    scenekit::Own<LocalizationManager>(managers, "LocalizationManager");
}

namespace {

using engine::Color;
using engine::GameObject;

// Sorting order of the quiz canvas. The language chooser and the player message are both placed at
// this value plus one, so raising it moves them along with the quiz.
constexpr int kQuizSortOrder = 10;
// How far past the fitted quiz its backdrop reaches, in its units.
constexpr float kBackdropReach = 2000;
// The answer buttons are stacked from y -330 downwards in steps of 170, so four sit at -330, -500,
// -670 and -840. The last one ends at -910, inside the panel's lower edge at -960; a fifth at
// -1010 would fall outside.
constexpr int kOptionButtons = 4;
constexpr Color kQuizBack{0.1f, 0.12f, 0.22f, 1};
constexpr Color kBoxBack{1, 1, 1, 0.92f};
constexpr Color kInk{0.1f, 0.1f, 0.15f, 1};
constexpr Color kOption{0.25f, 0.45f, 0.85f, 1};
constexpr Color kGreen{0.3f, 0.8f, 0.4f, 1};
constexpr const char* kMenuMusic = "quiz_menu_music";
constexpr Color kFrame{0.05f, 0.06f, 0.12f, 1};
constexpr engine::Vector2 kLevelCell{300, 300};
constexpr engine::Vector2 kFigureSize{300, 450};
// Indexed by placement, like the menu anchors. Places 0 and 3 share the same middle point, so
// figures standing on both would overlap.
constexpr std::array<engine::Vector2, 4> kDemoAnchors{{{0, -260}, {-300, -260}, {300, -260}, {0, -260}}};
// The main menu's figure anchors by placement index: the hero, then the side characters, whose
// second and later places stand at fixed offsets from their anchors.
constexpr std::array<engine::Vector2, 4> kMenuAnchors{
    {{-130, -350}, {-420, -300}, {-556, -640}, {1565, -900}}};

// As in the rescue game: the main game's board and HUD, never the window layers or the message.
const std::vector<const char*> kMainHud = {
    "TopBar",           "HudButtons",       "HudOfferButtons",    "CarProgressBar",
    "CurrentCarButton", "ShopButton",       "SpeedBoosterButton", "AutoMergeButton",
    "VideoCarButton",   "EarningBoostIcon", "SpeedBoostIcon",     "EventIcon"};

// Lets a full-screen picture reach past the fitted quiz, over the whole screen.
void Bleed(engine::RectTransform& rect) {
    // Stretching ties the edges to the parent's, and the offsets then push each edge outwards.
    // Under a 1080 by 1920 parent the result is 5080 by 5920. The offsets have to come second,
    // since they are measured from the stretched edges.
    rect.StretchToParent();
    rect.SetOffsetMin({-kBackdropReach, -kBackdropReach});
    rect.SetOffsetMax({kBackdropReach, kBackdropReach});
}

// Makes a panel-sized screen and returns its CanvasGroup, through which the callers reach the
// screen's object to add children. The size passed to Box is only a start value, because
// stretching makes the screen follow its parent.
engine::CanvasGroup* Screen(GameObject& panel, const std::string& name, Color back) {
    engine::Image* image = uikit::Box(&panel, name, uikit::kCenter, {0, 0}, {1080, 1920}, back);
    image->rectTransform().StretchToParent();
    return image->gameObject().AddComponent<engine::CanvasGroup>();
}

// Makes a centred text that is empty at first; fixed captions are assigned by the caller and the
// others are left for the managers to fill. It has no x parameter, so a caller that needs an
// off-centre text moves it afterwards with SetAnchoredPosition.
engine::Text* Line(GameObject* parent, const std::string& name, float y, float width, float height, int size,
                   Color color = uikit::kText) {
    return uikit::Label(parent, name, uikit::kCenter, {0, y}, {width, height}, "", size,
                        engine::TextAnchor::MiddleCenter, color);
}

// A speech box with its "Text" child and, on the answer panels, its six emotion icons.
GameObject* SpeechBox(GameObject& panel, const std::string& name, float x, float y, UIManager& ui,
                      const char* iconPrefix) {
    // The box is also the parent of its text and icons, so moving or hiding it takes them along.
    // Neither it nor its icons take taps.
    engine::Image* box = uikit::Box(&panel, name, uikit::kCenter, {x, y}, {300, 120}, kBoxBack);
    box->raycastTarget = false;
    Line(&box->gameObject(), "Text", 0, 284, 110, 28, kInk);
    // A null prefix means a box without icons, as on the question panel. Otherwise the prefix
    // becomes part of each icon's key in the map shared by all panels, so two boxes with the same
    // prefix would overwrite each other's entries.
    if (iconPrefix) {
        // Six icons in steps of 48 are centred on the box: -120, -72, -24, 24, 72 and 120. At 44
        // wide they leave gaps of 4 and span -142 to 142, just inside the box's 300 units.
        float ix = -120;
        for (const char* emotion : UIManager::kEmotions) {
            const std::string iconName = std::string(iconPrefix) + emotion + "Icon";
            engine::Image* icon = uikit::Box(&box->gameObject(), iconName, uikit::kCenter, {ix, 0}, {44, 44},
                                             Color::White(), "quiz_icon_" + std::string(emotion));
            icon->raycastTarget = false;
            icon->gameObject().SetActive(false);
            // The map key equals the object's name, made of prefix, emotion and "Icon", so code
            // that builds the same string finds the icon without searching the tree.
            ui.emotionIcons[iconName] = &icon->gameObject();
            ix += 48;
        }
    }
    // The box and its icons are switched off separately. Showing the box alone therefore shows
    // only its text, and the wanted icon has to be switched on as well.
    box->gameObject().SetActive(false);
    return &box->gameObject();
}

// The boxes stand where the data puts them (x 0 .. 400, y 360 .. 420), measured from a point
// that keeps them between the panel's texts above and its buttons below.
constexpr engine::Vector2 kScenarioOrigin{-180, -170};

// Fills the three box slots in the order of the names. The array reference makes the compiler
// reject any other number of names. Each name serves as the object's name and, when icons are
// wanted, as the prefix of its icon keys.
void Boxes(GameObject& panel, std::array<engine::Ref<GameObject>, 3>& boxes, const char* const (&names)[3],
           UIManager& ui, bool icons) {
    // A rectangle of zero size acts as a movable origin, so the boxes can keep the coordinates
    // used by the data while the whole group is shifted at once.
    GameObject& area =
        uikit::Rect(&panel, "ScenarioArea", uikit::kCenter, kScenarioOrigin, {0, 0})->gameObject();
    // Starting positions in the data's coordinates. With the origin at (-180, -170) the boxes land
    // at (-180, 250), (220, 250) and (20, 190) in the panel, so the third hangs lower, between the
    // other two.
    const float xs[3] = {0, 400, 200};
    const float ys[3] = {420, 420, 360};
    for (int i = 0; i < 3; ++i)
        boxes[i] = SpeechBox(area, names[i], xs[i], ys[i], ui, icons ? names[i] : nullptr);
}

// The stage between a panel's texts and its buttons: the question's picture (and the one that
// slides in over it) under a mask, then the figures' anchors by placement index.
constexpr engine::Vector2 kStageAt{0, 40};
// Centred at y 40, the stage covers y -240 to 320. That fits between the question text, which ends
// at 335, and the first answer button, which starts at -260; a taller stage would run into one of
// them.
constexpr engine::Vector2 kStageSize{1000, 560};
// The length of this array decides how many anchors Stage makes, and the position in it is the
// placement index.
constexpr std::array<float, 4> kPlaceX{-390, -130, 130, 390};
constexpr float kPlaceY = 60;
// Scales whatever is put under an anchor. A figure 300 wide becomes 225 wide there, which leaves
// 35 between neighbours standing 260 apart.
constexpr float kPlaceScale = 0.75f;

// Returns the background picture and, if slide is set, the second picture that moves in over it.
// Without slide the second entry stays null, so such callers take only the first. The anchors are
// appended to the caller's list in placement order.
std::array<engine::Image*, 2> Stage(GameObject& root, UIManager::Anchors& anchors, bool slide) {
    engine::Image* frame = uikit::Box(&root, "Stage", uikit::kCenter, kStageAt, kStageSize, {0, 0, 0, 0.25f});
    frame->raycastTarget = false;
    // The mask cuts off pictures at the stage's edges, which keeps a picture that is still sliding
    // in from showing outside the frame.
    frame->gameObject().AddComponent<engine::RectMask2D>();
    // The braces set both entries to null, which the check after the loop relies on when only one
    // picture is made.
    std::array<engine::Image*, 2> pictures{};
    for (int i = 0; i < (slide ? 2 : 1); ++i) {
        engine::Image* picture = uikit::Box(&frame->gameObject(), i == 0 ? "Background" : "SlideBackground",
                                            uikit::kCenter, {0, 0}, kStageSize, {1, 1, 1, 0.55f});
        picture->rectTransform().StretchToParent();
        picture->raycastTarget = false;
        picture->preserveAspect = true;
        pictures[static_cast<size_t>(i)] = picture;
    }
    if (pictures[1]) pictures[1]->gameObject().SetActive(false);
    // The anchors are children of the panel and not of the masked frame, so figures are not
    // clipped at the stage's edge. Being made after the frame, they also draw in front of the
    // pictures.
    for (size_t i = 0; i < kPlaceX.size(); ++i) {
        engine::RectTransform* place = uikit::Rect(&root, "CharacterPlace" + std::to_string(i),
                                                   uikit::kCenter, {kPlaceX[i], kPlaceY}, {0, 0});
        place->transform().SetLocalScale({kPlaceScale, kPlaceScale, 1});
        anchors.emplace_back(place);
    }
    return pictures;
}

// A burst played when an answer panel has opened.
engine::ParticleSystem* Burst(GameObject& root, const std::string& name, engine::Vector2 at, Color from,
                              Color to, float speed) {
    // The effect hangs on its own small object, so it can be placed freely. It does not start by
    // itself: with playOnAwake off, something has to play it.
    engine::RectTransform* holder = uikit::Rect(&root, name, uikit::kCenter, at, {10, 10});
    auto* effect = holder->gameObject().AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effect->looping = false;
    effect->duration = 1.2f;
    // With no steady rate, the particles come only from one burst of 40 at time 0. They live 1.1
    // seconds, slightly less than the effect's 1.2, so the last ones are gone before it ends. The
    // gradient's alpha is 1 at both ends.
    effect->rateOverTime = 0;
    effect->bursts = {{0, 40}};
    effect->startLifetime = 1.1f;
    effect->startSpeed = speed;
    effect->startSize = 20;
    effect->startColorGradient = engine::Gradient({{from, 0}, {to, 1}}, {{1, 0}, {1, 1}});
    return effect;
}

// A points line: the question's reward icon and the amount, side by side.
engine::Text* PointsLine(GameObject& root, const std::string& name, const std::string& textName,
                         engine::Ref<engine::Image>& icon, engine::Ref<engine::GameObject>& panel,
                         Color color) {
    // Hands back three things: the text as the return value, and the icon and the whole line
    // through the reference parameters. The line is returned separately so that it can be shown or
    // hidden as one.
    engine::RectTransform* points = uikit::Rect(&root, name, uikit::kCenter, {0, -300}, {500, 90});
    panel = &points->gameObject();
    auto* row = points->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 16;
    // The group places its children but leaves their sizes alone. Icon, gap and text take 80 + 16
    // + 200 = 296 of the 500 units and are centred as a block. The positions passed to the
    // children do not matter, as the group sets them.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    engine::Image* picture =
        uikit::Box(&points->gameObject(), "RewardIcon", uikit::kCenter, {0, 0}, {80, 80}, Color::White(), "");
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    icon = picture;
    return Line(&points->gameObject(), textName, 0, 200, 90, 52, color);
}

// A slider that only shows a value: its track and a filled bar over it.
engine::Slider* Bar(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                    Color fillColour) {
    engine::Image* back = uikit::Box(&parent, name, uikit::kCenter, at, size, {0.2f, 0.25f, 0.35f, 1});
    back->raycastTarget = false;
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    // Keeps a drag or tap from changing the value, so the bar moves only when code sets it.
    slider->SetInteractable(false);
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, size, fillColour);
    fill->rectTransform().StretchToParent();
    // A horizontally filled image is cut off at the slider's value instead of being squeezed, so
    // it can stay stretched over the whole track.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->SetFillRect(&fill->rectTransform());
    return slider;
}

// Works on its own copy, so the caller's string is unchanged. The cast to unsigned char is
// required, since std::tolower has undefined behaviour for negative values, which a plain char can
// hold for non-ASCII text.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A quiz figure: its look and head pictures follow the skin its skeleton wears.
engine::Prefab Figure(const std::string& tag) {
    // Returns a function that dresses an empty object each time a figure is created. It runs long
    // after Figure has returned, so the tag is captured by value; a reference would point to a
    // string that no longer exists.
    return [tag](GameObject& go) {
        auto& rect = engine::RectTransform::Require(go);
        rect.SetSizeDelta(kFigureSize);
        go.SetTag(tag);
        // Picks the first picture by tag: "Effect" gets its own, "Boy" starts at tier 0, and the
        // others use their lowercased tag, so "Anna" becomes "quiz_look_anna". The body is 450 -
        // 120 = 330 high, which leaves the upper part for the head.
        engine::Image* body = uikit::Box(&go, "Body", uikit::kBottom, {0, 0},
                                         {kFigureSize.x, kFigureSize.y - 120}, Color::White(),
                                         tag == "Effect" ? "quiz_effect"
                                         : tag == "Boy"  ? "quiz_look_tier_0"
                                                         : "quiz_look_" + Lower(tag));
        body->raycastTarget = false;
        body->preserveAspect = true;
        engine::Image* head =
            uikit::Box(&go, "Head", uikit::kTopRight, {0, -60}, {90, 90}, Color::White(), "quiz_head_head_1");
        head->raycastTarget = false;
        // The effect figure keeps a head object, so its look component has the same references as
        // the others, but that object is switched off.
        head->gameObject().SetActive(tag != "Effect");
        auto* skeleton = go.AddComponent<engine::SkeletonAnimation>();
        // Each animation name used by the figures has to be registered with a length. They all get
        // 1.2 seconds here.
        for (const char* animation : {"idle", "happy", "sad", "idle head_think", "long", "sparkle"})
            skeleton->skeletonData.AddAnimation(animation, 1.2f);
        // A skin holds one entry that maps its slot to the skin's own name. A look is thus made of
        // separate head and body skins, and every figure gets three heads, "head_1" to "head_3".
        auto skin = [skeleton](const std::string& name, const std::string& slot) {
            skeleton->skeletonData.AddSkin({name, {{slot, name}}, {}});
        };
        for (int h = 1; h <= 3; ++h) skin("head_" + std::to_string(h), "head");
        // Only the boy's body changes with the tier, so he gets one body skin per tier, from
        // "tier_0" up to kTiers - 1. Any other figure has a single body skin named after its tag,
        // such as "selena".
        if (tag == "Boy")
            for (int t = 0; t < MainBackgroundSO::kTiers; ++t) skin("tier_" + std::to_string(t), "body");
        else
            skin(Lower(tag), "body");
        // The look component needs the skeleton and both pictures, so it is added once they exist.
        auto* look = go.AddComponent<QuizFigureLook>();
        look->skeleton = skeleton;
        look->body = body;
        look->head = head;
    };
}

// Fills the menu's fields in the UIManager. It has to run before BuildLanguagePopUp, which puts
// its button on the panel stored here.
void BuildMainMenu(GameObject& panel, UIManager& ui, int stories) {
    engine::CanvasGroup* menu = Screen(panel, "MainMenuPanel", kQuizBack);
    ui.mainMenuPanel = menu;
    GameObject& root = menu->gameObject();
    // Two full-screen pictures allow one to slide in over the other. They are made first, so that
    // the title, buttons and figures lie in front of them.
    for (const char* name : {"Background", "SlideBackground"}) {
        engine::Image* picture =
            uikit::Box(&root, name, uikit::kCenter, {0, 0}, {1080, 1920}, Color::White());
        picture->rectTransform().StretchToParent();
        picture->raycastTarget = false;
        // Keeps the picture's proportions while covering the whole panel. What does not fit hangs
        // over the edges, so no empty strips appear.
        picture->gameObject().AddComponent<engine::AspectRatioFitter>()->aspectMode =
            engine::AspectMode::EnvelopeParent;
        (std::string(name) == "Background" ? ui.mainBackgroundPanelBackgroundImage
                                           : ui.slideMainBackgroundPanelBackgroundImage) = picture;
    }
    ui.slideMainBackgroundPanelBackgroundImage->gameObject().SetActive(false);
    engine::Image* shade =
        uikit::Box(&root, "TitleShade", uikit::kTop, {0, 0}, {1080, 560}, {0, 0, 0, 0.35f});
    shade->raycastTarget = false;
    Line(&root, "Title", 830, 900, 120, 64)->text = "Poor or Rich";
    // Lays the buttons out in two columns and two rows: stories 0 and 1 at y 650, stories 2 and 3
    // at y 480, even ones on the left. They are appended in order, so a button's position in
    // threadButtons is its story index.
    for (int s = 0; s < stories; ++s) {
        const float x = s % 2 == 0 ? -265.f : 265.f;
        const float y = s < 2 ? 650.f : 480.f;
        engine::Button* button = uikit::ButtonBox(&root, "Story" + std::to_string(s), uikit::kCenter, {x, y},
                                                  {500, 140}, "Story " + std::to_string(s + 1), kOption, 46);
        engine::Image* tag = uikit::Box(&button->gameObject(), "NewTag", uikit::kTopRight, {0, 0}, {90, 46},
                                        {0.9f, 0.2f, 0.2f, 1});
        Line(&tag->gameObject(), "Text", 0, 90, 46, 24)->text = "NEW";
        tag->gameObject().SetActive(false);
        ui.threadButtons.emplace_back(button);
    }
    for (size_t i = 0; i < kMenuAnchors.size(); ++i)
        ui.mainBackgroundCharacterPlaceHolder.emplace_back(uikit::Rect(
            &root, "CharacterPlace" + std::to_string(i), uikit::kCenter, kMenuAnchors[i], {0, 0}));
    // Registers the figures by tag for the whole quiz; the other panel builders add only anchors
    // and no figures of their own. A new character needs its tag here before it can be created
    // from this map.
    for (const char* tag : {"Boy", "Selena", "Anna", "Tina", "Effect"}) ui.figurePrefabs[tag] = Figure(tag);
    ui.mainBackgroundAsset = "Quiz/MainBackground";
    // The hand lies over the lower edge of the first story button, which covers y 580 to 720,
    // while the hand covers 500 to 620. Since it ignores taps, the button under it can still be
    // pressed.
    engine::Image* hand =
        uikit::Box(&root, "HandObject", uikit::kCenter, {-140, 560}, {120, 120}, Color::White(), "quiz_hand");
    hand->raycastTarget = false;
    hand->gameObject().SetActive(false);
    ui.HandObject = &hand->gameObject();
}

// One level button: the state colour on the frame, the question's picture inside it, and the
// state objects the list switches.
void LevelButton(GameObject& go) {
    // Runs once for every level button made from it. Everything hangs under the object passed in,
    // and the UILevelItem receives references to each part that changes.
    auto& rect = engine::RectTransform::Require(go);
    rect.SetSizeDelta(kLevelCell);
    go.AddComponent<engine::Image>()->color = Color::White();
    go.AddComponent<engine::Button>();
    auto* item = go.AddComponent<UILevelItem>();
    // The picture is 24 narrower than the cell, so 12 units of the frame's colour stay visible on
    // each side. Centred at y 20 and 216 high, it ends at -88, just above the state line, which
    // starts at -90.
    engine::Image* picture = uikit::Box(&go, "BackgroundImage", uikit::kCenter, {0, 20},
                                        {kLevelCell.x - 24, kLevelCell.y - 84}, {0.85f, 0.88f, 0.95f, 1});
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    item->backgroundImage = picture;
    item->titleText = Line(&go, "TitleText", kLevelCell.y / 2 - 30, kLevelCell.x - 20, 48, 26, kInk);
    item->stateText = Line(&go, "StateText", -kLevelCell.y / 2 + 34, kLevelCell.x - 20, 52, 36, kInk);
    engine::Image* done = uikit::Box(&go, "Completed", uikit::kTopRight, {-8, -8}, {64, 64}, kGreen);
    done->raycastTarget = false;
    Line(&done->gameObject(), "Tick", 0, 64, 64, 44)->text = "\u2713";
    item->Completed = &done->gameObject();
    // The dark cover has the same rectangle as the picture and is made after it, so it dims the
    // picture and leaves the state line below readable.
    engine::Image* locked = uikit::Box(&go, "Locked", uikit::kCenter, {0, 20},
                                       {kLevelCell.x - 24, kLevelCell.y - 84}, {0.1f, 0.1f, 0.15f, 0.75f});
    locked->raycastTarget = false;
    Line(&locked->gameObject(), "LockIcon", 40, 80, 70, 48)->text = "\U0001F512";
    item->lockText = Line(&locked->gameObject(), "LockText", -40, kLevelCell.x - 40, 90, 24);
    item->Locked = &locked->gameObject();
    engine::Image* timer = uikit::Box(&go, "Timer", uikit::kCenter, {0, 20}, {kLevelCell.x - 24, 80},
                                      {0.45f, 0.05f, 0.05f, 0.85f});
    timer->raycastTarget = false;
    item->timerText = Line(&timer->gameObject(), "TimerText", 0, kLevelCell.x - 30, 76, 24);
    item->Timer = &timer->gameObject();
    engine::Image* gem =
        uikit::Box(&go, "gemReward", uikit::kBottomLeft, {8, 64}, {110, 56}, {0.2f, 0.5f, 0.9f, 1}, "");
    gem->raycastTarget = false;
    uikit::Box(&gem->gameObject(), "Diamond", uikit::kCenter, {-26, 0}, {44, 44}, Color::White(), "diamond")
        ->raycastTarget = false;
    item->gemRewardText = Line(&gem->gameObject(), "GemRewardText", 0, 60, 56, 28);
    // Line can only centre a text, so the amount is moved right, next to the diamond. The diamond
    // ends at x -4 and the 60 wide text, centred at 26, begins at -4, so the two touch without
    // overlapping.
    engine::RectTransform::Require(item->gemRewardText->gameObject()).SetAnchoredPosition({26, 0});
    item->gemReward = &gem->gameObject();
    // All four state objects start hidden, so a fresh button shows no leftover state and whoever
    // fills it switches on only what applies. The loop has to come after every one of them has
    // been assigned.
    for (GameObject* state :
         {item->Completed.get(), item->Locked.get(), item->Timer.get(), item->gemReward.get()})
        state->SetActive(false);
}

// One story character's bar: face, name, a slider from minus the target to the target.
void CharacterBar(GameObject& go) {
    // This runs once per character shown in the row above the level list. The size set here is
    // what the row lays out, since its layout group does not resize children.
    auto& rect = engine::RectTransform::Require(go);
    rect.SetSizeDelta({300, 150});
    auto* item = go.AddComponent<UICharacterItem>();
    engine::Image* face = uikit::Box(&go, "Image", uikit::kCenter, {-100, 10}, {90, 90}, Color::White());
    face->raycastTarget = false;
    item->image = face;
    item->Title = Line(&go, "Title", 40, 180, 50, 30);
    // Replaces the position Line gave the title, including its y of 40. At x 50 and 180 wide, the
    // text covers -40 to 140 and stays clear of the face, which ends at -55.
    engine::RectTransform::Require(item->Title->gameObject()).SetAnchoredPosition({50, 30});
    item->progressText = Line(&go, "ProgressText", -20, 180, 40, 26);
    engine::RectTransform::Require(item->progressText->gameObject()).SetAnchoredPosition({50, -10});
    item->progressBar = Bar(go, "ProgressBar", {0, -55}, {270, 22}, {0.9f, 0.35f, 0.55f, 1});
}

// Builds the frame of the level list only. The level buttons and character bars are created later
// from the two prefabs stored here.
void BuildLevelList(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* list = Screen(panel, "LevelSelectPanel", kQuizBack);
    ui.levelSelectPanel = list;
    GameObject& root = list->gameObject();
    ui.threadTitle = Line(&root, "ThreadTitle", 800, 900, 110, 56);
    engine::Image* frame = uikit::Box(&root, "ProgressFrame", uikit::kCenter, {0, 690}, {760, 80}, kFrame);
    frame->raycastTarget = false;
    ui.progressBar = Bar(frame->gameObject(), "ProgressBar", {0, 0}, {720, 44}, {1, 0.8f, 0.2f, 1});
    ui.progressText = Line(&frame->gameObject(), "ProgressText", 0, 720, 44, 30, kInk);
    engine::RectTransform* holder =
        uikit::Rect(&root, "CharacterHolder", uikit::kCenter, {0, 640}, {960, 170});
    // The row keeps the bars' own 300 units. Three of them with two gaps of 20 take 940 of the
    // holder's 960; a fourth would stick out at the sides.
    auto* row = holder->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    ui.characterHolder = &holder->gameObject();
    ui.characterItemPrefab = CharacterBar;

    engine::Image* view =
        uikit::Box(&root, "LevelScrollView", uikit::kCenter, {0, -120}, {1000, 1300}, {0, 0, 0, 0.15f});
    // Clips the rows that are scrolled out of the view, which would otherwise be drawn over the
    // progress bar above.
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // The content hangs from the top edge and starts with no height; the size fitter below gives
    // it one as buttons are added, so it grows downwards.
    engine::RectTransform* content =
        uikit::Rect(&view->gameObject(), "LevelGrid", uikit::kTop, {0, 0}, {1000, 0});
    // Three columns take 3 * 300 + 2 * 24 = 948 of the 1000 units. Three rows need 996 with
    // padding and fit the view's 1300, while four need 4 * 300 + 3 * 28 + 40 = 1324, so scrolling
    // begins with the fourth row.
    auto* grid = content->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kLevelCell;
    grid->spacing = {24, 28};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    grid->padding.top = 20;
    grid->padding.bottom = 20;
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::FitMode::PreferredSize;
    scroll->SetViewport(&view->rectTransform());
    scroll->SetContent(content);
    ui.levelScrollView = scroll;
    ui.levelGrid = content;
    // Decoration that a rebuild keeps: the path line behind the buttons and the unlock sparkle.
    engine::Image* line =
        uikit::Box(&content->gameObject(), "Image_line", uikit::kTop, {0, -40}, {12, 1400}, {1, 1, 1, 0.25f});
    line->raycastTarget = false;
    // Without this the grid would treat the line as a level button and give it a cell, shifting
    // every real button by one. The sparkle needs the same exemption.
    line->gameObject().AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    engine::RectTransform* sparkle =
        uikit::Rect(&content->gameObject(), "LevelUnlockEffect", uikit::kTopLeft, {0, 0}, {10, 10});
    sparkle->gameObject().AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    // Like Burst, it waits to be played and throws out its 24 particles at once. Because it
    // ignores the layout, it stays wherever it is put and has to be moved to the button being
    // unlocked.
    auto* effect = sparkle->gameObject().AddComponent<engine::ParticleSystem>();
    effect->playOnAwake = false;
    effect->looping = false;
    effect->duration = 1;
    effect->rateOverTime = 0;
    effect->bursts = {{0, 24}};
    effect->startLifetime = 0.8f;
    effect->startSpeed = 180;
    effect->startSize = 18;
    effect->startColor = {1, 0.9f, 0.3f, 1};
    ui.levelUnlockEffect = effect;
    ui.levelButtonPrefab = LevelButton;
}

// The picture, texts and answer labels are left empty here, to be filled for each question. The
// panel uses the stage without a second picture.
void BuildQuestionPanel(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* screen = Screen(panel, "QuestionPanel", kQuizBack);
    ui.questionPanel = screen;
    GameObject& root = screen->gameObject();
    ui.questionBackground = Stage(root, ui.questionCharacterPlaceHolder, false)[0];
    ui.scenarioText = Line(&root, "ScenarioText", 620, 960, 240, 40);
    ui.questionText = Line(&root, "QuestionText", 400, 960, 130, 40, {1, 0.9f, 0.4f, 1});
    // These boxes carry no emotion icons, so their names are used as object names only and nothing
    // is added to the icon map.
    Boxes(root, ui.questionScenarios, {"questionScenario", "secondQuestionScenario", "thirdQuestionScenario"},
          ui, false);
    // The position in optionButtons is the option's index from top to bottom.
    for (int p = 0; p < kOptionButtons; ++p)
        ui.optionButtons.emplace_back(uikit::ButtonBox(&root, "Option" + std::to_string(p), uikit::kCenter,
                                                       {0, -330 - 170.f * static_cast<float>(p)}, {860, 140},
                                                       "", kOption, 40));
}

// Everything below the stage is stacked by y so that nothing collides: points around -300, gems
// around -420, then OK at -600 and the retry button at -770.
void BuildCorrectPanel(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* screen = Screen(panel, "CorrectPanel", {0.1f, 0.25f, 0.15f, 1});
    ui.correctPanel = screen;
    GameObject& root = screen->gameObject();
    const auto pictures = Stage(root, ui.correctPanelCharacterPlaceHolder, true);
    ui.correctPanelBackgroundImage = pictures[0];
    ui.SlidCorrectPanelBackgroundImage = pictures[1];
    // The box names come from the UIManager itself, so the icon keys made from them match the
    // names it works with. The retry panel does the same with its own list.
    Boxes(root, ui.correctScenarios, UIManager::kCorrectBoxes, ui, true);
    ui.feedbackText = Line(&root, "FeedbackText", 560, 900, 200, 38);
    ui.rewardAmountText = PointsLine(root, "RewardDescriptionPanel", "RewardAmountText", ui.rewardIcon,
                                     ui.rewardDescriptionPanel, {1, 0.85f, 0.2f, 1});
    engine::Image* gem =
        uikit::Box(&root, "GemReward", uikit::kCenter, {0, -420}, {500, 100}, {0.2f, 0.5f, 0.9f, 1});
    ui.GemReward = &gem->gameObject();
    ui.GemRewardText = Line(&gem->gameObject(), "GemRewardText", 0, 480, 90, 44);
    gem->gameObject().SetActive(false);
    ui.okButton =
        uikit::ButtonBox(&root, "OkButton", uikit::kCenter, {0, -600}, {420, 140}, "OK", kGreen, 52);
    ui.watchVideoAndRetryButton =
        uikit::ButtonBox(&root, "WatchVideoAndRetryButton", uikit::kCenter, {0, -770}, {620, 130},
                         "Watch video and retry", uikit::kButton, 40);
    engine::Image* diamonds =
        uikit::Box(&root, "DiamondCollect", uikit::kCenter, {0, -150}, {160, 160}, Color::White(), "diamond");
    // The diamonds lie over the stage's lower part and ignore taps. They are hidden until
    // something shows them.
    diamonds->raycastTarget = false;
    diamonds->gameObject().SetActive(false);
    ui.diamondCollect = &diamonds->gameObject();
    // Made last, so its particles draw in front of the rest of this panel.
    ui.correctAnswerEffect =
        Burst(root, "CorrectAnswerEffect", {0, 560}, {1, 0.85f, 0.2f, 1}, {0.4f, 1, 0.5f, 1}, 520);
}

// Mirrors the correct panel with a single picture, a line for the lost points and the ways to try
// again.
void BuildRetryPanel(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* screen = Screen(panel, "RetryPanel", {0.28f, 0.1f, 0.12f, 1});
    ui.retryPanel = screen;
    GameObject& root = screen->gameObject();
    ui.retryPanelBackgroundImage = Stage(root, ui.retryPanelCharacterPlaceHolder, false)[0];
    Boxes(root, ui.retryScenarios, UIManager::kRetryBoxes, ui, true);
    ui.wrongFeedbackText = Line(&root, "WrongFeedbackText", 560, 900, 200, 38);
    ui.rewardAmountLostText =
        PointsLine(root, "RewardDescriptionLostPanel", "RewardAmountLostText", ui.rewardLostIcon,
                   ui.rewardDescriptionLostPanel, {1, 0.6f, 0.6f, 1});
    ui.retryTimerText = Line(&root, "RetryTimerText", -420, 900, 90, 44);
    ui.waitButton = uikit::ButtonBox(&root, "WaitButton", uikit::kCenter, {-230, -600}, {400, 140}, "Wait",
                                     uikit::kButton, 44);
    ui.watchAdButton = uikit::ButtonBox(&root, "WatchAdButton", uikit::kCenter, {230, -600}, {400, 140},
                                        "Try Again", kGreen, 40);
    // Relies on ButtonBox naming its label "Text". If that name changes, this lookup has to change
    // with it, since the result is used directly.
    ui.watchAdButtonText = ui.watchAdButton->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    // Centred on the same row as the two buttons above, it covers x -230 to 230 and overlaps both
    // of them. It is an alternative to the pair, so whoever opens the panel has to choose which to
    // show; nothing is hidden here.
    ui.FreeRetryAdButton = uikit::ButtonBox(&root, "FreeRetryAdButton", uikit::kCenter, {0, -600}, {460, 140},
                                            "Retry for free", kGreen, 44);
    ui.wrongAnswerEffect =
        Burst(root, "WrongAnswerEffect", {0, 560}, {0.9f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.6f, 1}, 300);
}

// The intro demo's overlay: the sliding pictures, the figures' anchors, the talk box and the
// next and skip buttons. Transparent and letting taps through until a demo starts.
void BuildDemo(GameObject& panel, UIManager& ui) {
    engine::Image* overlay = uikit::Box(&panel, "DemoLive", uikit::kCenter, {0, 0}, {1080, 1920}, kQuizBack);
    overlay->rectTransform().StretchToParent();
    auto* group = overlay->gameObject().AddComponent<engine::CanvasGroup>();
    GameObject& root = overlay->gameObject();
    // The overlay ends at the quiz panel's edges, so this picture reaches further out and also
    // covers the strips beside it on wider screens. It comes first to stay behind the slides and
    // figures.
    engine::Image* backdrop = uikit::Box(&root, "Backdrop", uikit::kCenter, {0, 0}, {1080, 1920}, kQuizBack);
    Bleed(backdrop->rectTransform());
    backdrop->raycastTarget = false;
    // Both slides share one masked parent, so the one moving in is cut off at the panel's edge.
    engine::RectTransform* pictures = uikit::Fill(&root, "Pictures");
    pictures->gameObject().AddComponent<engine::RectMask2D>();
    std::array<engine::Image*, 2> slides{};
    for (size_t i = 0; i < slides.size(); ++i) {
        slides[i] = uikit::Box(&pictures->gameObject(), i == 0 ? "SlideImage" : "SlideImage2", uikit::kCenter,
                               {0, 0}, {1080, 1920}, Color::White());
        slides[i]->rectTransform().StretchToParent();
        slides[i]->raycastTarget = false;
    }
    // Only the first slide gets the fitter, which then controls its size to keep the proportions.
    // The second stays simply stretched and hidden.
    slides[0]->gameObject().AddComponent<engine::AspectRatioFitter>()->aspectMode =
        engine::AspectMode::EnvelopeParent;
    slides[1]->gameObject().SetActive(false);
    for (size_t i = 0; i < kDemoAnchors.size(); ++i)
        ui.demoCharacterPlaceHolder.emplace_back(
            uikit::Rect(&root, "DemoPlace" + std::to_string(i), uikit::kCenter, kDemoAnchors[i], {0, 0}));
    engine::Image* talk = uikit::Box(&root, "ScenarioArea", uikit::kCenter, {0, 200}, {760, 240}, kBoxBack);
    talk->raycastTarget = false;
    engine::Text* text = Line(&talk->gameObject(), "Text", 0, 720, 220, 38, kInk);
    // The talk component sits on the box it controls and gets that box's own rectangle. Its text
    // is the same object the DemoManager knows as slideText, so both write to one label.
    auto* bubble = talk->gameObject().AddComponent<ScenarioTalkManager>();
    bubble->ScenarioText = text;
    bubble->ScenarioPos = &talk->rectTransform();
    talk->gameObject().SetActive(false);
    auto* demo = root.AddComponent<DemoManager>();
    // The demos are a list, and for now it holds one entry.
    demo->demoAssets = {"Quiz/LiveDemo_0"};
    demo->demoLivePanel = group;
    demo->scenarioArea = &talk->gameObject();
    demo->slideText = text;
    demo->slideImage = slides[0];
    demo->slideImage2 = slides[1];
    // The demo's buttons keep clear of notches.
    GameObject& safe = uikit::Fill(&root, "SafeArea")->gameObject();
    safe.AddComponent<SafeAreaManager>();
    demo->nextButtonDemoLive =
        uikit::ButtonBox(&safe, "NextButton", uikit::kBottom, {220, 160}, {380, 130}, "Next", kGreen, 46);
    demo->skipButtonDemoLive = uikit::ButtonBox(&safe, "SkipButton", uikit::kBottom, {-220, 160}, {300, 130},
                                                "Skip", uikit::kButton, 44);
    ui.demoManager = demo;
}

// The language chooser: a button on the main menu opens it; each language button chooses.
void BuildLanguagePopUp(GameObject& panel, engine::CanvasGroup& menu) {
    // The search includes inactive objects. If there is no LocalizationManager, the function
    // leaves before making the button, so the menu has no control that would do nothing.
    auto* texts = GameObject::FindObjectOfType<LocalizationManager>(true);
    if (!texts) return;
    engine::Button* open = uikit::ButtonBox(&menu.gameObject(), "LanguageButton", uikit::kTopLeft, {30, -30},
                                            {220, 90}, "Language", kOption, 34);
    // The listeners here keep a plain pointer to the manager, so it has to live at least as long
    // as these buttons.
    open->onClick.AddListener([texts] { texts->ShowPopUp(); });
    engine::Image* popUp =
        uikit::Box(&panel, "LanguagePopUp", uikit::kCenter, {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});
    Bleed(popUp->rectTransform());
    // Its own layer over the whole quiz panel, figures and close button included.
    auto* layer = popUp->gameObject().AddComponent<engine::Canvas>();
    // A nested canvas follows its parent's order unless this is set, and the sortingOrder below
    // would then have no effect. With it, the chooser is at 11 and the quiz at 10.
    layer->overrideSorting = true;
    layer->sortingOrder = kQuizSortOrder + 1;
    engine::Image* box =
        uikit::Box(&popUp->gameObject(), "Box", uikit::kCenter, {0, 0}, {700, 1000}, uikit::kPanel);
    Line(&box->gameObject(), "Title", 420, 640, 100, 52)->text = "Language";
    // Pairs each caption with the method that switches to that language. Adding a row is enough to
    // get another button, as long as it still fits the box.
    const std::pair<const char*, void (LocalizationManager::*)()> choices[] = {
        {"English", &LocalizationManager::EnglishChange},
        {"French", &LocalizationManager::FrenchChange},
        {"German", &LocalizationManager::GermanChange},
        {"Italian", &LocalizationManager::ItalianChange},
        {"Russian", &LocalizationManager::RussianChange}};
    // Five buttons in steps of 150 sit at 260, 110, -40, -190 and -340, with 30 between them. The
    // last ends at -400 in a box that reaches -500, so a sixth would not fit.
    float y = 260;
    for (const auto& [name, choose] : choices) {
        engine::Button* button =
            uikit::ButtonBox(&box->gameObject(), name, uikit::kCenter, {0, y}, {520, 120}, name, kOption, 44);
        // The method pointer is copied into the listener under its own name, because a structured
        // binding cannot be captured directly before C++20. The copy also outlives the loop.
        button->onClick.AddListener([texts, choose = choose] { (texts->*choose)(); });
        y -= 150;
    }
    engine::Button* close = uikit::CloseControl(&box->gameObject());
    close->onClick.AddListener([texts] { texts->HidePopUp(); });
    popUp->gameObject().SetActive(false);
    texts->LanguagePopUp = &popUp->gameObject();
}

// Builds the page shown while the quiz opens and hands its parts to the entry manager. It is made
// after the other screens of the panel, so it covers them when it is switched on.
void BuildSplashPage(GameObject& panel, VuraDezMiniGameManager& entry) {
    engine::Image* page =
        uikit::Box(&panel, "SplashIdleGame", uikit::kCenter, {0, 0}, {1080, 1920}, {0.98f, 0.75f, 0.2f, 1});
    page->rectTransform().StretchToParent();
    Line(&page->gameObject(), "Title", 200, 900, 160, 80, kInk)->text = "Poor or Rich";
    engine::Image* figure = uikit::Box(&page->gameObject(), "Figure", uikit::kCenter, {0, -150}, {320, 320},
                                       Color::White(), "unlock_quiz");
    figure->raycastTarget = false;
    // The skeleton needs its animation registered by name and length before it can be played; here
    // "long" lasts 3.5 seconds.
    entry.miniGameSplash = figure->gameObject().AddComponent<engine::SkeletonAnimation>();
    entry.miniGameSplash->skeletonData.AddAnimation("long", 3.5f);
    figure->gameObject().AddComponent<SplashRatioManager>()->img = figure;
    engine::Image* back = uikit::Box(&page->gameObject(), "Slider", uikit::kCenter, {0, -600}, {800, 46},
                                     {0.2f, 0.25f, 0.35f, 1});
    back->raycastTarget = false;
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    // The bar only shows progress that code sets, so it must not react to touches.
    slider->SetInteractable(false);
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {800, 46}, kGreen);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->SetFillRect(&fill->rectTransform());
    entry.progressSlider = slider;
    entry.SplashIdleGame = &page->gameObject();
    page->gameObject().SetActive(false);
}

// The quiz's own tones: a music clip per story and the main menu's, and the rules' effects.
void BuildAudio(GameObject& panel, QuestManager* rules) {
    GameObject* object = GameObject::Create("AudioManager", &panel);
    // Music and effects have separate sources, so each keeps its own volume and an effect does not
    // cut off the music.
    auto* music = GameObject::Create("Music", object)->AddComponent<engine::AudioSource>();
    auto* sfx = GameObject::Create("Sfx", object)->AddComponent<engine::AudioSource>();
    music->playOnAwake = sfx->playOnAwake = false;
    auto* audio = object->AddComponent<AudioManager>();
    audio->musicSource = music;
    audio->sfxSource = sfx;
    audio->musicVolume = 0.35f;
    audio->sfxVolume = 0.8f;
    // Generates a tone from a length, a frequency and a wave shape and files it under its name. A
    // second clip with the same name would replace the first.
    auto add = [audio](const std::string& name, float seconds, float hz, engine::Waveform wave) {
        audio->clips[name] = engine::AudioClip::Create(name, seconds, hz, wave);
    };
    add(kMenuMusic, 4, 294, engine::Waveform::Triangle);
    // Each story's music is 40 Hz above the previous one: 330, 370, 410 and 450. The number at the
    // end of the name is the story index.
    for (int s = 0; s < kStories; ++s)
        add("quiz_story_" + std::to_string(s), 4, 330 + 40.f * static_cast<float>(s),
            engine::Waveform::Triangle);
    // Without the rules there are no effect names to register, so only the music clips are made.
    if (rules) {
        add(rules->correctAnswerSound, 0.4f, 880, engine::Waveform::Sine);
        add(rules->wrongAnswerSound, 0.5f, 180, engine::Waveform::Square);
        add(rules->buttonClickSound, 0.08f, 1200, engine::Waveform::Sine);
        add(rules->levelUnlockSound, 0.6f, 660, engine::Waveform::Sine);
    }
}

void ConnectWindows(VuraDezMiniGameManager& entry) {
    // The hub has to be built before this runs. If it is not found, the entry manager's window
    // references are left as they were.
    auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    if (!hub) return;
    entry.NewFreeCarWindow = hub->unlockedCarPage;
    entry.LevelUpWindow = hub->levelUpPage;
    entry.UnlockedItem = hub->unlockTourItemWindow;
    entry.CarSale = hub->bigSaleWindow;
    // The limited offer opens its own page (the offers' second page), not the hub's window.
    auto* offers = GameObject::FindObjectOfType<LimitedTimeOfferHandler>(true);
    // Uses the offer's own page if both the handler and that page exist, and falls back to the
    // hub's window otherwise.
    entry.OneTimeOffer =
        offers && offers->limitedTimeOffer2 ? offers->limitedTimeOffer2 : hub->LimitedTimeOfferObject;
    entry.RateUs = hub->rateUsWindow;
}

// Element 21 is the entry button; its spotlight is sized like the other HUD controls'.
void ConnectTutorialElement(GameObject& button) {
    // The table of tutorial elements has to exist already; without it the button simply gets no
    // spotlight.
    auto* elements = GameObject::FindObjectOfType<TutorialElementPosition>(true);
    if (!elements) return;
    STRUCT_tourElementPos& element =
        elements->elementPosition[static_cast<size_t>(VuraDezMiniGameManager::kTutorialElement)];
    element.pos = button.GetComponent<engine::RectTransform>();
    const engine::Vector2 size = element.pos->size();
    constexpr float kHole = 80, kMargin = 80;
    // At scale 1 the spotlight is 2 * 80 = 160 units across, and the margin adds 40 on each side
    // of the button. A button of 240 by 80 therefore gets (240 + 80) / 160 = 2 by (80 + 80) / 160
    // = 1.
    element.scale = {(size.x + kMargin) / (2 * kHole), (size.y + kMargin) / (2 * kHole), 1};
}

}  // namespace

// Expects the main canvas, the hub and the offers to be built, because it looks them up and links
// them to the quiz. The steps build from back to front, since later children draw over earlier
// ones.
void BuildQuizScreens(GameObject& managers, GameObject& playfield, GameObject& canvas) {
    auto* entry = scenekit::Own<VuraDezMiniGameManager>(managers, "VuraDezMiniGameManager");
    scenekit::Own<RewardManager>(managers, "RewardManager");
    scenekit::Own<AdManager>(managers, "AdManager");
    // Collects the main game's objects so the entry manager can handle them together. A HUD name
    // that is not found is skipped without notice, so renaming an object means updating kMainHud
    // too.
    entry->mainGameObjects.emplace_back(&playfield);
    for (const char* name : kMainHud)
        if (GameObject* found = canvas.FindChild(name)) entry->mainGameObjects.emplace_back(found);
    // Without the entry button the quiz is still built, but there is no button, "new" tag or
    // tutorial spotlight to connect.
    if (GameObject* button = canvas.FindChild("HudOfferButtons/QuizButton")) {
        entry->miniGameButton = button;
        entry->newTag = button->FindChild("newTag");
        ConnectTutorialElement(*button);
    }
    ConnectWindows(*entry);

    // Its own canvas above the main one; the splash canvas stays above it.
    GameObject& root = uikit::Canvas("QuizCanvas", kQuizSortOrder)->gameObject();
    // Laid out for a tall phone: on a wider screen the whole quiz shrinks to fit, over a backdrop
    // that fills the rest of the screen.
    engine::RectTransform* fitted = uikit::Rect(&root, "MiniGamePanel", uikit::kCenter, {0, 0}, {1080, 1920});
    // Shrinks the panel as a whole, so every position in the builders can assume 1080 by 1920
    // units.
    fitted->gameObject().AddComponent<engine::FitInParent>();
    GameObject& panel = fitted->gameObject();
    engine::Image* backdrop = uikit::Box(&panel, "Backdrop", uikit::kCenter, {0, 0}, {1080, 1920}, kQuizBack);
    Bleed(backdrop->rectTransform());
    backdrop->raycastTarget = false;
    // The builders below write into this component, so it has to be added before any of them runs.
    auto* ui = panel.AddComponent<UIManager>();
    panel.AddComponent<AnimationManager>();
    ui->TopGameUi = canvas.FindChild("TopBar");
    BuildMainMenu(panel, *ui, kStories);
    BuildLevelList(panel, *ui);
    BuildQuestionPanel(panel, *ui);
    BuildCorrectPanel(panel, *ui);
    BuildRetryPanel(panel, *ui);
    BuildDemo(panel, *ui);
    // Needs the menu panel that BuildMainMenu has stored, so it cannot be moved ahead of that
    // call.
    BuildLanguagePopUp(panel, *ui->mainMenuPanel);
    // Made after the screens, so it stays in front of them and can be tapped on any of them.
    ui->closeButton = uikit::ButtonBox(&panel, "CloseButton", uikit::kTopRight, {-30, -30}, {200, 90},
                                       "Close", uikit::kClose, 40);
    BuildSplashPage(panel, *entry);
    // Takes the registered instance if there is one and otherwise searches the scene, inactive
    // objects included, so the effects are still found when Instance has not been set.
    BuildAudio(panel, QuestManager::Instance ? QuestManager::Instance
                                             : GameObject::FindObjectOfType<QuestManager>(true));
    // The same constant names the clip in BuildAudio, which keeps the lookup and the clip in step.
    ui->BackgroundMusic = kMenuMusic;
    entry->MiniGamePanel = &panel;
    // Switched off only after everything has been built and linked. The entry manager holds the
    // reference needed to show it again.
    panel.SetActive(false);

    // Player messages (no network, no video) stay readable over the quiz.
    if (GameHudController* hud = GameObject::FindObjectOfType<GameHudController>(true);
        hud && hud->warningMsg) {
        // The message belongs to the main game, whose canvas lies below the quiz. Its own canvas
        // lifts only the message to 11, above the quiz at 10, and leaves the rest of the HUD where
        // it is.
        auto* over = hud->warningMsg->AddComponent<engine::Canvas>();
        over->overrideSorting = true;
        over->sortingOrder = kQuizSortOrder + 1;
    }
}
