/*
 * Turns leaderboard records from the server into display rows, and stores those rows as JSON text
 * for offline use. FromRecords reads the numbers through WholeNumber and the name, picture and
 * country through ReadMetadata, then computes the coin text. ToCacheText and FromCacheText mirror
 * each other: both work from the same five member names, so a name changed in one must change in
 * the other. WriteCache and ReadCache put file access and warnings around that pair.
 */
#include "progression/UserInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/BoundedJson.h"
#include "engine/core/FileInput.h"
#include "engine/core/FileOutput.h"
#include "foundations/LogManager.h"
#include "progression/CountryRepository.h"

namespace {

// The whole text must be one decimal number that fits a long long. "-12" gives -12, while "",
// "+5", " 5", "12.0" and an overflowing number give none. The check of `end` is what refuses
// trailing characters, because from_chars itself stops at them without an error.
std::optional<long long> WholeNumber(const std::string& text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The device's default text of a double: plain digits up to 15 significant ones, exponent
// notation beyond.
std::string DoubleText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // The cast matters where char is signed: without it a UTF-8 byte would count as
                // negative, fall below 0x20 and be escaped as a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Six characters of escape and the closing null.
                    char code[7];
                    std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

struct Meta {
    std::string name, avatar;
    long long flag = 0;
};

// All three members must be JSON strings, the flag included: {"n":"abc","p":"3","f":"12"} gives
// flag 12, but "f":12 without quotes gives none. One bad member refuses the whole metadata.
std::optional<Meta> ReadMetadata(const std::string& text) {
    const std::optional<nlohmann::json> parsed = engine::BoundedJson::Parse(
        text, "Leaderboard record metadata", engine::BoundedJson::kReply, engine::LogLevel::Info);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    for (const char* member : {"n", "p", "f"})
        if (!parsed->contains(member) || !(*parsed)[member].is_string()) return std::nullopt;
    const std::optional<long long> flag = WholeNumber((*parsed)["f"].get<std::string>());
    if (!flag) return std::nullopt;
    return Meta{(*parsed)["n"].get<std::string>(), (*parsed)["p"].get<std::string>(), *flag};
}

}  // namespace

std::vector<UserInfo> UserInfo::FromRecords(const platform::GameServerRecordList& list,
                                            std::vector<int>& ranks) {
    std::vector<UserInfo> rows;
    for (const platform::GameServerRecord& record : list.records) {
        const std::optional<long long> score = WholeNumber(record.score);
        const std::optional<Meta> meta = ReadMetadata(record.metadata);
        // The check comes before anything is appended, so a skipped record leaves no entry in
        // either `rows` or `ranks`.
        if (!score || !meta) {
            LogManager::Warning("Leaderboard: a record of " + record.ownerId + " cannot be read; left out");
            continue;
        }
        // An unreadable rank does not drop the record; it counts as 0, the value for an unknown
        // place.
        const int place = static_cast<int>(WholeNumber(record.rank).value_or(0));
        // Appended as read, even when negative, while the row's own place is raised to at least 0.
        // The vector is not cleared here, so its positions match the rows only if the caller
        // passes it empty.
        ranks.push_back(place);
        const double subscore = static_cast<double>(WholeNumber(record.subscore).value_or(0));
        UserInfo row;
        // The score is a power of ten and the subscore its multiplier. Score 3 with subscore 25
        // gives "25000"; score 20 with subscore 5 gives "5E+20". An unreadable subscore counts as
        // 0.
        row.total_coin_quantity = DoubleText(std::pow(10.0, static_cast<double>(*score)) * subscore);
        row.user_name = meta->name;
        row.uuid = record.ownerId;
        row.avatar = meta->avatar;
        // A number past what an int holds is out of the table as well: the first entry.
        const bool fits =
            meta->flag >= std::numeric_limits<int>::min() && meta->flag <= std::numeric_limits<int>::max();
        row.location =
            CountryRepository::GetCountryByIndex(fits ? static_cast<int>(meta->flag) : 0).countryName;
        row.place = std::max(place, 0);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The place is not written, so a row that comes back from the cache has place 0. No rows give
// "[]", which FromCacheText reads as an empty list and not as none.
std::string UserInfo::ToCacheText(const std::vector<UserInfo>& rows) {
    std::string out = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) out += ',';
        const UserInfo& row = rows[i];
        // Pairs of name and pointer let one loop write the members in this fixed order without
        // copying the strings.
        const std::pair<const char*, const std::string*> members[] = {
            {"total_coin_quantity", &row.total_coin_quantity},
            {"user_name", &row.user_name},
            {"uuid", &row.uuid},
            {"avatar", &row.avatar},
            {"location", &row.location}};
        out += '{';
        for (size_t m = 0; m < std::size(members); ++m) {
            if (m) out += ',';
            AppendEscaped(out, members[m].first);
            out += ':';
            AppendEscaped(out, *members[m].second);
        }
        out += '}';
    }
    out += ']';
    return out;
}

std::optional<std::vector<UserInfo>> UserInfo::FromCacheText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(text, "Leaderboard cache", engine::BoundedJson::kReply);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<UserInfo> rows;
    for (const nlohmann::json& element : *parsed) {
        // One element that is not an object refuses the whole cache, unlike a missing or
        // non-string member, which just leaves its field empty.
        if (!element.is_object()) return std::nullopt;
        UserInfo row;
        const std::pair<const char*, std::string*> members[] = {
            {"total_coin_quantity", &row.total_coin_quantity},
            {"user_name", &row.user_name},
            {"uuid", &row.uuid},
            {"avatar", &row.avatar},
            {"location", &row.location}};
        // Looks members up with find because the element is const, and operator[] on a const JSON
        // object requires the key to exist.
        for (const auto& [name, field] : members)
            if (const auto it = element.find(name); it != element.end() && it->is_string())
                *field = it->get<std::string>();
        rows.push_back(std::move(row));
    }
    return rows;
}

bool UserInfo::WriteCache(const std::string& path, const std::vector<UserInfo>& rows) {
    std::string problem;
    if (engine::FileOutput::Write(path, ToCacheText(rows), problem)) return true;
    LogManager::Warning("Leaderboard cache not written: " + problem);
    return false;
}

// The read is held to the byte limit of the same kReply bounds that the parse uses. Just the
// Refused outcome is logged here; whatever the outcome, FromCacheText decides from the text
// whether there are rows.
std::optional<std::vector<UserInfo>> UserInfo::ReadCache(const std::string& path) {
    std::string text;
    std::string problem;
    if (engine::FileInput::Read(path, engine::BoundedJson::kReply.maxBytes, text, problem) ==
        engine::FileInput::Outcome::Refused)
        LogManager::Warning("Leaderboard cache not read: " + problem);
    return FromCacheText(text);
}
