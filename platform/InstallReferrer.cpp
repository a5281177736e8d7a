/*
 * Answers where the install came from with a scripted reply or the organic text, and cuts such
 * text into pieces fit for event names. The script and the call count are shared by the whole
 * process, and Ask calls back before it returns. Split cuts at '&' while the text is still encoded
 * and EventPart decodes afterwards, so an encoded '&' does not break a value in two.
 */
#include "platform/InstallReferrer.h"

#include <cctype>

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::optional<InstallReferrer::Answer> scripted;
int asked = 0;
engine::StaticReset reset([] {
    scripted.reset();
    asked = 0;
});

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%5F" gives 5 * 16 + 15 = 95, which is '_'. An escape cut short or with a non-hex
            // digit stays as written.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool NameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && (std::isalnum(u) || c == '_');
}
}  // namespace

void InstallReferrer::Ask(const Callback& callback) {
    ++asked;
    const Answer answer = scripted.value_or(Answer{true, std::string(kOrganic)});
    if (callback) callback(answer.ok, answer.referrer);
}

void InstallReferrer::Script(std::optional<Answer> answer) {
    scripted = std::move(answer);
}

int InstallReferrer::askCount() {
    return asked;
}

std::vector<std::string> InstallReferrer::Split(std::string_view referrer) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = referrer.find('&', start);
        // Empty parts are kept: "a&&b" gives "a", "" and "b".
        parts.emplace_back(referrer.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string InstallReferrer::EventPart(std::string_view part, std::string_view keyWithEquals) {
    if (part.substr(0, keyWithEquals.size()) == keyWithEquals) part.remove_prefix(keyWithEquals.size());
    std::string kept;
    for (char c : UrlDecode(part)) {
        // Dropped characters do not count towards the limit.
        if (kept.size() == kMaxNamePart) break;
        if (NameCharacter(c)) kept += c;
    }
    return kept;
}

}  // namespace platform
