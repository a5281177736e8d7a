/*
 * Puts tutorial steps on the screen: speech panels, a hint strip, a pointing hand, a dark panel
 * that zooms onto the target, and a catcher button laid over the control to be tapped.
 * SetUiHandler turns a step into an element, PointAt lays hand, dark panel and catcher on it, and
 * a tap on the catcher runs the step's action and then ButtonHandler, which clears the picture and
 * moves the tutorial on. Hand positions pass through the shared temp_1 and temp_2, so they must be
 * set before the catcher is laid. LateUpdate keeps the whole picture on a control that moves.
 */
#include "ui/TourElementHandler.h"

#include <algorithm>
#include <limits>

#include "engine/ui/FitInParent.h"
#include "ui/TourElementHandlerParts.h"

using namespace tour_parts;

namespace {
engine::StaticReset reset([] { TourElementHandler::ins = nullptr; });
}  // namespace

void TourElementHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TourElementHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Gives the index of the step's control in TutorialElementPosition, or -1 for a step that has none
// here. The mapping is not one to one: steps 34 and 41 share element 9, and step 4 gives 1 in an
// event race but 0 otherwise.
int TourElementHandler::ElementForStep(int id) {
    const bool eventRace = TutorialManager::IsEventRace();
    switch (id) {
        case 3:
            return 0;
        case 4:
            return eventRace ? 1 : 0;
        case 15:
            return 1;
        case 16:
            return 2;
        case 17:
            return 3;
        case 22:
            return 4;
        case 24:
            return 18;
        case 25:
            return 5;
        case 27:
            return 19;
        case 31:
            return 6;
        case 32:
            return 7;
        case 33:
            return 8;
        case 34:
            return 9;
        case 35:
            return 10;
        case 36:
            return 11;
        case 37:
            return 12;
        case 41:
            return 9;
        case 42:
            return 17;
        default:
            return -1;
    }
}

// Builds what a tap on the catcher does for this step. The result is empty when the step has no
// case of its own and the element carries no button; SetUiHandler tests for that before adding it
// as a listener.
std::function<void()> TourElementHandler::StepAction(int id, engine::Button* control) {
    switch (id) {
        // The purchases go to the first and the third free slot, past the tutorial's purchase lock.
        case 3:
            return [] {
                if (currentCarButtonController::ins) currentCarButtonController::ins->BuyCar(0);
            };
        case 4:
            if (TutorialManager::IsEventRace())
                return [] {
                    // SetUiHandler already raised lockObject when it laid this step. The tap holds
                    // it up while the page opens and lowers it afterwards, so the lowering has to
                    // stay last.
                    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
                    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenFirstCrossPage();
                    if (TutorialManager::ins) TutorialManager::ins->lockObject = false;
                };
            return [] {
                if (currentCarButtonController::ins) currentCarButtonController::ins->BuyCar(2);
            };
        case 32:
            return [] {
                if (GoldHudManager::ins) GoldHudManager::ins->Exchange();
            };

        case kSpeedPageCloseStep:
            // The button is held as a Ref and tested at tap time, because the tap comes long after
            // this call and the control may be gone by then. The ads flag is set after the click's
            // own handlers have run, and also when the button is gone.
            return [ref = engine::Ref<engine::Button>(control)] {
                if (ref) ref->onClick.Invoke();
                if (AppLovinAds::ins) AppLovinAds::ins->isFromTutorial = true;
            };
        default:
            // Any other control does what its own click does.
            if (!control) return {};
            return [ref = engine::Ref<engine::Button>(control)] {
                if (ref) ref->onClick.Invoke();
            };
    }
}

// Extends ElementForStep to steps it answers with -1, tying each to the control of the feature it
// belongs to: step 23 gives 18, the same element as step 24. A step not listed here falls through
// to ElementForStep.
int TourElementHandler::FeatureElement(int id) {
    switch (id) {
        case 19:
            return 13;
        // The UFO tour: its page's free claim stands for the UFO bonus.
        case 20:
        case 21:
            return 4;
        case 23:
            return 18;
        case 26:
            return 5;
        case 28:
            return 19;
        case 29:
            return 15;
        case 30:
            return 6;
        case 39:
            return 14;
        case 40:
            return 17;
        default:
            return ElementForStep(id);
    }
}

// Tells whether the step's feature can be used: its element must resolve to a rect and must not be
// listed in shellElements. A step with no element counts as built, while a missing
// TutorialElementPosition counts as not built.
bool TourElementHandler::StepFeatureBuilt(int id) {
    const int element = FeatureElement(id);
    if (element < 0) return true;
    TutorialElementPosition* elements = TutorialElementPosition::ins;
    // This element's components are fetched before its rect is asked for, the same order
    // SetUiHandler keeps for kEarningItemStep.
    if (elements && element == TutorialElementPosition::kOtherShopItemElement)
        elements->OtherShopItemGetComponents();
    if (!elements || !elements->ElementRect(element)) return false;
    const std::vector<int>& shells = elements->shellElements;
    return std::find(shells.begin(), shells.end(), element) == shells.end();
}

// Goes by the hand's own flag, so a hand under a hidden parent still counts as pointing.
bool TourElementHandler::IsPointing() const {
    return handObject && handObject->gameObject().activeSelf();
}

// ---------------------------------------------------------------- speech panel

void TourElementHandler::ShowPanel(bool figure) {
    // Opening a speech panel takes the hint strip down first.
    HideHint();
    if (driverPack) driverPack->SetActive(true);
    // One of the two panels shows: the plain one or the figure's.
    if (animator) animator->gameObject().SetActive(!figure);
    if (justinAnimator) justinAnimator->gameObject().SetActive(figure);
}

// Shows a line in the plain panel; justinFigure is -1 because no figure speaks. The animator is
// enabled again here since SetJustinInfo switches it off, and the panel is made active before its
// slide is played.
void TourElementHandler::SetDriverInfo(const std::string& dec, int id) {
    tutorialId = id;
    justinStepId = id;
    justinFigure = -1;
    ShowPanel(false);
    if (animator) animator->SetEnabled(true);
    justinApears = false;
    if (infoText) infoText->text = dec;
    if (animator) animator->Play("Slide", 0, 0);
}

// Shows a line in the figure's panel and sets off whatever the step does beside the talk.
// justinApears records which panel is up, and ClickEventerWindow reads it to choose the animator
// to dismiss.
void TourElementHandler::SetJustinInfo(const std::string& dec, int id, int characterPosition) {
    tutorialId = id;
    justinStepId = id;
    justinFigure = characterPosition;
    justinApears = true;
    if (animator) animator->SetEnabled(false);
    ShowPanel(true);
    // False for -1 or an index past the end: with three figures only 0, 1 and 2 pass. The panel,
    // text and speaker name are still set then, but no figure is switched and no skeleton is
    // played.
    const bool figure = characterPosition >= 0 && characterPosition < static_cast<int>(justinFigures.size());
    // In an event race the figures' visibility is left as it stands; otherwise exactly the chosen
    // one is switched on.
    if (figure && !TutorialManager::IsEventRace())
        for (int i = 0; i < static_cast<int>(justinFigures.size()); ++i)
            if (justinFigures[static_cast<size_t>(i)])
                justinFigures[static_cast<size_t>(i)]->SetActive(i == characterPosition);
    if (justinText) justinText->text = dec;
    if (speakerText) speakerText->text = FigureName(characterPosition);
    if (justinAnimator) {
        // A tap left on the last panel is not one on this.
        justinAnimator->ResetTrigger("JustinTalk");
        // The talking step starts straight in the talk clip, while other steps slide in and play
        // the chosen figure's skeleton once from its start.
        if (id == kTalkingStep) {
            justinAnimator->Play("JustinTalk", 0, 0);
        } else {
            justinAnimator->Play("JustinSlide", 0, 0);
            const engine::Ref<engine::GameObject>& shown =
                figure ? justinFigures[static_cast<size_t>(characterPosition)]
                       : engine::Ref<engine::GameObject>{};
            if (auto* skeleton =
                    shown ? shown->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr)
                skeleton->state().SetAnimation(0, "animation", false);
        }
    }
    LogManager::Log("Tutorial ID is : " + std::to_string(id));
    // These effects stand outside the animator block, so they happen even in a scene without the
    // figure's animator. For the first UFO step the windows are closed before the helicopter is
    // started.
    if (id == kFirstUfoStep) {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
        if (UfoManager::ins) UfoManager::ins->StartGenerateHelicopter();
    }
    if (id == kLeaderboardTextStep) StartCoroutine(LeaderBoardSelfToturial());
    if (id == kShowElementAfterText && TutorialElementPosition::ins)
        TutorialElementPosition::ins->ShowElement(kExchangeElement);
}

// Shows the unlocked-item popup for this id. The id is stored even without a hub, though nothing
// opens then. The item is filled in last, on the window the hub has just opened.
void TourElementHandler::SetUnlockedItemHandler(int id) {
    tutorialId = id;
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!hub) return;
    hub->OpenUnlockTourItemPage();
    // Every other window goes; the popup stays.
    hub->CloseAllWindows();
    if (auto* popup = hub->unlockTourItemWindow
                          ? hub->unlockTourItemWindow->GetComponent<UnlockedIemGuiController>()
                          : nullptr)
        popup->SetGuiItem(id);
}

// Handles a tap on the speech panel. It plays the leaving clip of whichever panel is up, and calls
// CloseEvent directly where that panel has no animator to play one. On kWelcomeStep the tap only
// sets the talk trigger, so the panel goes on talking instead of leaving.
void TourElementHandler::ClickEventerWindow() {
    if (!justinApears) {
        if (animator)
            animator->Play("SlideLeft", 0, 0);
        else
            CloseEvent();
    } else if (!justinAnimator) {
        CloseEvent();
    } else if (tutorialId == kWelcomeStep) {
        justinAnimator->SetTrigger("JustinTalk");
    } else {
        justinAnimator->Play("JustinOut", 0, 0);
    }
}

// Leaves the closing to the panel's DriverPackController when there is one, and merely hides the
// panel otherwise. The early return keeps the two ways from both being applied.
void TourElementHandler::CloseEvent() {
    if (driverPack)
        if (auto* panel = driverPack->GetComponent<DriverPackController>()) {
            panel->CloseEvent();
            return;
        }
    if (driverPack) driverPack->SetActive(false);
}

// ---------------------------------------------------------------- hint strip

void TourElementHandler::ShowHint(int id) {
    // The id is stored before CurrentStepText is asked, because that call is given no step of its
    // own.
    tutorialId = id;
    if (stepHintText) stepHintText->text = CurrentStepText();
    if (stepHint) stepHint->SetActive(true);
}

// Shows another step's text without changing tutorialId. If the repository or the step is missing
// the strip still shows, with empty text.
void TourElementHandler::ShowHintText(int stepId) {
    const std::optional<TutorialStep> step =
        TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(stepId) : std::nullopt;
    if (stepHintText) stepHintText->text = step ? step->description : "";
    if (stepHint) stepHint->SetActive(true);
}

void TourElementHandler::HideHint() {
    if (stepHint) stepHint->SetActive(false);
}

// Puts the strip and the skip control in the half of the screen away from the target. On a screen
// 1000 high, a target at 700 counts as high and sends both to their low places; one at exactly 500
// counts as low. The width is restored first because KeepHelpOffPage may have narrowed the strip.
void TourElementHandler::KeepHelpAwayFrom(float screenY) {
    const bool targetHigh = screenY > static_cast<float>(engine::Screen::height) * 0.5f;
    RestoreHintWidth();
    if (stepHint) Place(*stepHint, targetHigh ? kHintLow : kHintHigh);
    if (TutorialManager::ins && TutorialManager::ins->skipButton)
        Place(*TutorialManager::ins->skipButton, targetHigh ? kSkipLow : kSkipHigh);
}

// Finds what is drawn of the page that holds the control. It climbs until the box's grandparent is
// one of pageLayers, so the box is the content one level inside the page, and then joins the
// screen rects of its visible images and non-empty texts. Empty when the control is on no page
// layer or nothing in the box is drawn.
std::optional<engine::Rect> TourElementHandler::PageAround(const engine::RectTransform& control) const {
    const engine::Transform* box = &control.transform();
    for (; box && box->parent() && box->parent()->parent(); box = box->parent()) {
        const engine::GameObject* layer = &box->parent()->parent()->gameObject();
        if (std::any_of(pageLayers.begin(), pageLayers.end(),
                        [layer](const engine::Ref<engine::GameObject>& l) { return l.get() == layer; }))
            break;
    }
    // The climb ends either at a page layer or by running out of ancestors; only in the first case
    // does the box still have a grandparent.
    if (!box || !box->parent() || !box->parent()->parent()) return std::nullopt;
    std::optional<engine::Rect> drawn;
    const auto add = [&drawn](const engine::RectTransform& rect) {
        const engine::Rect r = rect.screenRect();
        if (!drawn) {
            drawn = r;
            return;
        }
        // Grows the rect to cover both. From {100, 200, 300, 100} and {50, 250, 100, 200} the left
        // and bottom become 50 and 200, the far edges 400 and 450, and the result is {50, 200,
        // 350, 250}.
        const float x = std::min(drawn->x, r.x), y = std::min(drawn->y, r.y);
        drawn =
            engine::Rect{x, y, std::max(drawn->xMax(), r.xMax()) - x, std::max(drawn->yMax(), r.yMax()) - y};
    };
    for (const engine::Image* image : box->gameObject().GetComponentsInChildren<engine::Image>())
        if (image->enabled() && image->color.a > 0) add(image->rectTransform());
    for (const engine::Text* text : box->gameObject().GetComponentsInChildren<engine::Text>())
        if (text->enabled() && !text->plainText().empty()) add(text->rectTransform());
    return drawn;
}

// Tries to fit the strip and the skip control into the free band under the page, and tells whether
// it did. It returns false before moving anything, so in PointAt the placement from
// KeepHelpAwayFrom stays, and LateUpdate calls that method itself.
bool TourElementHandler::KeepHelpOffPage(const engine::Rect& page) {
    constexpr float kGap = 20;
    constexpr float kSide = 30;
    TutorialManager* tutorial = TutorialManager::ins;
    if (!stepHint || !tutorial || !tutorial->skipButton) return false;
    const engine::RectTransform& layer = engine::RectTransform::Require(gameObject());
    const engine::Rect screen = layer.screenRect();
    // The height divides below, where the band is turned from screen units into the layer's own.
    // With a screen rect 1920 high, a layer 960 high and a page starting 400 above the bottom, the
    // band is 400 * 960 / 1920 = 200.
    if (screen.height <= 0) return false;
    // Only the band below: above a page stands the top bar, whose balances a step may be about.
    const float band = (page.y - screen.y) * layer.size().y / screen.height;
    engine::RectTransform& strip = engine::RectTransform::Require(*stepHint);
    const float hint = strip.sizeDelta().y;
    const engine::Vector2 skip = engine::RectTransform::Require(*tutorial->skipButton).sizeDelta();
    // Room is needed for both heights and three gaps. With a strip of 100 and a skip control of 60
    // that is 220; in a band of 240 the strip reaches from 220 down to 120 and the control from
    // 100 down to 40.
    if (band >= hint + skip.y + 3 * kGap) {
        // Stacked: the strip under the page, the skip control under it.
        RestoreHintWidth();
        Place(*stepHint, {{0.5f, 0}, {0.5f, 1}, {0, band - kGap}});
        Place(*tutorial->skipButton, {{1, 0}, {1, 1}, {-kSide, band - 2 * kGap - hint}});
        return true;
    }
    // Side by side only the taller of the two counts, with a gap above and below: for heights 100
    // and 60 the band must be at least 140.
    if (band < std::max(hint, skip.y) + 2 * kGap) return false;
    // Side by side: a narrower strip on the left, the skip control on its right.
    RestoreHintWidth();
    // Three side margins are taken off: one at each screen edge and one between the two. On a
    // layer 1080 wide with a skip control of 200 the strip gets 790, running from 30 to 820, and
    // the control stands from 850 to 1050.
    strip.SetSizeDelta({layer.size().x - skip.x - 3 * kSide, hint});
    Place(*stepHint, {{0, 0}, {0, 1}, {kSide, band - kGap}});
    Place(*tutorial->skipButton, {{1, 0}, {1, 0.5f}, {-kSide, band - kGap - hint / 2}});
    return true;
}

// The first call records the strip's built width and later calls put it back; zero or less means
// not yet recorded. It must run before the strip is first narrowed, or the narrow width would be
// taken for the built one.
void TourElementHandler::RestoreHintWidth() {
    if (!stepHint) return;
    engine::RectTransform& strip = engine::RectTransform::Require(*stepHint);
    if (builtHintWidth_ <= 0) builtHintWidth_ = strip.sizeDelta().x;
    strip.SetSizeDelta({builtHintWidth_, strip.sizeDelta().y});
}

// ---------------------------------------------------------------- presentation primitives

void TourElementHandler::ApplyHandLook(const HandLook& look) {
    // handPicture is used untested here and in ChooseHandLook, so a caller must check it first, as
    // SetHandState does.
    if (auto* image = handPicture->gameObject().GetComponent<engine::Image>()) image->SetSprite(look.sprite);
    // With the pivot on the fingertip, a position given to the picture is where the finger points,
    // not where the picture's middle lies.
    handPicture->SetPivot(look.fingertip);
    if (pointerTap) {
        // Moves the tap mark to the fingertip, measured across from the picture's middle and up
        // from its bottom. A fingertip of {0.2, 0.9} on a 100 by 200 picture gives {-30, 180}.
        const engine::Vector2 size = handPicture->sizeDelta();
        engine::RectTransform::Require(*pointerTap)
            .SetAnchoredPosition({(look.fingertip.x - 0.5f) * size.x, look.fingertip.y * size.y});
    }
    // Compared by address, so the member itself must be passed in; a copy of handFromRight would
    // be taken for the other look.
    handFromRightShown_ = &look == &handFromRight;
}

// Tries the downward hand at both ends of its path and switches to the other look if its left edge
// leaves the screen at either. Edges at 40 and -15 give -15, so the hand comes from the right.
// Both ends are tried because one look serves the whole drag. The picture is left at a trial
// position, which SetHandState then overwrites.
void TourElementHandler::ChooseHandLook(engine::Vector3 from, engine::Vector3 to) {
    if (handDown.sprite.empty() || handFromRight.sprite.empty()) return;
    ApplyHandLook(handDown);
    float left = std::numeric_limits<float>::max();
    for (const engine::Vector3& at : {to, from}) {
        handPicture->SetAnchoredPosition({at.x, at.y});
        left = std::min(left, handPicture->screenRect().x);
    }
    if (left < 0) ApplyHandLook(handFromRight);
}

// Places the hand and starts its motion. The hand object stands at center, and the picture inside
// it travels from one point to the other in an endless loop, or rests when the two are equal. Mode
// 0 hides the tap mark; another mode shows it pulsing.
void TourElementHandler::SetHandState(int mode, engine::Vector3 center, engine::Vector3 from,
                                      engine::Vector3 to, bool globalPosition) {
    // Forgets the last control, or LateUpdate would pull the new hand back to it. PointAt
    // therefore sets its control only after this call.
    pointedControl_ = {};
    if (!handObject) return;
    handObject->gameObject().SetActive(true);
    if (globalPosition)
        handObject->SetPosition(center);
    else
        handObject->SetAnchoredPosition({center.x, center.y});
    // Both tweens loop without end, so old ones left running would go on moving the picture and
    // scaling the mark against the new ones.
    if (handTween) handTween->Kill();
    if (tapTween) tapTween->Kill();
    if (handPicture) {
        ChooseHandLook(from, to);
        handPicture->SetAnchoredPosition({from.x, from.y});
        if (from.x != to.x || from.y != to.y) {
            // The tween outlives this call, so it holds a Ref and tests it at each update instead
            // of relying on the member.
            const engine::Ref<engine::RectTransform> picture = handPicture;
            handTween = engine::Tweens::Value<engine::Vector3>(
                from, to, kHandMoveSeconds, [picture](engine::Vector3 at) {
                    if (picture) picture->SetAnchoredPosition({at.x, at.y});
                });
            handTween->SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetTarget(picture.get());
        }
    }
    if (pointerTap) {
        pointerTap->SetActive(mode != 0);
        if (mode != 0) {
            // The killed pulse may have stopped anywhere between 1 and 1.5, so the scale is reset
            // before a new one starts.
            pointerTap->transform().SetLocalScale({1, 1, 1});
            tapTween = engine::Tweens::Scale(pointerTap->transform(), 1.5f, 0.5);
            tapTween->SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    KeepHelpAwayFrom(handPicture ? handPicture->position().y : handObject->position().y);
}

void TourElementHandler::SetDarkPanel(engine::Vector3 zoom, engine::Vector3 position, bool globalPosition) {
    if (!darkPanel) return;
    // Hidden while it is moved and rescaled, then shown again once the new zoom is in place.
    darkPanel->gameObject().SetActive(false);
    const engine::Vector2 size = engine::RectTransform::Require(gameObject()).size();
    // With both anchors on one point, the size delta set below is the panel's full size, here that
    // of this handler's own rect.
    darkPanel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    darkPanel->SetPivot({0.5f, 0.5f});
    if (globalPosition)
        darkPanel->SetPosition({position.x, position.y, 0});
    else
        darkPanel->SetLocalPosition({position.x, position.y, 0});
    darkPanel->SetSizeDelta(size);
    if (darkTween) darkTween->Kill();
    // Each zoom starts from the rest scale, so a panel caught midway by a new step does not start
    // from its old size. The end scale is twice the zoom: a zoom of 1 ends at 2, and 1.5 ends at
    // 3.
    darkPanel->transform().SetLocalScale({kDarkRestScale, kDarkRestScale, kDarkRestScale});
    darkTween = engine::Tweens::Scale(darkPanel->transform(), zoom * 2.f, kDarkZoomSeconds);
    darkTween->SetEase(engine::Ease::OutQuad);
    darkPanel->gameObject().SetActive(true);
}

// Uses the hand object as the converter: moves it to the screen point and reads back its anchored
// position. The hand really is moved, so a caller must place it afterwards, as SetHandState and
// LateUpdate do. Without a hand the answer is zero.
engine::Vector3 TourElementHandler::AnchoredAtScreen(engine::Vector3 screen) {
    if (!handObject) return {};
    handObject->SetPosition({screen.x, screen.y, 0});
    return Flat(handObject->anchoredPosition());
}

engine::Vector3 TourElementHandler::AnchoredAtWorld(engine::Vector3 world) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? AnchoredAtScreen(camera->WorldToScreenPoint(world)) : engine::Vector3{};
}

engine::Vector3 TourElementHandler::ScreenAtVehicleOn(int slotIndex) {
    const engine::Camera* camera = engine::Camera::main();
    if (!ParkingLotManager::ins || !camera) return {};
    // A vehicle stands on its slot by the session's offsets: the hand points at the vehicle.
    const GameManager* game = GameManager::ins;
    // Without a GameManager the offsets are zero and the hand points at the bare slot.
    const engine::Vector3 standing{game ? game->xOffset : 0, game ? game->yOffset : 0, 0};
    return camera->WorldToScreenPoint(ParkingLotManager::ins->GetSingleParkLotPosition(slotIndex) + standing);
}

engine::Vector3 TourElementHandler::ScreenAtRaceStart() {
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    const engine::Camera* camera = engine::Camera::main();
    if (!points || !points->raceStartPoint || !camera) return {};
    return camera->WorldToScreenPoint(points->raceStartPoint->transform().position());
}

// Turns an offset from the lot's middle into an anchored position, taking the middle as halfway
// between slots 1 and 4. With those at (100, 200) and (300, 600), an offset of (0, -50) gives
// (200, 350). With no lot manager the offset comes back unchanged.
engine::Vector3 TourElementHandler::AroundLot(engine::Vector3 offset) {
    if (!ParkingLotManager::ins) return offset;
    const engine::Vector3 first = AnchoredAtScreen(ScreenAtVehicleOn(1));
    const engine::Vector3 last = AnchoredAtScreen(ScreenAtVehicleOn(4));
    return {offset.x + (first.x + last.x) / 2, offset.y + (first.y + last.y) / 2, 0};
}

engine::Vector3 TourElementHandler::AnchoredAtRaceStart() {
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    if (!points || !points->raceStartPoint) return {};
    return AnchoredAtWorld(points->raceStartPoint->transform().position());
}

// Keeps the two ends in screen units for DumpState before turning them into the anchored ones the
// hand needs.
void TourElementHandler::DragHandOnScreen(engine::Vector3 from, engine::Vector3 to, float zoom,
                                          engine::Vector3 centre) {
    dragFromScreen = from;
    dragToScreen = to;
    DragHand(AnchoredAtScreen(from), AnchoredAtScreen(to), zoom, centre);
}

void TourElementHandler::DragHand(engine::Vector3 from, engine::Vector3 to, float zoom,
                                  engine::Vector3 centre) {
    temp_1 = from;
    temp_2 = to;
    SetDarkPanel({zoom, zoom, zoom}, centre, false);
    // A drag keeps the hand object at its origin and moves the picture between the two points.
    // TapHand does the reverse: the object stands at the point and the picture rests at zero.
    SetHandState(0, {}, temp_1, temp_2, false);
}

void TourElementHandler::TapHand(engine::Vector3 at, float zoom, engine::Vector3 centre) {
    temp_1 = at;
    SetDarkPanel({zoom, zoom, zoom}, centre, false);
    SetHandState(1, temp_1, {}, {}, false);
}

engine::RectTransform* TourElementHandler::Element(int index) const {
    const TutorialElementPosition* elements = TutorialElementPosition::ins;
    return elements ? elements->ElementRect(index) : nullptr;
}

// ---------------------------------------------------------------- HUD pointers

void TourElementHandler::LayCatcher(engine::RectTransform& sizeFrom, float factor) {
    // The catcher goes to temp_1 and takes its size from the given control times the factor, so
    // PointAt has to set temp_1 first. The centred pivot lets the extra size spread evenly on all
    // sides.
    if (!buttonHandler) return;
    engine::RectTransform& catcher = engine::RectTransform::Require(buttonHandler->gameObject());
    catcher.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    catcher.SetPivot({0.5f, 0.5f});
    catcher.SetAnchoredPosition({temp_1.x, temp_1.y});
    catcher.SetSizeDelta(sizeFrom.size() * factor);
}

void TourElementHandler::PointAt(engine::RectTransform& target, engine::RectTransform& sizeFrom) {
    // A panel that shrinks into its frame does so late in the frame: fit it now, so the hand
    // stands where the control is drawn.
    for (engine::Transform* t = &target.transform(); t; t = t->parent())
        if (auto* fit = t->gameObject().GetComponent<engine::FitInParent>(); fit && fit->isActiveAndEnabled())
            fit->Fit();
    // The control's centre, whatever its pivot.
    const engine::Vector3 centre = ScreenCentre(target);
    temp_1 = AnchoredAtScreen({centre.x, centre.y, 0});
    // Looks the target up by address to get the zoom stored with it. A control that is not in the
    // list gets a zoom of 1.
    const STRUCT_tourElementPos* entry = nullptr;
    if (const TutorialElementPosition* elements = TutorialElementPosition::ins)
        for (const STRUCT_tourElementPos& element : elements->elementPosition)
            if (element.pos.get() == &target) entry = &element;
    SetDarkPanel(entry ? entry->scale : engine::Vector3{1, 1, 1}, temp_1, false);
    SetHandState(1, temp_1, {}, {}, false);
    LayCatcher(sizeFrom, kCatcherFactor);
    // Set only now because SetHandState clears it. From here on LateUpdate compares the control's
    // centre with pointedCentre_ and follows it.
    pointedControl_ = engine::Ref<engine::RectTransform>(&target);
    pointedCentre_ = centre;
    // On a page, the help stays off everything the page shows, the next step's control included.
    if (const std::optional<engine::Rect> page = PageAround(target)) KeepHelpOffPage(*page);
}

// Runs after the frame's updates and keeps the hand, dark panel and catcher on the pointed control
// while its page opens or scrolls. It does nothing once the hand is off or the control is gone or
// hidden.
void TourElementHandler::LateUpdate() {
    engine::RectTransform* control = pointedControl_.get();
    if (!control || !IsPointing() || !control->gameObject().activeInHierarchy()) return;
    // A page still opening grows: the help follows its edge, or takes its half of the screen
    // once the page leaves no room below.
    if (const std::optional<engine::Rect> page = PageAround(*control); page && !KeepHelpOffPage(*page))
        KeepHelpAwayFrom(handPicture ? handPicture->position().y : handObject->position().y);
    const engine::Vector3 centre = ScreenCentre(*control);
    // The help has been placed by now even if the control's centre stayed put, since a page can
    // grow around it. Only the moves below are skipped.
    if (centre.x == pointedCentre_.x && centre.y == pointedCentre_.y) return;
    pointedCentre_ = centre;
    temp_1 = AnchoredAtScreen({centre.x, centre.y, 0});
    // AnchoredAtScreen has already moved the hand object; the catcher has to follow too, or a tap
    // on the drawn control would miss it.
    if (handObject) handObject->SetAnchoredPosition({temp_1.x, temp_1.y});
    if (darkPanel) darkPanel->SetLocalPosition({temp_1.x, temp_1.y, 0});
    if (buttonHandler)
        engine::RectTransform::Require(buttonHandler->gameObject()).SetAnchoredPosition({temp_1.x, temp_1.y});
}

// Lays out a step that waits for a tap on a control. It picks a row for the step, closes windows
// if the row says so, finds the target, shows the hint, points at it and arms the catcher. If the
// control or the catcher is missing it returns before showing a hint or moving the hand.
void TourElementHandler::SetUiHandler(int id) {
    tutorialId = id;
    struct Row {
        bool closeFirst;
        int hand;
        int catcher;
    };
    const bool eventRace = TutorialManager::IsEventRace();
    // The indexes name the element to point at and the one the catcher takes its size from; -1
    // means none.
    Row row{false, -1, -1};
    switch (id) {
        case 3:
            row = {true, 0, 1};
            break;
        case 4:
            row = eventRace ? Row{false, 1, 1} : Row{true, 0, 1};
            break;
        case 15:
            row = {true, 1, 1};
            break;
        case 16:
            row = {false, 2, 2};
            break;
        case 17:
            row = {false, 3, 3};
            break;
        case kUfoClaimStep:
            // This step and step 24 are laid by methods of their own, so they leave before the
            // common path below.
            PointAtUfoFreeClaim();
            return;
        case 24:
            StartCoroutine(HandleDailyTutorial());
            return;
        case kRankStep:
            row = {true, 5, 5};
            // Recorded when the step is laid, without waiting for the tap.
            UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 1);
            break;
        case 27:
            row = {true, 19, 19};
            break;
        case 31:
            row = {true, 6, 6};
            break;
        case kEarningItemStep:
            // The components are fetched before Element looks this index up below.
            if (TutorialElementPosition::ins) TutorialElementPosition::ins->OtherShopItemGetComponents();
            row = {false, TutorialElementPosition::kOtherShopItemElement,
                   TutorialElementPosition::kOtherShopItemElement};
            break;
        case 34:
        case 41:
            // Both steps point at element 9, but only 34 closes the windows first; 41 leaves them
            // open.
            row = {id == 34, 9, 9};
            break;
        default:
            // A step without a case above takes its element from ElementForStep and leaves the
            // windows open, so step 35 points at element 10. An unknown step keeps -1 and ends at
            // the target test below.
            if (const int element = ElementForStep(id); element >= 0) row = {false, element, element};
            break;
    }
    if (row.closeFirst && HudEvenetHandler::ins) HudEvenetHandler::ins->CloseAllWindows();
    engine::RectTransform* target = row.hand >= 0 ? Element(row.hand) : nullptr;
    // The catcher takes its size from the pointed control when the one named is not in the game.
    engine::RectTransform* sizeFrom = row.catcher >= 0 ? Element(row.catcher) : nullptr;
    if (!sizeFrom) sizeFrom = target;
    if (id == 4 && eventRace && TutorialManager::ins) TutorialManager::ins->lockObject = true;
    // A player short of the price is given the full kSpeedUpDiamonds on top of what they hold, so
    // the step can be carried out. One who already has enough gets nothing.
    if (id == kSpeedForDiamondsStep && DiamondManager::quantity < kSpeedUpDiamonds)
        DiamondManager::Add(kSpeedUpDiamonds);
    // Raised only for the length of this call: both ways out from here lower it again.
    if (id == kSpeedForDiamondsStep || id == kSpeedPageCloseStep) speedTutorial = true;
    // A control not in the game points at nothing, and lays no catcher that a tap could not find.
    if (!target || !sizeFrom || !buttonHandler) {
        speedTutorial = false;
        return;
    }
    // Switched on before PointAt measures it, and because LateUpdate ignores a control that is not
    // active.
    target->gameObject().SetActive(true);
    ShowHint(id);
    // The hand's fingertip is its place, so the close step points at the close itself.
    PointAt(*target, *sizeFrom);
    // One catcher serves all these steps, so the last step's listeners must go first, or its
    // action would run again. The step's action is added ahead of ButtonHandler, which removes the
    // listeners and moves the tutorial on.
    buttonHandler->onClick.RemoveAllListeners();
    if (std::function<void()> action = StepAction(id, target->gameObject().GetComponent<engine::Button>()))
        buttonHandler->onClick.AddListener(action);
    buttonHandler->gameObject().SetActive(true);
    buttonHandler->onClick.AddListener([this] { ButtonHandler(); });
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
    speedTutorial = false;
}

// ---------------------------------------------------------------- hint hand

void TourElementHandler::SetHandPosition(int parkingSlot_1, int parkingSlot_2, bool isMerge) {
    // A merge hint drags from one vehicle to the other. Otherwise the drag ends at the race start
    // and parkingSlot_2 is not used.
    temp_1 = AnchoredAtScreen(ScreenAtVehicleOn(parkingSlot_1));
    temp_2 = isMerge ? AnchoredAtScreen(ScreenAtVehicleOn(parkingSlot_2)) : AnchoredAtRaceStart();
    SetHandState(0, {}, temp_1, temp_2, false);
}

void TourElementHandler::SetHandPositionForVipBox(int parkingSlot_1, int /*parkingSlot_2*/) {
    if (!ParkingLotManager::ins) return;
    try {
        temp_1 = AnchoredAtWorld(ParkingLotManager::ins->GetSingleVipParkLotPosition(parkingSlot_1));
    } catch (const std::exception&) {
        // No such VIP slot on this lot: no hint to give.
        return;
    }
    // Equal ends start no drag, and mode 0 hides the tap mark, so the hand simply rests on the VIP
    // slot.
    temp_2 = temp_1;
    SetHandState(0, {}, temp_1, temp_2, false);
}

// Runs the idle hint under the quick-buy control with its own hand objects, apart from the one
// SetHandState moves. Not shown in an event race. If element 0 is missing, the hand shows wherever
// it last stood.
void TourElementHandler::SetIdleHand() {
    if (TutorialManager::IsEventRace() || !handObjectTween || !handObjectSelfTween) return;
    if (engine::RectTransform* quickBuy = Element(0)) {
        const engine::Vector3 at = ScreenCentre(*quickBuy);
        handObjectTween->SetPosition({at.x, at.y - kIdleHandBelow, 0});
    }
    handObjectTween->gameObject().SetActive(true);
    // The old sequence and tweens are stopped before the scales are reset, since a running one
    // would overwrite them.
    if (handSequence) handSequence->Kill();
    engine::Tweens::Kill(handObjectSelfTween->transform());
    if (pointerTapTween) engine::Tweens::Kill(pointerTapTween->transform());
    handObjectSelfTween->transform().SetLocalScale({kIdleHandScale, kIdleHandScale, kIdleHandScale});
    if (pointerTapSelfTween) pointerTapSelfTween->SetLocalPosition({0, kIdleTapLift, 0});
    if (pointerTapTween) pointerTapTween->SetActive(false);
    // The callbacks run again on each loop, long after this call, so they hold a Ref and test it
    // each time.
    const engine::Ref<engine::GameObject> tap = pointerTapTween;
    engine::Transform& self = handObjectSelfTween->transform();
    // One loop presses the hand, shows the tap mark small and grows it, hides it, and lets the
    // hand back to its resting scale. Ending at the starting scale keeps the repeat free of a
    // jump. Without a tap mark the hand only presses and releases.
    handSequence = engine::Tweens::CreateSequence();
    handSequence->Append(engine::Tweens::Scale(self, kIdleHandPressed, kIdleHandPressSeconds)
                             ->SetEase(engine::Ease::InOutQuad));
    handSequence->AppendCallback([tap] {
        if (!tap) return;
        tap->SetActive(true);
        tap->transform().SetLocalScale({kIdleTapFrom, kIdleTapFrom, kIdleTapFrom});
    });
    if (tap)
        handSequence->Append(engine::Tweens::Scale(tap->transform(), kIdleTapTo, kIdleTapSeconds)
                                 ->SetEase(engine::Ease::InOutQuad));
    handSequence->AppendCallback([tap] {
        if (tap) tap->SetActive(false);
    });
    handSequence->Append(
        engine::Tweens::Scale(self, kIdleHandScale, kIdleHandPressSeconds)->SetEase(engine::Ease::InOutQuad));
    handSequence->SetLoops(-1).SetTarget(&handObjectTween->gameObject());
}

// Hides both hands and nothing else: the dark panel and the catcher stay as they are. The tweens
// are not stopped here; SetHandState and SetIdleHand kill them before starting new ones.
void TourElementHandler::DeactiveHand() {
    LogManager::Log("DeactiveHand");
    if (handObject) handObject->gameObject().SetActive(false);
    if (handObjectTween) handObjectTween->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- ending

void TourElementHandler::DeactiveTutorial(bool isDelay) {
    if (handObject) handObject->gameObject().SetActive(false);
    if (handTween) handTween->Kill();
    if (tapTween) tapTween->Kill();
    // Stopped before the scale is put back, or the running zoom would overwrite the rest scale.
    if (darkTween) darkTween->Kill();
    if (darkPanel) {
        darkPanel->gameObject().SetActive(false);
        darkPanel->transform().SetLocalScale({kDarkRestScale, kDarkRestScale, kDarkRestScale});
    }
    HideHint();
    // A one-time mark: when it is set, this call only clears the picture and lowers it, without
    // moving the tutorial on.
    if (FromTour) {
        FromTour = false;
        return;
    }
    // With isDelay the picture goes but the tutorial's mode stays, and the caller has to call
    // ResetTutorialMode itself.
    if (!isDelay) ResetTutorialMode();
}

void TourElementHandler::ResetTutorialMode() {
    TutorialManager* tutorial = TutorialManager::ins;
    if (!tutorial) return;
    // The mode is already -1 when GoToNextTutorial runs.
    tutorial->tutorialMode = -1;
    tutorial->GoToNextTutorial();
}

// The catcher is disarmed before DeactiveTutorial, which can go on to the next step. In the
// reverse order, listeners that step had just added to the same button would be wiped and the
// button hidden.
void TourElementHandler::ButtonHandler() {
    if (buttonHandler) {
        buttonHandler->onClick.RemoveAllListeners();
        buttonHandler->gameObject().SetActive(false);
    }
    DeactiveTutorial(false);
}

bool TourElementHandler::SpotlightShows() const {
    return darkPanel && darkPanel->gameObject().activeSelf();
}

// Describes what the tour shows as JSON. Keys that depend on something being visible are left out
// when it is not, so a reader must test for them.
nlohmann::json TourElementHandler::DumpState() const {
    nlohmann::json out = {{"tutorialId", tutorialId},
                          {"pointing", IsPointing()},
                          {"spotlight", SpotlightShows()},
                          {"FromTour", FromTour},
                          {"unlockedItemState", unlockedItemState}};
    if (IsPointing() && handPicture) {
        // Where the fingertip is on the screen now, and the control under it.
        const engine::Vector3 tip = handPicture->position();
        out["handScreen"] = {tip.x, tip.y};
        const engine::Rect drawn = handPicture->screenRect();
        out["handRect"] = {drawn.x, drawn.y, drawn.width, drawn.height};
        out["handLook"] = handFromRightShown_ ? "fromRight" : "down";
        out["dragHand"] = handTween && handTween->IsActive();
        out["from"] = {temp_1.x, temp_1.y};
        out["to"] = {temp_2.x, temp_2.y};
        // The screen ends are reported only while a drag tween is alive; for a resting hand they
        // would be those of an earlier drag.
        if (handTween && handTween->IsActive()) {
            // Where a player's finger goes to do what the drag hand shows.
            out["dragFromScreen"] = {dragFromScreen.x, dragFromScreen.y};
            out["dragToScreen"] = {dragToScreen.x, dragToScreen.y};
        }
        if (const TutorialElementPosition* elements = TutorialElementPosition::ins)
            for (size_t i = 0; i < elements->elementPosition.size(); ++i) {
                const engine::RectTransform* rect = elements->elementPosition[i].pos.get();
                // The first match in index order is reported, so where elements overlap the lower
                // index wins.
                if (rect && rect->gameObject().activeInHierarchy() &&
                    rect->ContainsScreenPoint({tip.x, tip.y})) {
                    out["overElement"] = static_cast<int>(i);
                    out["overControl"] = rect->gameObject().name();
                    break;
                }
            }
        // Whether the fingertip stands on the control the hand was laid on, wherever it is drawn now.
        if (const engine::RectTransform* pointed = pointedControl_.get())
            out["onPointedControl"] =
                pointed->gameObject().activeInHierarchy() && pointed->ContainsScreenPoint({tip.x, tip.y});
    }
    if (SpotlightShows()) {
        const engine::Vector3 centre = darkPanel->position();
        out["spotlightScreen"] = {centre.x, centre.y};
        out["spotlightScale"] = darkPanel->transform().localScale().x;
    }
    if (buttonHandler && buttonHandler->gameObject().activeSelf()) {
        const auto& catcher = engine::RectTransform::Require(buttonHandler->gameObject());
        out["catcherSize"] = {catcher.size().x, catcher.size().y};
    }
    // Where the hint strip and the skip control are drawn, while they show.
    const auto drawnAt = [&out](const char* key, engine::GameObject* object) {
        // Tested through the whole hierarchy, so a strip or skip control under a hidden parent
        // gives no key.
        if (!object || !object->activeInHierarchy()) return;
        const engine::Rect r = engine::RectTransform::Require(*object).screenRect();
        out[key] = {r.x, r.y, r.width, r.height};
    };
    drawnAt("hintRect", stepHint.get());
    drawnAt("skipRect", TutorialManager::ins ? TutorialManager::ins->skipButton.get() : nullptr);
    return out;
}
