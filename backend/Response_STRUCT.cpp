/*
 * Turns the JSON text of an API reply into plain structs. FromJson parses the body and rejects
 * what is not an object, FromTree fills the outer reply, and the row readers above it fill the
 * payload and its lists. Fields are matched by literal name, so a new struct field stays at its
 * default until a line is added to its reader.
 */
#include "backend/Response_STRUCT.h"

#include "backend/JsonFields.h"
#include "engine/core/BoundedJson.h"

namespace {
using Json = nlohmann::json;

using JsonFields::Member;
using JsonFields::Read;
using JsonFields::ReadArray;

UserInfo ReadUserInfo(const Json& row) {
    UserInfo info;
    Read(row, "total_coin_quantity", info.total_coin_quantity);
    Read(row, "user_name", info.user_name);
    Read(row, "uuid", info.uuid);
    Read(row, "avatar", info.avatar);
    Read(row, "location", info.location);
    return info;
}

DiamondElement ReadDiamondElement(const Json& row) {
    DiamondElement element;
    Read(row, "_id", element._id);
    Read(row, "discount", element.discount);
    Read(row, "count", element.count);
    Read(row, "price", element.price);
    Read(row, "expiration", element.expiration);
    Read(row, "timeWarpDay", element.timeWarpDay);
    Read(row, "type", element.type);
    Read(row, "sku", element.sku);
    return element;
}

// An item that is no string becomes an empty text; calling get on it directly would throw.
std::string ReadText(const Json& item) {
    return item.is_string() ? item.get<std::string>() : std::string();
}

// The payload has members named result and error, as the outer reply does. The result read here is
// the list of DiamondElement rows inside the outer result object.
Result ReadResult(const Json& r) {
    Result result;
    Read(r, "token", result.token);
    Read(r, "user_name", result.user_name);
    Read(r, "avatar", result.avatar);
    Read(r, "location", result.location);
    Read(r, "error", result.error);
    Read(r, "message", result.message);
    Read(r, "rank", result.rank);
    Read(r, "json", result.json);
    Read(r, "total_coin_quantity", result.total_coin_quantity);
    ReadArray(r, "items", result.items, ReadUserInfo);
    ReadArray(r, "result", result.result, ReadDiamondElement);
    Read(r, "url", result.url);
    Read(r, "is_force", result.is_force);
    Read(r, "last_version", result.last_version);
    Read(r, "optional_version", result.optional_version);
    ReadArray(r, "sku", result.sku, ReadText);
    ReadArray(r, "offers", result.offers, ReadText);
    Read(r, "membership", result.membership);
    Read(r, "banner_show", result.banner_show);
    Read(r, "banner_setting_sub", result.banner_setting_sub);
    Read(r, "banner_setting_main", result.banner_setting_main);
    return result;
}
}  // namespace

Response_STRUCT Response_STRUCT::FromTree(const nlohmann::json& tree) {
    Response_STRUCT response;
    Read(tree, "status", response.status);
    // Without a result member the payload keeps its defaults, so a rank of 0 or an empty token can
    // simply mean that it was absent.
    if (const Json* r = Member(tree, "result")) response.result = ReadResult(*r);
    Read(tree, "error", response.error);
    return response;
}

std::optional<Response_STRUCT> Response_STRUCT::FromJson(const std::string& body) {
    const std::optional<Json> tree =
        engine::BoundedJson::Parse(body, "API reply", engine::BoundedJson::kReply);
    // Arrays and bare values are valid JSON too, so the kind is checked before the tree is read by
    // name.
    if (!tree || !tree->is_object()) return std::nullopt;
    return FromTree(*tree);
}
