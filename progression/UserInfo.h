#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameServer.h"

// One leaderboard row.
struct UserInfo {
    std::string total_coin_quantity;
    std::string user_name;
    std::string uuid;
    std::string avatar;
    std::string location;
    // The place the server gave the record; 0 where none is known (rows read from the cache),
    // and the list then numbers its rows from its first place.
    int place = 0;

    bool operator==(const UserInfo&) const = default;

    // The rows of a server list in its order, with each kept record's rank appended to `ranks`.
    // A record whose score or metadata cannot be read is left out; the others still make rows.
    static std::vector<UserInfo> FromRecords(const platform::GameServerRecordList& list,
                                             std::vector<int>& ranks);

    // The offline cache: one compact JSON array of row objects.
    static std::string ToCacheText(const std::vector<UserInfo>& rows);
    // None for an empty or unreadable text.
    static std::optional<std::vector<UserInfo>> FromCacheText(std::string_view text);
    // Writes the rows whole through a temporary file; false when the write failed.
    static bool WriteCache(const std::string& path, const std::vector<UserInfo>& rows);
    static std::optional<std::vector<UserInfo>> ReadCache(const std::string& path);
};
