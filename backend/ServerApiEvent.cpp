/*
 * Decides whether the game's event is on and tells the caller through an EventModel.
 * CheckEventState takes the description from RemoteConfig, waits, and then checks it in steps: a
 * prize member, readable versions, numbers in range, a high enough app version and a whole event
 * id. State "0" goes out when the device is offline or the app is older than required, state "1"
 * with the details when all checks pass. A description that fails another check ends the routine
 * without a callback and leaves lastEventAnswer_ as it was.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "backend/ReplyTree.h"
#include "backend/ServerApi.h"
#include "engine/core/Application.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/RemoteConfig.h"
#include "ui/GameHudController.h"

namespace {
using Json = nlohmann::json;

// Wraps the text in a JSON string so that ReplyTree::Int32 applies the same reading rules as to a
// member of a description.
std::optional<int32_t> WholeNumber(const std::string& text) {
    const Json node = text;
    return ReplyTree::Int32(&node);
}

// The latest instant the game's clock takes: 2200-01-01 00:00 UTC.
constexpr double kLastUnixSecond = 7258118400.0;

// A number of the description, read through its text: finite, within [min, max] and, for a
// whole number, without a fraction. An absent member passes; anything else present does not.
bool NumberInRange(const Json* node, double min, double max, bool whole) {
    if (!node) return true;
    const std::string text = ReplyTree::Text(node);
    double value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: from_chars reads 12 from "12abc", but stops before
    // the end, so it is refused.
    if (text.empty() || ec != std::errc() || stop != text.data() + text.size()) return false;
    // from_chars also takes "inf" and "nan", which isfinite turns away. With whole set, 3.0 passes
    // and 3.5 does not.
    return std::isfinite(value) && value >= min && value <= max && (!whole || value == std::trunc(value));
}

// Why the description's numbers cannot be taken; empty when they can. A prize that is text stays
// the 0 it always was; a prize that is a number must be a whole one of the int range, not below 0.
std::string MalformedNumbers(const Json* root, const Json& prizes) {
    constexpr double kIntMax = std::numeric_limits<int32_t>::max();
    // The first misfit ends the check; its name lets CheckEventState look up the offending text
    // for the warning.
    if (!NumberInRange(ReplyTree::Member(root, "level"), 0, kIntMax, true)) return "level";
    if (!NumberInRange(ReplyTree::Member(root, "start_time"), 0, kLastUnixSecond, false)) return "start_time";
    if (!NumberInRange(ReplyTree::Member(root, "end_time"), 0, kLastUnixSecond, false)) return "end_time";
    if (prizes.is_array())
        for (const Json& element : prizes)
            if (element.is_number() && !NumberInRange(&element, 0, kIntMax, true)) return "prize";
    return {};
}
}  // namespace

std::optional<int32_t> ServerApi::AppVersionNumber(std::string versionText) {
    // "2.4.1" becomes "241" and is compared as the number 241.
    versionText.erase(std::remove(versionText.begin(), versionText.end(), '.'), versionText.end());
    return WholeNumber(versionText);
}

engine::Routine ServerApi::CheckEventState(std::function<void(EventModel)> callBack) {
    EventModel model;
    bool online = false;
    co_await Probe(false, online);
    // Stands ahead of the online test, so offline checks are counted too.
    ++eventChecks_;
    if (!online) {
        model.state = "0";
        lastEventAnswer_ = model;
        if (callBack) callBack(model);
        co_return;
    }
    // Parsed before the wait, so a description that RemoteConfig receives during it is not used by
    // this check.
    const std::optional<Json> parsed =
        ReplyTree::Parse(platform::RemoteConfig::Current().GetString(kEventDetailsKey));
    co_await engine::WaitForSecondsRealtime(kEventDescriptionWaitSeconds);

    const Json* root = parsed ? &*parsed : nullptr;
    const Json* prizes = ReplyTree::Member(root, "prize");
    if (!prizes) co_return;
    std::string prizeText;
    if (prizes->is_array())
        for (const Json& element : *prizes) prizeText += " " + ReplyTree::Text(&element);

    const std::optional<int32_t> appVersion = AppVersionNumber(engine::Application::version);
    const Json* requiredNode = ReplyTree::Member(root, "version_from_android");
    // A description without this member requires 0; a member that is present but unreadable gives
    // no value and stops the check below.
    const std::optional<int32_t> required = requiredNode ? ReplyTree::Int32(requiredNode) : 0;
    if (!appVersion || !required) {
        LogManager::Warning("CheckEventState: unreadable version, app \"" + engine::Application::version +
                            "\", required \"" + ReplyTree::Text(requiredNode) + "\"");
        co_return;
    }
    LogManager::Error(std::to_string(*appVersion) + "   " + std::to_string(*required));
    // Comes before anything is stored, so a refused description leaves the saved prize text and
    // PrizeList alone.
    if (const std::string member = MalformedNumbers(root, *prizes); !member.empty()) {
        LogManager::Warning(
            "CheckEventState: the description's " + member + " \"" +
            ReplyTree::Text(member == "prize" ? nullptr : ReplyTree::Member(root, member.c_str())) +
            "\" is not a number the game takes; the description is refused");
        co_return;
    }

    if (*appVersion < *required) {
        // The flag keeps later checks from repeating the message; the caller still gets state "0"
        // each time.
        if (!oneTimeEventVersionMsg) {
            if (GameHudController::ins) GameHudController::ins->ShowMsg(kNewVersionMessage);
            oneTimeEventVersionMsg = true;
        }
        model.state = "0";
        lastEventAnswer_ = model;
        if (callBack) callBack(model);
        co_return;
    }
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::prize), prizeText);
    model.state = "1";
    model.id = ReplyTree::Text(ReplyTree::Member(root, "event_id"));
    model.prize = prizeText;
    model.name = ReplyTree::Text(ReplyTree::Member(root, "name"));
    model.type = ReplyTree::Text(ReplyTree::Member(root, "type"));
    model.level = ReplyTree::Text(ReplyTree::Member(root, "level"));
    model.start_time = ReplyTree::Text(ReplyTree::Member(root, "start_time"));
    model.end_time = ReplyTree::Text(ReplyTree::Member(root, "end_time"));
    PrizeList.clear();
    // For [100, "car", 50] the prize text is " 100 car 50" and PrizeList holds 100, 0, 50: the
    // unreadable entry becomes 0, so the positions still match the description.
    if (prizes->is_array())
        for (const Json& element : *prizes) PrizeList.push_back(ReplyTree::Int32(&element).value_or(0));
    // The model carries the id as text, but it is saved as an int, so it must be readable as one
    // before the answer goes out.
    const std::optional<int32_t> id = WholeNumber(model.id);
    if (!id) {
        LogManager::Warning("CheckEventState: event_id \"" + model.id + "\" is not a whole number");
        co_return;
    }
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentEventId), *id);
    lastEventAnswer_ = model;
    if (callBack) callBack(model);
}
