/*
 * Builds the screen side of the rescue game: level pictures, the scrolling map, the scenery and
 * captain at the top, the windows, the sounds and the tutorial layer. The functions after the
 * unnamed namespace are the entry points; they create objects and hand references to PopUps, Map,
 * Parking, SoundPlayer and Tutorial. Several of those references go into lists filled by position,
 * so the order of creation has to be kept. Windows and map refer to pictures by the names that
 * RegisterRescuePictures adds. Click handlers hold a checked reference or look up ButtonHandle at
 * the press, so they do nothing when their target is gone.
 */
#include "app/scenes/RescueWindowsBuilder.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/DevOptions.h"
#include "minigames/rescue/LevelPoint.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/ScrollViewSetup.h"
#include "minigames/rescue/SetMapScale.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/SpineCharacter.h"
#include "minigames/rescue/Tutorial.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// This colour and kBanner are repeated with the same values in the board's builder; change both
// places to keep the buttons alike.
constexpr Color kPlay{0.3f, 0.8f, 0.4f, 1};
constexpr Color kBanner{0.95f, 0.3f, 0.55f, 1};
constexpr Color kGem{0.35f, 0.8f, 1, 1};
constexpr Color kMapBack{0.36f, 0.62f, 0.35f, 1};
constexpr Color kPath{0.85f, 0.75f, 0.5f, 1};
// Sets the number of map points, of adventure pictures and of names in PopUps::adventureSprites,
// whatever the length of the loaded list. A level past the 48th would get neither point nor
// picture, while a shorter list still gets all 48 of each.
constexpr int kLevels = 48;
constexpr float kPointStep = 210;
constexpr float kMapTop = 170;
constexpr float kPrizeRowY = -80;

// The order has to follow the values of a level's miniGameType, which RegisterPictures uses as an
// index here and in kStoryColors. The names also become parts of object names, such as
// TopCharacterDrowningNight, and the game types offered in the developer panel.
const std::array<const char*, 4> kStories = {"PlaneEmergency", "Parachute", "Drowning", "Rescue"};
// Shares its index with kSkies: entry 1 is Night with the dark blue sky. Reorder both arrays
// together.
const std::array<const char*, 4> kWeathers = {"Day", "Night", "Snowy", "Sunset"};
// Sky colours by weather.
const std::array<Color, 4> kSkies = {Color{0.45f, 0.72f, 0.95f, 1}, Color{0.08f, 0.1f, 0.3f, 1},
                                     Color{0.85f, 0.9f, 0.97f, 1}, Color{0.98f, 0.6f, 0.35f, 1}};
// Story colours, for pictures and figures.
const std::array<Color, 4> kStoryColors = {Color{0.9f, 0.4f, 0.3f, 1}, Color{0.95f, 0.75f, 0.2f, 1},
                                           Color{0.2f, 0.55f, 0.9f, 1}, Color{0.45f, 0.75f, 0.35f, 1}};

// Level indexes count from 0, picture names from 1: index 0 gives rescue_adventure_1 and index 47
// gives rescue_adventure_48. Registration and use both go through here, so the names cannot drift
// apart.
std::string AdventureSprite(int levelIndex) {
    return "rescue_adventure_" + std::to_string(levelIndex + 1);
}

void RegisterPictures(const std::vector<MiniConfig>& levels) {
    engine::SpriteAtlas& atlas = engine::SpriteAtlas::Named("ui");
    for (int i = 0; i < kLevels; ++i) {
        // A place past the end of the list falls back to story 0, so each of the 48 names still
        // gets a picture. The remainder by 4 keeps a larger type value inside the four-entry
        // arrays. For i = 4 and a type value of 2 the label reads Drowning 5.
        const int story = i < static_cast<int>(levels.size()) ? static_cast<int>(levels[i].miniGameType) : 0;
        atlas.Add({AdventureSprite(i),
                   {700, 300},
                   kStoryColors[static_cast<size_t>(story % 4)],
                   std::string(kStories[static_cast<size_t>(story % 4)]) + " " + std::to_string(i + 1)});
    }
    // The labels are one-character strings counted up from 'A': icon 0 shows A and icon 3 shows D.
    for (int i = 0; i < 4; ++i)
        atlas.Add({"rescue_gameover_icon_" + std::to_string(i),
                   {120, 120},
                   kStoryColors[static_cast<size_t>(i)],
                   std::string(1, static_cast<char>('A' + i))});
}

// Text made here lets taps through, so a caption or prize laid over a button does not swallow the
// press meant for it.
engine::Text* Line(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                   const std::string& text, int fontSize, uikit::Anchor anchor = uikit::kCenter) {
    engine::Text* line = uikit::Label(parent, name, anchor, at, size, text, fontSize);
    line->raycastTarget = false;
    return line;
}

// A dimmed, fading window over the whole screen with a panel and its title; the panel.
GameObject* Window(GameObject& screen, const std::string& name, const std::string& title, Vector2 panelSize,
                   engine::Ref<GameObject>& window, engine::Text** titleText = nullptr) {
    // Hands out two objects: window receives the dim, which is switched and faded as a whole,
    // while the result is the panel to put content on. The CanvasGroup sits on the dim, so one
    // alpha covers shade and panel together. Content added to the panel is hidden with it until
    // the window is switched on.
    engine::Image* dim = uikit::Box(&screen, name, uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    engine::RectTransform::Require(dim->gameObject()).StretchToParent();
    dim->gameObject().AddComponent<engine::CanvasGroup>();
    RescueLayer(dim->gameObject());
    engine::Image* panel =
        uikit::Box(&dim->gameObject(), "Box", uikit::kCenter, {0, 0}, panelSize, uikit::kPanel);
    engine::Text* heading = uikit::TitleBar(&panel->gameObject(), panelSize.x, title);
    if (titleText) *titleText = heading;
    dim->gameObject().SetActive(false);
    window = &dim->gameObject();
    return &panel->gameObject();
}

engine::Button* PanelButton(GameObject* panel, const std::string& name, const std::string& caption,
                            Vector2 at, Color color = uikit::kButton, Vector2 size = {340, 110}) {
    return uikit::ButtonBox(panel, name, uikit::kBottom, at, size, caption, color);
}

// The prize rows shared by both cards: the plain reward, and the five-fold one under its banner.
struct Prizes {
    engine::Text* prize = nullptr;
    engine::Text* unlimited = nullptr;
};

// Each call appends one banner and one holder to the PopUps lists, so entry 0 belongs to the start
// card and entry 1 to the game-over card, in the order BuildRescueWindows makes them. The list
// keeps the holder and not the text, so the holder can be moved while the text stays at its
// centre. With y = -80 the banner's centre lies at -10.
Prizes PrizeRow(GameObject* panel, float y, PopUps& popUps) {
    Prizes row;
    row.prize = Line(panel, "Prize", {-200, y}, {360, 70}, "", 44);
    engine::Image* banner = uikit::Box(panel, "x5Banner", uikit::kCenter, {200, y + 70}, {200, 56}, kBanner);
    Line(&banner->gameObject(), "Text", {0, 0}, {200, 56}, "x5 with pack", 30);
    popUps.x5Banners.emplace_back(&banner->gameObject());
    engine::RectTransform* holder = uikit::Rect(panel, "UnlimitedText", uikit::kCenter, {200, y}, {360, 70});
    row.unlimited = Line(&holder->gameObject(), "Text", {0, 0}, {360, 70}, "", 44);
    row.unlimited->color = kGem;
    popUps.unlimitedTexts.emplace_back(holder);
    return row;
}

// A hidden button carrying a second copy of a prize text.
engine::Button* HiddenButton(GameObject* panel, const std::string& name, const std::string& caption,
                             Vector2 at, engine::Text** prize) {
    engine::Button* button = PanelButton(panel, name, caption, at);
    // A null prize means that the button carries no copy; HiddenButtons passes null for Buy.
    if (prize) *prize = Line(&button->gameObject(), "Prize", {0, -40}, {300, 40}, "", 28);
    button->gameObject().SetActive(false);
    return button;
}

// The start and game-over windows' hidden row: a video, the unlimited play and the pack.
struct HiddenRow {
    engine::Button* watchAd = nullptr;
    engine::Text* watchAdPrize = nullptr;
    engine::Button* unlimited = nullptr;
    engine::Text* unlimitedPrize = nullptr;
    engine::Button* buy = nullptr;
};

// Buy stands in the middle, 200 away from either neighbour, while each button is 340 wide. It
// therefore overlaps both and fits on the card just while they are hidden.
HiddenRow HiddenButtons(GameObject* panel) {
    HiddenRow row;
    row.watchAd = HiddenButton(panel, "WatchAd", "Watch ad", {-200, 190}, &row.watchAdPrize);
    row.unlimited = HiddenButton(panel, "Unlimited", "Play x5", {200, 190}, &row.unlimitedPrize);
    row.buy = HiddenButton(panel, "Buy", "Buy pack", {0, 190}, nullptr);
    return row;
}

// The texts that depend on the level are created empty and kept in PopUps to be filled when the
// card is shown. The order inside matters twice: the pack prizes need the hidden buttons as
// parents, and the hand needs popUps.startGameWindow, which Window sets.
void BuildStartWindow(GameObject& screen, PopUps& popUps) {
    engine::Text* title = nullptr;
    GameObject* panel =
        Window(screen, "StartGameWindow", "Level", {860, 1200}, popUps.startGameWindow, &title);
    // The title bar's own heading doubles as the level number, so the word Level is just its first
    // content.
    popUps.levelNumberText = title;
    engine::Image* picture = uikit::Box(panel, "StartImage", uikit::kCenter, {0, 280}, {700, 300},
                                        Color::White(), AdventureSprite(0));
    picture->raycastTarget = false;
    popUps.startImage = picture;
    popUps.prizeNumberText = Line(panel, "PrizeNumber", {0, 60}, {760, 80}, "", 52);
    Prizes row = PrizeRow(panel, kPrizeRowY, popUps);
    popUps.startGamePrizeText = row.prize;
    popUps.startGameUnlimitedPrizeText = row.unlimited;
    HiddenRow hidden = HiddenButtons(panel);
    popUps.startGameWatchAdButton = hidden.watchAd;
    popUps.startGamePrizeText2 = hidden.watchAdPrize;
    popUps.startGameUnlimitedButton = hidden.unlimited;
    popUps.startGameUnlimitedPrizeText2 = hidden.unlimitedPrize;
    popUps.startGameBuyButton = hidden.buy;
    // The order in unlimitedPrizeTexts is fixed by these two loops: entries 0 and 1 sit on the Buy
    // button at heights 0 and 40, entries 2 and 3 on the Unlimited button at 40 and 80. The names
    // run on accordingly from PackPrize1 to PackPrize4.
    for (int i = 0; i < 2; ++i)
        popUps.unlimitedPrizeTexts.emplace_back(Line(&popUps.startGameBuyButton->gameObject(),
                                                     "PackPrize" + std::to_string(i + 1), {0, 40.f * i},
                                                     {300, 40}, "", 28));
    for (int i = 0; i < 2; ++i)
        popUps.unlimitedPrizeTexts.emplace_back(Line(&popUps.startGameUnlimitedButton->gameObject(),
                                                     "PackPrize" + std::to_string(i + 3), {0, 40 + 40.f * i},
                                                     {300, 40}, "", 28));
    popUps.startGamePlayButton = PanelButton(panel, "Play", "Play", {0, 50}, kPlay);
    // The handler outlives this function, so it captures a reference it can test and not the
    // popUps parameter itself.
    engine::Ref<PopUps> owner(&popUps);
    // The card's close in its title bar, as every window's.
    uikit::CloseControl(panel)->onClick.AddListener([owner] {
        if (owner) owner->DeactivateStartGame();
    });
    // Points at the play button on the very first card.
    engine::Image* hand = uikit::Box(popUps.startGameWindow.get(), "HandPopup", uikit::kCenter,
                                     PopUps::kHandPopupPosition, {110, 110}, Color::White(), "pointer");
    // The hand lies over the very button it points at, so it has to let the tap through.
    hand->raycastTarget = false;
    hand->gameObject().SetActive(false);
    popUps.handPopup = &hand->gameObject();
}

// One figure of a guide page's picture: a picture, or a coloured box with its caption.
struct GuideFigure {
    // Null stands for no picture. The figure is then a coloured box, or large plain text if its
    // caption is a single character.
    const char* sprite;
    Color color;
    const char* caption;
};

engine::CanvasGroup* GuidePage(GameObject* panel, const std::string& name, const std::string& heading,
                               const std::string& body, const std::vector<GuideFigure>& figures) {
    engine::RectTransform* page = uikit::Rect(panel, name, uikit::kCenter, {0, 0}, {820, 900});
    auto* group = page->gameObject().AddComponent<engine::CanvasGroup>();
    engine::Image* picture =
        uikit::Box(&page->gameObject(), "Picture", uikit::kCenter, {0, 180}, {640, 320}, kMapBack);
    picture->raycastTarget = false;
    // The picture's width of 640 is cut into equal cells and each figure stands in the middle of
    // its own: 5 figures give cells of 128 and centres at -256, -128, 0, 128 and 256. Figures are
    // 120 wide, so a sixth would make neighbours overlap, with cells of about 107.
    const float step = 640.f / static_cast<float>(figures.size());
    for (size_t i = 0; i < figures.size(); ++i) {
        const GuideFigure& figure = figures[i];
        const float x = -320 + step * (static_cast<float>(i) + 0.5f);
        // Picks out the operators between figures: + and = are written large without a box, while
        // +50 has three characters and stays a captioned box. size() counts bytes, so a symbol
        // outside ASCII takes more than one in UTF-8 and would be drawn as a box.
        const bool sign = !figure.sprite && std::string(figure.caption).size() == 1;
        if (sign) {
            Line(&picture->gameObject(), "Sign" + std::to_string(i), {x, 0}, {step, 120}, figure.caption, 80);
            continue;
        }
        engine::Image* shown =
            uikit::Box(&picture->gameObject(), "Figure" + std::to_string(i), uikit::kCenter, {x, 20},
                       {120, 120}, figure.color, figure.sprite ? figure.sprite : "");
        shown->raycastTarget = false;
        Line(&picture->gameObject(), "Caption" + std::to_string(i), {x, -95}, {step, 50}, figure.caption, 30);
    }
    Line(&page->gameObject(), "Heading", {0, -40}, {780, 80}, heading, 52);
    engine::Text* text = Line(&page->gameObject(), "Text", {0, -190}, {760, 220}, body, 40);
    // The body runs longer than one line, so it has to break at the width of 760.
    text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    return group;
}

// Both pages take the same place on one panel, and so do Next and Start, which is why Start begins
// hidden. The box colours are the constants that BoxTemplate gives the real boxes, so this legend
// follows a change of colour. The seconds and points in the captions are fixed text and do not
// follow a level's settings.
void BuildGuide(GameObject& screen, PopUps& popUps) {
    GameObject* panel = Window(screen, "GuideWindow", "How to play", {860, 1200}, popUps.guideWindow);
    popUps.guideParent1CanvasGroup = GuidePage(
        panel, "Page1", "Merge to rescue",
        "Drag a plane onto one of the same level to merge them. Every merge fills the score bar; fill it "
        "before the clock runs out.",
        {{"rescue_item_0", Color::White(), "level 1"},
         {nullptr, Color::White(), "+"},
         {"rescue_item_0", Color::White(), "level 1"},
         {nullptr, Color::White(), "="},
         {"rescue_item_1", Color::White(), "level 2"}});
    popUps.guideParent2CanvasGroup =
        GuidePage(panel, "Page2", "Boxes",
                  "Green boxes give time, blue boxes give score, bombs must be defused. Leave red boxes and "
                  "dynamite alone!",
                  {{nullptr, kBoxTimer, "+5 s"},
                   {nullptr, kBoxXp, "+50"},
                   {nullptr, kBoxBomb, "defuse"},
                   {nullptr, kBoxTrap, "-5 s"},
                   {nullptr, kBoxXpTrap, "-50"}});
    popUps.guide1Button = PanelButton(panel, "Next", "Next", {0, 50}, kPlay);
    popUps.guide2Button = PanelButton(panel, "Start", "Start", {0, 50}, kPlay);
    popUps.guide2Button->gameObject().SetActive(false);
}

void BuildGameOver(GameObject& screen, Parking& parking, PopUps& popUps) {
    GameObject* panel = Window(screen, "GameOverPopUp", "Time is up", {860, 1300}, popUps.gameOverWindow);
    // Parking and PopUps refer to one and the same window, so it must not be replaced in just one
    // of them. The line has to come after Window, which sets the reference.
    parking.GameOverPopUp = popUps.gameOverWindow;
    engine::Image* picture = uikit::Box(panel, "GameOverImage", uikit::kCenter, {0, 360}, {700, 300},
                                        Color::White(), AdventureSprite(0));
    picture->raycastTarget = false;
    popUps.gameOverImage = picture;
    // The icons lie on one spot, so they are shown one at a time. From 230 to 350 across and 220
    // to 340 up they fill the lower right corner of the picture, whose edges are at 350 and 210.
    // Entry i carries rescue_gameover_icon_i.
    for (int i = 0; i < 4; ++i) {
        engine::Image* icon =
            uikit::Box(panel, "AdventureIcon" + std::to_string(i), uikit::kCenter, {290, 280}, {120, 120},
                       Color::White(), "rescue_gameover_icon_" + std::to_string(i));
        icon->raycastTarget = false;
        icon->gameObject().SetActive(false);
        popUps.gameOverAdventureIcons.emplace_back(&icon->gameObject());
    }
    engine::Image* back =
        uikit::Box(panel, "Progress", uikit::kCenter, {0, 160}, {700, 70}, {0.1f, 0.14f, 0.24f, 1});
    // Made before the progress text, so the numbers stay readable on top of the fill. The slider
    // that drives it is a gauge with interaction switched off, like the score bar on the board.
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {700, 70}, kPlay);
    fill->rectTransform().StretchToParent();
    fill->raycastTarget = false;
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    slider->SetFillRect(&fill->rectTransform());
    slider->SetInteractable(false);
    popUps.gameOverProgress = slider;
    popUps.gameOverProgressText = Line(&back->gameObject(), "Text", {0, 0}, {700, 70}, "", 40);
    popUps.prizeNumberText2 = Line(panel, "PrizeNumber", {0, 60}, {760, 80}, "", 52);
    // The prize row stands where the card's does: both share one remembered place.
    Prizes row = PrizeRow(panel, kPrizeRowY, popUps);
    popUps.gameOverPrizeText = row.prize;
    popUps.gameOverUnlimitedPrizeText = row.unlimited;
    HiddenRow hidden = HiddenButtons(panel);
    popUps.gameOverWatchAdButton = hidden.watchAd;
    popUps.gameOverPrizeText2 = hidden.watchAdPrize;
    popUps.gameOverUnlimitedPlayButton = hidden.unlimited;
    popUps.gameOverUnlimitedPrizeText2 = hidden.unlimitedPrize;
    popUps.gameOverBuyButton = hidden.buy;
    popUps.gameOverPlayButton = PanelButton(panel, "Replay", "Play again", {-190, 50}, kPlay);
    PanelButton(panel, "Exit", "Leave", {190, 50})->onClick.AddListener([] {
        if (ButtonHandle::ins) ButtonHandle::ins->Exit();
    });
}

void BuildWin(GameObject& screen, Parking& parking, PopUps& popUps) {
    GameObject* panel = Window(screen, "WinWindow", "Captain rescued!", {860, 1000}, popUps.winWindow);
    engine::Image* figure = uikit::Box(panel, "WinCharacter", uikit::kCenter, {0, 160}, {300, 300},
                                       Color::White(), "rescue_captain");
    figure->raycastTarget = false;
    // What is seen of the captain comes from the Image on this object. The skeleton beside it gets
    // a zero size and carries a single animation, ok, with a length of 1.2.
    auto* skeleton = figure->gameObject().AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData.AddAnimation("ok", 1.2f);
    skeleton->size = {0, 0};
    // Under the figure, clear of its picture.
    Line(&figure->gameObject(), "Label", {0, -175}, {300, 50}, "OK!", 40);
    popUps.gemRewardText = Line(panel, "Reward", {0, -110}, {760, 90}, "", 60);
    popUps.gemRewardText->color = kGem;
    // Continue goes to Parking::ReturnOnWin, whereas Leave on the game-over card goes through
    // ButtonHandle::Exit.
    engine::Ref<Parking> controller(&parking);
    PanelButton(panel, "Continue", "Continue", {0, 50}, kPlay)->onClick.AddListener([controller] {
        if (controller) controller->ReturnOnWin();
    });
}

// Not made by Window: it has no shade, no title and no sorting layer of its own. It keeps the
// CanvasGroup, so panel and text can fade as one piece, and it starts hidden as the windows do.
void BuildRepair(GameObject& screen, PopUps& popUps) {
    // A banner at the foot of the screen, on phones and tablets alike: the tool's flight above
    // stays in sight.
    engine::Image* banner =
        uikit::Box(&screen, "RepairWindow", uikit::kBottom, {0, 40}, {1040, 180}, uikit::kPanel);
    banner->gameObject().AddComponent<engine::CanvasGroup>();
    popUps.repairText = Line(&banner->gameObject(), "Text", {0, 0}, {1000, 160}, "", 44);
    banner->gameObject().SetActive(false);
    popUps.repairWindow = &banner->gameObject();
}

// Neither button hides the window itself: both just pass the choice to Parking, whose two methods
// have to deal with the window as well as with the level.
void BuildLeave(GameObject& screen, Parking& parking, PopUps& popUps) {
    GameObject* panel = Window(screen, "LeaveWindow", "Give up?", {860, 620}, popUps.leaveWindow);
    Line(panel, "Body", {0, 40}, {780, 200}, "Leaving now loses this level.", 48);
    engine::Ref<Parking> controller(&parking);
    PanelButton(panel, "Stay", "Keep playing", {-190, 50}, kPlay)->onClick.AddListener([controller] {
        if (controller) controller->CloseLeaveConfirm();
    });
    PanelButton(panel, "Leave", "Give up", {190, 50})->onClick.AddListener([controller] {
        if (controller) controller->AcceptLeaveConfirm();
    });
}

// Sets a label and its field around one point, the label's centre 150 to the left and the field's
// 60 to the right. For x = -240 the label spans -500 to -280 and the field -270 to -90, so the
// label starts right at the edge of the 1000 wide panel. Moving the left column further out would
// push it off.
engine::InputField* DevField(GameObject* panel, const std::string& name, Vector2 at) {
    Line(panel, name + "Label", {at.x - 150, at.y}, {220, 60}, name, 30);
    engine::Image* back =
        uikit::Box(panel, name, uikit::kCenter, {at.x + 60, at.y}, {180, 60}, {1, 1, 1, 0.9f});
    auto* field = back->gameObject().AddComponent<engine::InputField>();
    engine::Text* shown = uikit::Label(&back->gameObject(), "Text", uikit::kCenter, {0, 0}, {170, 56}, "", 30,
                                       engine::TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.15f, 1});
    shown->raycastTarget = false;
    field->SetTextComponent(shown);
    return field;
}

// The button and the window both start hidden and are handed to PopUps; nothing in here opens the
// window when the button is pressed.
void BuildDevPanel(GameObject& screen, PopUps& popUps) {
    engine::Button* button = uikit::ButtonBox(&screen, "DevButton", uikit::kTopLeft, {30, -30}, {160, 90},
                                              "Dev", {0.5f, 0.5f, 0.55f, 1}, 40);
    button->gameObject().SetActive(false);
    popUps.devButton = &button->gameObject();
    engine::Image* window =
        uikit::Box(&screen, "DevelopmentWindow", uikit::kCenter, {0, 0}, {1000, 1400}, uikit::kPanel);
    uikit::TitleBar(&window->gameObject(), 1000, "Level settings");
    auto* options = window->gameObject().AddComponent<DevOptions>();
    GameObject* panel = &window->gameObject();
    // Each row ties a caption to a DevOptions member through a pointer to member, so one loop can
    // create and assign all sixteen fields. The caption is also the object's name and may differ
    // from the member: boxTime fills boxDuration. The order decides just the place in the grid, so
    // rows can be moved freely.
    const std::vector<std::pair<const char*, engine::Ref<engine::InputField> DevOptions::*>> fields = {
        {"time", &DevOptions::time},
        {"xp", &DevOptions::xp},
        {"timerBox", &DevOptions::timerBox},
        {"bombBox", &DevOptions::bombBox},
        {"trapBox", &DevOptions::trapBox},
        {"xpBox", &DevOptions::xpBox},
        {"xpTrapBox", &DevOptions::xpTrapBox},
        {"boxTime", &DevOptions::boxDuration},
        {"bombTime", &DevOptions::bombDuration},
        {"trapTime", &DevOptions::trapDuration},
        {"xpTime", &DevOptions::xpDuration},
        {"xpTrapTime", &DevOptions::xpTrapDuration},
        {"lv1", &DevOptions::lv1},
        {"lv2", &DevOptions::lv2},
        {"lv3", &DevOptions::lv3},
        {"lv4", &DevOptions::lv4}};
    for (size_t i = 0; i < fields.size(); ++i) {
        // Even entries go left and odd ones right, and the integer division i / 2 puts each pair
        // on one row. Entry 7, boxTime, lands at x = 240 and y = 480 - 90 * 3 = 210; the last row
        // lies at -150.
        const float x = i % 2 == 0 ? -240.f : 240.f;
        const float y = 480 - 90.f * static_cast<float>(i / 2);
        options->*(fields[i].second) = DevField(panel, fields[i].first, {x, y});
    }
    // The choices are known by position, so they follow the order of kLayouts in the board's
    // builder. The other two lists are copied from kStories and kWeathers and keep in step by
    // themselves.
    options->parkingDimensions.options = {"3x4", "4x4", "4x5"};
    options->gameType.options = {kStories.begin(), kStories.end()};
    options->weatherType.options = {kWeathers.begin(), kWeathers.end()};
    engine::Ref<DevOptions> owner(options);
    uikit::ButtonBox(panel, "Reload", uikit::kBottom, {0, 50}, {340, 110}, "Reload", kPlay)
        ->onClick.AddListener([owner] {
            if (owner) owner->SubmitReload();
        });
    window->gameObject().SetActive(false);
    popUps.developmentWindow = &window->gameObject();
}

// The map's points wind down a tall scrolling page, level 1 at the top.
Vector2 PointPlace(int index) {
    // Index 0 gives (0, -170), index 1 about (235, -380), and the last one, 47, lies at a height
    // of -10040. The sine keeps x within 300 of the middle, so a point 150 wide stays inside the
    // 1080 wide content.
    return {300 * std::sin(static_cast<float>(index) * 0.9f),
            -kMapTop - kPointStep * static_cast<float>(index)};
}

// The page carries the fixed parts, which are the background, the title and Exit, and a masked
// view in which the content scrolls. Inside the content the path is made first, then the points,
// then the hand, so each is drawn over the one before.
void BuildMap(GameObject& mapPage, Map& map) {
    engine::Image* back = mapPage.AddComponent<engine::Image>();
    back->color = kMapBack;
    // Left of the map's Exit, clear of it.
    Line(&mapPage, "Title", {-90, -60}, {760, 100}, "Captain adventures", 60, uikit::kTop);
    engine::Image* view = uikit::Box(&mapPage, "ScrollView", uikit::kCenter, {0, 0}, {0, 0}, kMapBack);
    // The map's picture shrinks on flat screens; its page, with its background, title and Exit,
    // still covers the whole screen.
    mapPage.AddComponent<SetMapScale>()->mapImage = &view->gameObject();
    engine::RectTransform& viewRect = view->rectTransform();
    viewRect.SetAnchors({0, 0}, {1, 1});
    viewRect.SetOffsetMin({0, 0});
    // Keeps the top 140 of the page out of the scrolling view, for the title and the Exit button.
    viewRect.SetOffsetMax({0, -140});
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // 170 above the first point, 170 below the last and 47 steps between the 48 points: 340 + 210
    // * 47 = 10210. Being derived from the same constants as PointPlace, it follows a change of
    // the step or the level count.
    const float height = kMapTop * 2 + kPointStep * (kLevels - 1);
    engine::RectTransform* content =
        uikit::Rect(&view->gameObject(), "Content", uikit::kTop, {0, 0}, {1080, height});
    scroll->SetViewport(&viewRect);
    scroll->SetContent(content);
    auto* setup = view->gameObject().AddComponent<ScrollViewSetup>();
    setup->scrollRect = scroll;
    setup->viewport = &viewRect;
    setup->content = content;

    GameObject* points = &content->gameObject();
    // Stops one short of the end, since each step lies halfway between a point and the next: 48
    // points give 47 steps, the first near (117, -275).
    for (int i = 0; i + 1 < kLevels; ++i) {
        const Vector2 a = PointPlace(i), b = PointPlace(i + 1);
        engine::Image* step =
            uikit::Box(points, "Path" + std::to_string(i + 1), uikit::kTop, (a + b) * 0.5f, {40, 40}, kPath);
        step->raycastTarget = false;
    }
    for (int i = 0; i < kLevels; ++i) {
        engine::Button* button =
            uikit::ButtonBox(points, "Point" + std::to_string(i + 1), uikit::kTop, PointPlace(i), {150, 150},
                             "", {0.98f, 0.67f, 0.15f, 1}, 52);
        GameObject& object = button->gameObject();
        auto* point = object.AddComponent<LevelPoint>();
        // The button is made with an empty caption, and its text object is fetched by name to show
        // the level number. If no such child is found, levelText stays unset.
        if (engine::GameObject* caption = object.FindChild("Text"))
            point->levelText = caption->GetComponent<engine::Text>();
        point->conditionText = Line(&object, "Condition", {0, -100}, {400, 50}, "", 28);
        engine::Image* current =
            uikit::Box(&object, "CurrentIcon", uikit::kCenter, {0, 0}, {190, 190}, {1, 1, 1, 0.35f});
        current->raycastTarget = false;
        // Moved behind the point's other children, so its pale square does not veil the number. At
        // 190 against the button's 150 it stands out by 20 on each side.
        current->gameObject().SetAsFirstSibling();
        engine::Image* done =
            uikit::Box(&object, "CompleteIcon", uikit::kCenter, {55, 55}, {60, 60}, kPlay, "star");
        done->raycastTarget = false;
        // In the point's corner: the number stays readable.
        engine::Image* locked =
            uikit::Box(&object, "LockIcon", uikit::kCenter, {50, 50}, {70, 70}, Color::White(), "locked");
        locked->raycastTarget = false;
        point->currentIcon = &current->gameObject();
        point->completeIcon = &done->gameObject();
        point->lockIcon = &locked->gameObject();
        // Entry i belongs to the object Point(i + 1), so entry 0 is level 1. The order of this
        // list is the order of the levels.
        map.levelPoints.emplace_back(point);
    }
    engine::Image* hand =
        uikit::Box(points, "MapHand", uikit::kTop, {0, 0}, {100, 100}, Color::White(), "pointer");
    hand->raycastTarget = false;
    hand->gameObject().SetActive(false);
    map.mapHand = &hand->gameObject();
    engine::Button* exit = uikit::ButtonBox(&mapPage, "ExitButton", uikit::kTopRight, {-30, -30}, {200, 90},
                                            "Exit", uikit::kClose, 40);
    exit->onClick.AddListener([] {
        if (ButtonHandle::ins) ButtonHandle::ins->Exit();
    });
}

// A plain figure for the top of the board: a coloured block with its name.
GameObject* Figure(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
                   const std::string& label) {
    // The figure is returned inactive. A part that should be seen whenever its holder is shown has
    // to be switched on by the caller, as the cloud and the sea are. An empty label adds no text
    // object.
    engine::Image* figure = uikit::Box(parent, name, uikit::kCenter, at, size, color);
    figure->raycastTarget = false;
    if (!label.empty()) Line(&figure->gameObject(), "Label", {0, 0}, size, label, 30);
    figure->gameObject().SetActive(false);
    return &figure->gameObject();
}

// Builds all scenery hidden and lists it by position. In backgroundHolders the entry is story * 4
// + weather, so ParachuteNight is 1 * 4 + 1 = 5; topCharacters counts the same way over all four
// stories, which puts DrowningSnowy at 10. The background root is made before the character root,
// so the figures stand in front.
void BuildScenery(GameObject& top, PopUps& popUps) {
    GameObject* backgrounds = &uikit::Fill(&top, "BackgroundRoot")->gameObject();
    GameObject* characters = &uikit::Fill(&top, "CharacterRoot")->gameObject();
    popUps.backgroundRoot = backgrounds;
    popUps.characterRoot = characters;
    // Just the first two stories, the plane and the parachute, get a sky for each weather.
    // Drowning has the single sea background made after the loops, and the Rescue story gets no
    // holder here.
    for (size_t story = 0; story < 2; ++story)
        for (size_t weather = 0; weather < kWeathers.size(); ++weather) {
            const std::string name = std::string("BackgroundHolder") + kStories[story] + kWeathers[weather];
            GameObject* holder = Figure(backgrounds, name, {0, 0}, {1080, 640}, kSkies[weather], "");
            engine::RectTransform::Require(*holder).StretchToParent();
            // Clouds for the plane, a stream of air for the falling captain.
            GameObject* cloud = Figure(holder, "Cloud", {-320, 150}, {200, 200}, Color::White(), "");
            cloud->GetComponent<engine::Image>()->SetSprite("rescue_cloud");
            cloud->SetActive(true);
            if (story == 1) {
                auto* particles = holder->AddComponent<engine::ParticleSystem>();
                // Showing the holder does not start the stream of air; it has to be started by a
                // call.
                particles->playOnAwake = false;
            }
            popUps.backgroundHolders.emplace_back(holder);
        }
    GameObject* sea = Figure(backgrounds, "BackgroundHolderDowning", {0, 0}, {1080, 640}, kSkies[0], "");
    engine::RectTransform::Require(*sea).StretchToParent();
    Figure(sea, "Sea", {0, -200}, {1080, 240}, {0.15f, 0.4f, 0.8f, 1}, "")->SetActive(true);
    popUps.backgroundHolderDowning = sea;
    for (size_t story = 0; story < kStories.size(); ++story)
        for (size_t weather = 0; weather < kWeathers.size(); ++weather) {
            const std::string name = std::string("TopCharacter") + kStories[story] + kWeathers[weather];
            GameObject* figure = Figure(characters, name, {360, 40}, {200, 200}, Color::White(), "");
            // The picture depends on the story alone: its four weathers share one, from
            // rescue_top_0 for the plane to rescue_top_3 for Rescue.
            figure->GetComponent<engine::Image>()->SetSprite("rescue_top_" + std::to_string(story));
            popUps.topCharacters.emplace_back(figure);
        }
}

// The sounds are generated from a length, a pitch and a wave shape, so the game needs no audio
// files. Without a wave given the tone is a sine.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds, float hz,
                                        engine::Waveform wave = engine::Waveform::Sine) {
    return engine::AudioClip::Create(name, seconds, hz, wave);
}

}  // namespace

// Opens the file's own function to the board's builder. The list is read and not kept, so the
// caller can still move it away afterwards.
void RegisterRescuePictures(const std::vector<MiniConfig>& levels) {
    RegisterPictures(levels);
}

// The start window has to be built before the game-over window, because both append to the same
// lists in PopUps. Notification and Center are bare rects without a picture: the first starts
// hidden and has a group for fading, the second marks a place 600 above the screen's middle.
void BuildRescueWindows(GameObject& screen, Parking& parking, PopUps& popUps) {
    BuildStartWindow(screen, popUps);
    BuildGuide(screen, popUps);
    BuildGameOver(screen, parking, popUps);
    BuildWin(screen, parking, popUps);
    BuildRepair(screen, popUps);
    BuildLeave(screen, parking, popUps);
    GameObject* notification =
        &uikit::Rect(&screen, "Notification", uikit::kCenter, {0, 0}, {10, 10})->gameObject();
    notification->AddComponent<engine::CanvasGroup>();
    notification->SetActive(false);
    popUps.notification = notification;
    popUps.center = &uikit::Rect(&screen, "Center", uikit::kCenter, {0, 600}, {10, 10})->gameObject();
    BuildDevPanel(screen, popUps);
}

// Takes the levels by value and moves them into the Map, which owns them from then on. It also
// sets parking.map, which BuildRescueGame reads as soon as the screen is built. The result refers
// to the component on the page, so it is valid for as long as the page exists.
Map& BuildRescueMap(GameObject& screen, Parking& parking, PopUps& popUps, std::vector<MiniConfig> levels) {
    GameObject* page = &uikit::Fill(&screen, "Map")->gameObject();
    RescueLayer(*page);
    auto* map = page->AddComponent<Map>();
    map->popUps = &popUps;
    map->miniConfigs = std::move(levels);
    BuildMap(*page, *map);
    page->SetActive(false);
    popUps.map = page;
    parking.map = map;
    // Entry i is the name under which RegisterPictures added the picture of level i + 1. Both
    // loops run to kLevels, so the list matches the atlas.
    for (int i = 0; i < kLevels; ++i) popUps.adventureSprites.push_back(AdventureSprite(i));
    return *map;
}

// The result is the captain's parent and not the captain. BuildScreenFits gives it to
// SetCharacterScale, so the fit to the screen works on the parent and leaves the captain's own
// transform alone.
engine::RectTransform* BuildRescueTop(GameObject& screen, PopUps& popUps) {
    engine::Image* top =
        uikit::Box(&screen, "MaskTop", uikit::kTop, {0, 0}, {1080, 640}, {0.32f, 0.6f, 0.9f, 1});
    top->raycastTarget = false;
    top->gameObject().AddComponent<engine::RectMask2D>();
    popUps.maskTop = &top->gameObject();
    BuildScenery(top->gameObject(), popUps);
    // The captain's parent is placed from the screen's middle, home (0, 490), inside the top's mask:
    // its anchor sits half the top's height below the top's bottom edge.
    engine::RectTransform* parent =
        uikit::Rect(&top->gameObject(), "CaptainParent", uikit::kCenter, {0, 490}, {260, 260});
    // With a top 640 high, an anchor of -0.5 lies 320 below its bottom edge and so 960 below the
    // screen's top, the middle of a canvas 1920 high. From there 490 upwards puts the captain's
    // centre 170 above that bottom edge. The position is written again so that it counts from the
    // new anchors.
    parent->SetAnchors({0.5f, -0.5f}, {0.5f, -0.5f});
    parent->SetAnchoredPosition({0, 490});
    engine::Image* captain = uikit::Box(&parent->gameObject(), "Captain", uikit::kCenter, {0, 0}, {240, 240},
                                        Color::White(), "rescue_captain");
    captain->raycastTarget = false;
    // Exempts the captain from the top's RectMask2D, so he is not cut off where he reaches past
    // its edge.
    captain->maskable = false;
    captain->gameObject().AddComponent<engine::Canvas>();
    auto* skeleton = captain->gameObject().AddComponent<engine::SkeletonAnimation>();
    skeleton->size = {0, 0};
    skeleton->skeletonData.AddAnimation("idle", 1.5f);
    skeleton->skeletonData.AddAnimation("win", 1.2f);
    skeleton->skeletonData.AddAnimation("crash", 1);
    auto* animator = captain->gameObject().AddComponent<engine::Animator>();
    animator->AddState("Idle", 1.5f, true);
    animator->AddState("Crash", 1, true);
    auto* character = captain->gameObject().AddComponent<SpineCharacter>();
    // These three names have to match the animations added to the skeleton above, letter for
    // letter. The Animator's states Idle and Crash are a set of their own with capital letters.
    character->idle = "idle";
    character->win = "win";
    character->crash = "crash";
    engine::Image* fix = uikit::Box(&captain->gameObject(), "FixFx", uikit::kCenter, {0, 140}, {200, 60},
                                    {1, 0.9f, 0.3f, 1}, "star");
    fix->raycastTarget = false;
    fix->gameObject().SetActive(false);
    character->fixFx = &fix->gameObject();
    Line(&captain->gameObject(), "Animation", {0, -100}, {240, 40}, "", 26);
    return parent;
}

// Music, effects, alert and plane each get a source of their own, so one can play or stop without
// cutting off another. playOnAwake is off on all four; otherwise they would start by themselves as
// soon as the game's root is switched on.
void BuildRescueSound(GameObject& object) {
    auto* music = object.AddComponent<engine::AudioSource>();
    music->clip = Tone("rescue_music", 4, 262, engine::Waveform::Triangle);
    music->loop = true;
    music->volume = 0.3f;
    music->playOnAwake = false;
    auto source = [&object] {
        auto* s = object.AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        return s;
    };
    auto* player = object.AddComponent<SoundPlayer>();
    player->musicAudioSource = music;
    player->sfxAudioSource = source();
    player->alertAudioSource = source();
    player->planeAudioSource = source();
    player->mergeClip = Tone("rescue_merge", 0.2f, 660);
    player->boxClip = Tone("rescue_box", 0.15f, 520);
    player->boxExplodeClip = Tone("rescue_explode", 0.4f, 90, engine::Waveform::Square);
    player->useToolClip = Tone("rescue_use_tool", 0.3f, 880);
    player->gameOverClip = Tone("rescue_game_over", 0.8f, 180, engine::Waveform::Triangle);
    player->winClip = Tone("rescue_win", 0.8f, 990);
    // From here on a clip is paired with its own volume, so the shrill alert at 0.5 and the engine
    // at 0.3 can be balanced without touching their sources.
    player->alertVolumeClip = {Tone("rescue_alert", 0.5f, 1200, engine::Waveform::Square), 0.5f};
    player->planeVolumeClip = {Tone("rescue_engine", 1, 110, engine::Waveform::Sawtooth), 0.3f};
    player->waterSplashVolumeClip = {Tone("rescue_water", 1, 300), 0.4f};
    player->parachuteOpenVolumeClip = {Tone("rescue_parachute_open", 0.4f, 400), 0.8f};
    player->planeEmergencyRandomClips = {{Tone("rescue_captain_help", 0.5f, 700), 0.6f, {4, 9}, 0},
                                         {Tone("rescue_radio", 0.4f, 1500), 0.4f, {6, 12}, 3}};
    player->parachuteRandomClips = {
        {Tone("rescue_wind", 0.8f, 200, engine::Waveform::Triangle), 0.5f, {3, 7}, 0}};
}

// The layer itself stays switched on and carries the Tutorial component, while the visible parts
// sit under Parent, which starts hidden. All pictures and texts let taps through except
// ClickButton, so a tap during the tutorial is taken by that button and not by a speech box.
void BuildRescueTutorial(GameObject& screen) {
    GameObject* layer = &uikit::Fill(&screen, "Tutorial")->gameObject();
    RescueLayer(*layer, kRescueGuideOrder);
    GameObject* parent = &uikit::Fill(layer, "Parent")->gameObject();
    // The start tip: a strip over the top of the board and its speech box.
    engine::Image* top = uikit::Box(parent, "ShowTop", uikit::kTop, {0, -60}, {1000, 200}, {0, 0, 0, 0.55f});
    top->raycastTarget = false;
    Line(&top->gameObject(), "Text", {0, 0}, {960, 180}, "Rescue the captain!", 64);
    engine::Image* talk = uikit::Box(parent, "TalkBox", uikit::kCenter, {0, -200}, {900, 320}, uikit::kPanel);
    talk->raycastTarget = false;
    Line(&talk->gameObject(), "Text", {0, 40}, {860, 200},
         "Merge planes to fill the score bar before the clock runs out!", 46);
    Line(&talk->gameObject(), "TapHint", {0, -110}, {860, 50}, "Tap anywhere to start", 34);
    engine::Image* circle =
        uikit::Box(parent, "ShowCircle", uikit::kCenter, {0, 0}, {100, 100}, {1, 0.9f, 0.3f, 0.35f});
    circle->raycastTarget = false;
    engine::Image* circle2 =
        uikit::Box(parent, "ShowCircle2", uikit::kCenter, {0, 0}, {100, 100}, {1, 0.9f, 0.3f, 0.35f});
    circle2->raycastTarget = false;
    engine::Image* cloud =
        uikit::Box(parent, "TalkCloud", uikit::kCenter, {0, 0}, {960, 200}, {1, 1, 1, 0.95f});
    cloud->raycastTarget = false;
    engine::Image* speaker = uikit::Box(&cloud->gameObject(), "TalkImage", uikit::kCenter, {-380, 0},
                                        {160, 160}, Color::White(), "rescue_captain");
    speaker->raycastTarget = false;
    engine::Text* said = uikit::Label(&cloud->gameObject(), "TalkText", uikit::kCenter, {80, 0}, {740, 180},
                                      "", 40, engine::TextAnchor::MiddleCenter, {0.1f, 0.12f, 0.2f, 1});
    said->raycastTarget = false;
    // Invisible: its scale, 100 for a tap anywhere, is what it covers.
    engine::Image* hit = uikit::Box(parent, "ClickButton", uikit::kCenter, {0, 0}, {100, 100}, {1, 1, 1, 0});
    // The button has no look of its own: the transparent image on the same object is still a
    // raycast target and gives it its area. At scale 100 the square of 100 by 100 grows to 10000
    // by 10000, beyond the edges of the screen.
    auto* button = hit->gameObject().AddComponent<engine::Button>();
    parent->SetActive(false);

    auto* tutorial = layer->AddComponent<Tutorial>();
    tutorial->parent = parent;
    tutorial->showTop = &top->gameObject();
    tutorial->talkBox = &talk->gameObject();
    tutorial->showCircle = &circle->rectTransform();
    tutorial->showCircle2 = &circle2->rectTransform();
    tutorial->talkCloud = &cloud->rectTransform();
    tutorial->talkImage = speaker;
    tutorial->talkText = said;
    tutorial->clickButton = button;
}

// Gives the object a nested canvas, so its place in front of or behind others is set by this
// number and not by its position in the tree. Without overrideSorting the number would have no
// effect and the parent canvas's order would apply. Call it once per object, since each call adds
// another Canvas.
void RescueLayer(GameObject& object, int order) {
    auto* layer = object.AddComponent<engine::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = order;
}
