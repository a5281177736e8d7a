/*
 * Maps the replies for the limited-time offer, one-time offer, showroom and membership onto their
 * models. Each Fill parses the text with Body, reads the status from the root and the content from
 * "result". A body that is not an object returns false before the model is touched.
 */
#include "backend/JsonFields.h"
#include "engine/core/BoundedJson.h"
#include "store/CarExhibitionUtilities.h"
#include "store/LimitedTimeOfferUtilities.h"
#include "store/MemberShipUtilities.h"
#include "store/OneTimeOfferUtilities.h"

namespace {
using JsonFields::Member;
using JsonFields::Read;
using JsonFields::ReadArray;
using Json = nlohmann::json;

std::optional<Json> Body(const std::string& body, const char* what) {
    std::optional<Json> tree = engine::BoundedJson::Parse(body, what, engine::BoundedJson::kReply);
    // An array or a bare number is valid JSON too, but the callers look fields up by name, so only
    // an object passes.
    if (!tree || !tree->is_object()) return std::nullopt;
    return tree;
}

const Json& Result(const Json& tree) {
    // Static because a reference to it is returned. When "result" is present the reference depends
    // on the caller's tree, which must stay alive while it is read.
    static const Json none;
    const Json* result = Member(tree, "result");
    return result ? *result : none;
}

// The price and content fields every diamond offer's reply carries.
template <class Offer>
void ReadOffer(const Json& r, Offer& result) {
    // Works for any type that has these six members; fields that only one offer has, such as
    // duration, are read by its own Fill.
    Read(r, "diamond_count", result.diamond_count);
    Read(r, "price", result.price);
    Read(r, "discount", result.discount);
    Read(r, "sku", result.sku);
    Read(r, "store", result.store);
    ReadArray(r, "bundle", result.bundle, ResultBundle::FromTree);
}
}  // namespace

bool LimitedTimeOfferUtilities::Fill(const std::string& body) {
    const std::optional<Json> tree = Body(body, "Limited-time offer reply");
    if (!tree) return false;
    Read(*tree, "status", limitedOfferModel.status);
    const Json& r = Result(*tree);
    LimitedOfferResult& result = limitedOfferModel.result;
    ReadOffer(r, result);
    Read(r, "duration", result.duration);
    Read(r, "activation_timer", result.activation_timer);
    return true;
}

bool OneTimeOfferUtilities::Fill(const std::string& body) {
    const std::optional<Json> tree = Body(body, "One-time offer reply");
    if (!tree) return false;
    Read(*tree, "status", oneTimeOfferModel.status);
    ReadOffer(Result(*tree), oneTimeOfferModel.result);
    // True says only that the body was an object. The caller still has to check the status, as
    // TakeReply does for 200.
    return true;
}

bool CarExhibitionUtilities::Fill(const std::string& body) {
    const std::optional<Json> tree = Body(body, "Showroom reply");
    if (!tree) return false;
    Read(*tree, "status", carExhibitionModel.status);
    // Here "result" is itself the list of rows, so it is read from the root without Result. Each
    // row fills a new item, so no value carries over from the row before.
    ReadArray(*tree, "result", carExhibitionModel.result, [](const Json& row) {
        CarExhibitionResult item;
        Read(row, "car_level", item.car_level);
        Read(row, "price", item.price);
        Read(row, "sku", item.sku);
        return item;
    });
    return true;
}

bool MemberShipUtilities::Fill(const std::string& body) {
    const std::optional<Json> tree = Body(body, "Membership reply");
    if (!tree) return false;
    Read(*tree, "status", membershipModel.status);
    const Json& r = Result(*tree);
    Read(r, "duration", membershipModel.result.duration);
    Read(r, "sku", membershipModel.result.sku);
    Read(r, "price", membershipModel.result.price);
    Read(r, "is_active", membershipModel.result.is_active);
    return true;
}
