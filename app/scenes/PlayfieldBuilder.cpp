/*
 * Builds the world part of the game: holder objects, anchor points, the lap path with its track,
 * the start point, the trash bin, the end line, the race place signs and the parking lot.
 * BuildPlayfield runs the builders in turn, each hanging its objects under the given root and
 * filling the public fields of the components it adds. Signs, reward texts and slot frames are
 * handed over as prefabs, functions that dress an object when one is needed. Two JSON tables
 * supply the lot rows and the sign colours, and a missing one is logged and gives an empty list.
 */
#include "app/scenes/PlayfieldBuilder.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "foundations/CommonFunctions.h"
#include "foundations/JsonHelper.h"
#include "playfield/CarCounter.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarTemplates.h"
#include "playfield/EndpointController.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/ParkingLotRepository.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "ui/ParentsRepository.h"
#include "ui/RewardAfterRound.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRef;
using engine::Vector2;
using engine::Vector3;
namespace layout = playfield_layout;

constexpr float kPixelsPerUnit = 100;
constexpr const char* kParkingLotTable = "Jsons/REPO_parkingLots";
constexpr const char* kRaceEarningTable = "Jsons/REPO_raceEarningIncrease";
// A bound on the rungs read from the table.
constexpr int kMaxRungs = 64;
constexpr float kTrackWidth = 0.5f;
constexpr Color kTrackColor{0.24f, 0.24f, 0.27f, 1};
constexpr Color kUnlitSign{0.22f, 0.24f, 0.22f, 1};
constexpr Color kLitSign{0.3f, 0.9f, 0.35f, 1};
constexpr Color kGlowSign{0.62f, 0.82f, 0.62f, 1};
constexpr Vector2 kSignBounds{0.3f, 0.7f};
constexpr Vector2 kSignLight{0.26f, 0.16f};

// Takes the size in world units, so callers can use the same measures for sprites, colliders and
// layout.
SpriteRef Sprite(std::string name, Vector2 sizeUnits, Color color, std::string label = "") {
    return {std::move(name), sizeUnits * kPixelsPerUnit, color, std::move(label), kPixelsPerUnit};
}

// The position is relative to the parent, so a child given none sits exactly on it and follows
// when it moves.
GameObject* Child(GameObject& parent, std::string name, Vector3 localPosition = {}) {
    GameObject* object = GameObject::Create(std::move(name), &parent);
    object->transform().SetLocalPosition(localPosition);
    return object;
}

// A higher order is drawn over a lower one. The playfield uses -2 for the track, -1 for the end
// line, 1 and 2 for the signs, 3 for the flag, the sign count and the slot frames, 4 for the start
// point and bin, and 20 for the coin text.
engine::SpriteRenderer* AddSprite(GameObject& object, SpriteRef sprite, int order) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

// An object with no component of its own, which serves as a marked place or as a parent for
// others.
engine::Ref<GameObject> Anchor(GameObject& parent, std::string name, Vector3 at = {}) {
    return Child(parent, std::move(name), at);
}

// The holders all stay at the root's origin, so an object put under one of them at a local
// position lands at that same position relative to the root.
ParentsRepository* BuildParents(GameObject& root) {
    GameObject* object = Child(root, "ParentsRepository");
    auto* parents = object->AddComponent<ParentsRepository>();
    parents->instantiatedCarsInParking = Anchor(*object, "InstantiatedCarsInParking");
    parents->instantiatedCardInRace = Anchor(*object, "InstantiatedCarsInRace");
    parents->map = Anchor(*object, "Map");
    parents->rewardAmountsAfterRound = Anchor(*object, "RewardAmountsAfterRound");
    parents->particles = Anchor(*object, "Particles");
    parents->FX = Anchor(*object, "FX");
    parents->SlotBoarders = Anchor(*object, "SlotBoarders");
    parents->CenterCoinUI = Anchor(*object, "CenterCoinUI");
    parents->Ufo = Anchor(*object, "Ufo");
    parents->mapRace = Anchor(*object, "MapRace");
    return parents;
}

void BuildAnchors(GameObject& root) {
    GameObject* object = Child(root, "ImportantPointsRepository");
    auto* points = object->AddComponent<ImportantPointsRepository>();
    points->raceStartPoint = Anchor(*object, "RaceStartPoint", layout::kRaceStartPoint);
    // Behind the depth the drop probe starts at, so parked vehicles (lot depth - 1) are found.
    points->CenterOfGame = Anchor(*object, "CenterOfGame", {0, 0, 1});
    points->startPointBox = Anchor(*object, "StartPointBox", layout::kBoxStart);
    points->diamond = Anchor(*object, "Diamond", {1.6f, 4.6f, 0});
    points->diamondCollectParent = Anchor(*object, "DiamondCollectParent");
    points->topCoin = Anchor(*object, "TopCoin", {-1.2f, 4.6f, 0});
    points->centerCoin = Anchor(*object, "CenterCoin", {0, 0.5f, 0});
}

void AddTrackPiece(GameObject& track, const std::string& name, Vector3 at, Vector2 size) {
    AddSprite(*Child(track, name, at), Sprite("track", size, kTrackColor), -2);
}

// Draws the lap as four straight pieces centred on the path's sides. Each is longer than its side
// by one track width, so the pieces overlap and fill the corners: with a half height of 3, a side
// piece is 6.5 long and reaches 0.25 past the centre line at either end.
void BuildTrack(GameObject& path) {
    GameObject* track = Child(path, "Track");
    const float w = layout::kPathHalfWidth, h = layout::kPathHalfHeight;
    const Vector2 c = layout::kPathCenter;
    const float side = 2 * h + kTrackWidth, across = 2 * w + kTrackWidth;
    AddTrackPiece(*track, "Left", {c.x - w, c.y, 0.5f}, {kTrackWidth, side});
    AddTrackPiece(*track, "Right", {c.x + w, c.y, 0.5f}, {kTrackWidth, side});
    AddTrackPiece(*track, "Top", {c.x, c.y + h, 0.5f}, {across, kTrackWidth});
    AddTrackPiece(*track, "Bottom", {c.x, c.y - h, 0.5f}, {across, kTrackWidth});
}

void BuildRacePath(GameObject& root) {
    GameObject* object = Child(root, "RacePath");
    auto* race = object->AddComponent<RacePathManager>();
    // The path and the drawn track read the same layout values, which keeps the picture under the
    // route. The path rounds its corners by the radius, while the track pieces meet squarely.
    race->path = RacePath::RoundedRectangle(layout::kPathCenter, layout::kPathHalfWidth,
                                            layout::kPathHalfHeight, layout::kPathCornerRadius);
    BuildTrack(*object);
}

// The lap's coins show above the end line, which lies under the left column of HUD buttons: the
// text starts right of the race place signs and runs inside the track, so an amount of any length
// reads whole and clear of the signs and their count.
constexpr Vector3 kCoinTextBesideLine{0.64f, 0, 0};

// The reward component sits on the object itself and the text on a child, so the offset beside the
// line is kept wherever the object is placed.
engine::Prefab CoinTextTemplate() {
    return [](GameObject& object) {
        object.SetName("RewardAmountAfterRound");
        auto* text = Child(object, "Amount", kCoinTextBesideLine)->AddComponent<engine::WorldText>();
        text->size = 0.24f;
        text->startsAtObject = true;
        text->color = {1, 0.85f, 0.2f, 1};
        text->sortingOrder = 20;
        object.AddComponent<RewardAfterRound>()->rewardText = text;
    };
}

engine::SpriteRenderer* BuildEndLine(GameObject& root) {
    GameObject* line = Child(root, "EndLine", {layout::kRaceStartPoint.x, layout::kRaceStartPoint.y, 0.3f});
    line->SetTag("EndPoint");
    // The line is 0.1 wider than the track, so it stands out by 0.05 at either side, and its order
    // puts it just above the track.
    AddSprite(*line, Sprite("endLine", {kTrackWidth + 0.1f, 0.08f}, Color::White()), -1);
    auto* animator = line->AddComponent<engine::Animator>();
    animator->AddState("Idle", 0, false);
    animator->AddState("changingSize", 0.3f, false);
    auto* endpoint = line->AddComponent<EndpointController>();
    endpoint->lapPosition = 0;
    endpoint->rewardAmountAfterRoundPrefab = CoinTextTemplate();
    // The flag is a child of the line and keeps its offset from it. Its renderer is returned
    // because the race places need it.
    GameObject* flag = Child(*line, "Flag", {-0.42f, 0.3f, 0});
    return AddSprite(*flag, Sprite("endPointFlag", {0.22f, 0.3f}, Color::White(), "F"), 3);
}

// The sprite is captured by value, since the prefab runs later, when the referenced argument may
// be gone.
engine::Prefab SignTemplate(const SpriteRef& unlit) {
    return [unlit](GameObject& sign) {
        sign.SetName("Sign");
        // The spacer gives the sign its height; the light is what changes.
        AddSprite(sign, Sprite("signBounds", kSignBounds, Color::Clear()), 1);
        // The light is a separate child, so its sprite can be changed while the clear spacer keeps
        // the sign 0.7 high, although the light itself is only 0.16.
        AddSprite(*Child(sign, "Light"), unlit, 2);
    };
}

engine::Prefab StatisticTemplate() {
    return [](GameObject& object) {
        object.SetName("RacePathStatistic");
        auto* text = object.AddComponent<engine::WorldText>();
        text->size = 0.2f;
        text->color = Color::White();
        text->sortingOrder = 3;
        // Placed beside the first sign: it ends there, so a long count stays clear of the signs.
        text->endsAtObject = true;
    };
}

// The lit sign of every race-earning rung, by the rung's index, in the rung's colour.
std::vector<SpriteRef> RungSignSprites() {
    std::vector<SpriteRef> sprites;
    const std::optional<std::string> text = engine::Resources::LoadText(kRaceEarningTable);
    // Parsing is told not to throw, so malformed text gives a value that is not an array and takes
    // the same way out as a missing table.
    const nlohmann::json rows = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!rows.is_array()) {
        engine::Debug::LogError(std::string("Race-earning table ") + kRaceEarningTable + " is missing");
        return sprites;
    }
    for (const nlohmann::json& row : rows) {
        const int index = row.value("index", -1);
        // A row without an index reads as -1 and is skipped. The upper bound leaves 0 to 63, so
        // that one huge index cannot make the list grow without limit.
        if (index < 0 || index >= kMaxRungs) continue;
        Color color = kLitSign;
        // If the colour cannot be read and the conversion throws, the rung keeps the plain lit
        // green and the remaining rows are still processed. Channels go from 0-255 to 0-1, so 51
        // becomes 0.2.
        try {
            const auto rgb = CommonFunctions::GetRgbFromHex(row.value("hexColor", std::string()));
            color = {rgb[0] / 255.f, rgb[1] / 255.f, rgb[2] / 255.f, 1};
        } catch (const std::exception&) {
        }
        // Rows may come in any order and leave gaps. If index 3 follows index 0, the list grows to
        // four entries and 1 and 2 hold the plain lit sign until a row of their own replaces it.
        // When an index occurs twice, the later row wins.
        if (sprites.size() <= static_cast<size_t>(index))
            sprites.resize(index + 1, Sprite("signLit", kSignLight, kLitSign));
        sprites[index] = Sprite("signLit_" + std::to_string(index), kSignLight, color);
    }
    return sprites;
}

void BuildRacePlaces(GameObject& root, engine::SpriteRenderer* flag) {
    GameObject* object = Child(root, "RacePathLimitation");
    auto* places = object->AddComponent<RacePathLimitationManager>();
    // The order is fixed: unlit, lit, glow. The sign template below takes entry 0, so this list
    // must be filled before it.
    places->signSprite = {Sprite("signUnlit", kSignLight, kUnlitSign),
                          Sprite("signLit", kSignLight, kLitSign), Sprite("signGlow", kSignLight, kGlowSign)};
    places->allSprites = RungSignSprites();
    places->singleSign = SignTemplate(places->signSprite[0]);
    places->startPointTransform = Anchor(*object, "SignsAnchor", layout::kSignsAnchor);
    places->racePathStatistic = Anchor(*object, "RacePathStatistic");
    places->statisticPrefab = StatisticTemplate();
    places->endPointFlag = flag;
}

void BuildStartPoint(GameObject& root) {
    GameObject* handler = Child(root, "StartPoint", layout::kRaceStartPoint);
    handler->SetTag("StartPointDistanceHandler");
    GameObject* probe = Child(*handler, "StartPointProbe");
    probe->SetTag("StartPoint");
    // The probe shares the parked cars' layer, so a search limited to that layer can find it as
    // well as the cars; its tag tells it apart. The trash bin is set up in the same way.
    probe->SetLayer(CarTemplates::kParkedCarLayer);
    AddSprite(*probe, Sprite("raceStart", {kTrackWidth, kTrackWidth}, {0.2f, 0.55f, 0.3f, 0.8f}, "GO"), 4);
    auto* area = probe->AddComponent<engine::BoxCollider2D>();
    // The area matches the drawn square, so what the player sees is what can be hit. As a trigger
    // it reports contact without blocking anything.
    area->size = {kTrackWidth, kTrackWidth};
    area->isTrigger = true;
}

void BuildTrash(GameObject& root) {
    GameObject* handler = Child(root, "Trash", layout::kTrash);
    handler->SetTag("trashDistanceHandler");
    GameObject* bin = Child(*handler, "TrashBin");
    bin->SetTag("trash");
    bin->SetLayer(CarTemplates::kParkedCarLayer);
    AddSprite(*bin, Sprite("trash", {0.7f, 0.7f}, {0.7f, 0.2f, 0.2f, 1}, "BIN"), 4);
    auto* area = bin->AddComponent<engine::BoxCollider2D>();
    area->size = {0.7f, 0.7f};
    area->isTrigger = true;
    // Only the bin is switched off. The handler around it stays active and keeps marking the
    // place.
    bin->SetActive(false);
}

// A missing table is logged and gives no rows, so the build goes on with an empty lot list.
std::vector<STRUCT_parkingLot> LoadLotRows() {
    std::optional<std::string> text = engine::Resources::LoadText(kParkingLotTable);
    if (!text) {
        engine::Debug::LogError(std::string("Parking lot table ") + kParkingLotTable + " is missing");
        return {};
    }
    return JsonHelper::getJsonArray<STRUCT_parkingLot>(*text);
}

engine::Prefab SlotBoarderTemplate() {
    return [](GameObject& object) {
        object.SetName("SlotBoarder");
        // The frame is partly transparent, so what lies beneath it still shows through.
        AddSprite(object, Sprite("slotBoarder", {1.15f, 0.95f}, {1, 0.85f, 0.2f, 0.45f}), 3);
    };
}

void BuildParking(GameObject& root) {
    GameObject* object = Child(root, "ParkingLot");
    auto* repository = object->AddComponent<ParkingLotRepository>();
    // The rows are stored before the manager is added to the same object, so they are already
    // there when it wakes.
    repository->parkingLot = LoadLotRows();
    auto* manager = object->AddComponent<ParkingLotManager>();
    manager->slotBoarder = SlotBoarderTemplate();
}

}  // namespace

void BuildPlayfield(GameObject& root) {
    BuildParents(root);
    BuildAnchors(root);
    BuildRacePath(root);
    BuildStartPoint(root);
    BuildTrash(root);
    // The end line has to be built before the race places, which keep its flag's renderer.
    engine::SpriteRenderer* flag = BuildEndLine(root);
    BuildRacePlaces(root, flag);
    BuildParking(root);
    Child(root, "CarCounter")->AddComponent<CarCounter>();
    Child(root, "CarProgressManager")->AddComponent<CarProgressManager>();
}
