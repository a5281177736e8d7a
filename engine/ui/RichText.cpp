/*
 * Turns marked-up text into runs of uniform style. MatchedTags first collects the well-formed tags
 * and drops those without a partner; Parse then walks the rest in source order, appending the text
 * before each tag in the current Style and letting Apply change that Style. Dropped tags are not
 * skipped over, so they come out as ordinary text. Tags hold views into the source, which must
 * outlive them.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <map>
#include <utility>

namespace engine {
namespace {
enum class TagName { Color, Bold, Italic, Size };

// One well-formed tag: start is the offset of its '<' and end the offset just past its '>', so the
// text between two tags runs from one's end to the next one's start.
struct Tag {
    size_t start;
    size_t end;
    TagName name;
    bool closing;
    std::string_view value;
    bool matched = false;
};

std::optional<TagName> NameOf(std::string_view name) {
    if (name == "color") return TagName::Color;
    if (name == "b") return TagName::Bold;
    if (name == "i") return TagName::Italic;
    if (name == "size") return TagName::Size;
    return std::nullopt;
}

// Takes the value only if the whole of it is a positive number: "12px" fails because parsing stops
// early, and a number too big for int fails through ec. Zero is refused, as a fontSize of 0 stands
// for the element's own size.
std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (ec != std::errc{} || end != value.data() + value.size() || size <= 0) return std::nullopt;
    return size;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Bold and italic must come without a value, so <b=1> is no tag; colour and size must have one
// that parses. Apply relies on this when it parses the value again without a check.
bool ValidValue(TagName name, std::string_view value, bool hasValue) {
    switch (name) {
        case TagName::Color:
            return hasValue && RichText::ParseColor(value).has_value();
        case TagName::Size:
            return hasValue && ParseSize(value).has_value();
        default:
            return !hasValue;
    }
}

std::optional<Tag> ReadTag(std::string_view s, size_t at) {
    size_t close = s.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(at + 1, close - at - 1);
    bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    size_t eq = body.find('=');
    bool hasValue = eq != std::string_view::npos;
    std::string_view value = hasValue ? Unquote(body.substr(eq + 1)) : std::string_view{};
    // Without '=' eq is npos, and substr then takes the whole body as the name. The comparison is
    // exact, so <B> or <b > stays text.
    auto name = NameOf(body.substr(0, eq));
    if (!name) return std::nullopt;
    if (closing ? hasValue : !ValidValue(*name, value, hasValue)) return std::nullopt;
    return Tag{at, close + 1, *name, closing, value};
}

// Pairs each closing tag with the latest open tag of its name; the rest stay literal.
std::vector<Tag> MatchedTags(std::string_view s) {
    std::vector<Tag> tags;
    // The search resumes one character after each '<', not after the next '>'. In "a < b <b>" the
    // first '<' reads up to the only '>' and is rejected, yet the real tag inside that stretch is
    // still found.
    for (size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1))
        if (auto tag = ReadTag(s, at)) tags.push_back(*tag);
    // A stack for each name lets different tags cross, as in <b><i></b></i>, where all four match.
    // In <b>x<b>y</b> the closing tag takes the inner opening one, and the first <b> stays as
    // text.
    std::map<TagName, std::vector<size_t>> open;
    for (size_t i = 0; i < tags.size(); ++i) {
        auto& stack = open[tags[i].name];
        if (!tags[i].closing) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            tags[stack.back()].matched = tags[i].matched = true;
            stack.pop_back();
        }
    }
    std::erase_if(tags, [](const Tag& t) { return !t.matched; });
    return tags;
}

// The formatting in force at one point of the text. Colours and sizes are stacks, so closing a tag
// brings back the value around it; bold and italic need just a depth.
struct Style {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0;
    int italic = 0;
};

void Apply(Style& style, const Tag& tag, Color base) {
    switch (tag.name) {
        case TagName::Color:
            if (tag.closing) {
                // The stack cannot be empty: a closing tag survives MatchedTags only with an
                // opening one before it.
                style.colors.pop_back();
            } else {
                Color c = *RichText::ParseColor(tag.value);
                // The base alpha still fades coloured text: a tag alpha of 0.5 on a base of 0.5
                // gives 0.25. The alpha of an enclosing colour tag plays no part.
                style.colors.push_back(c.WithAlpha(c.a * base.a));
            }
            break;
        case TagName::Size:
            if (tag.closing)
                style.sizes.pop_back();
            else
                style.sizes.push_back(*ParseSize(tag.value));
            break;
        case TagName::Bold:
            style.bold += tag.closing ? -1 : 1;
            break;
        case TagName::Italic:
            style.italic += tag.closing ? -1 : 1;
            break;
    }
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style, Color base) {
    if (text.empty()) return;
    TextRun run{std::string(text), style.colors.empty() ? base : style.colors.back(), style.bold > 0,
                style.italic > 0, style.sizes.empty() ? 0 : style.sizes.back()};
    // Text that keeps its style across a tag joins the previous run, so "a<b></b>c" gives the
    // single run "ac".
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.color == run.color && last.bold == run.bold && last.italic == run.italic &&
            last.fontSize == run.fontSize) {
            last.text += run.text;
            return;
        }
    }
    runs.push_back(std::move(run));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::array<std::pair<std::string_view, uint32_t>, 22> kNamedColors{{
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff}, {"navy", 0x000080ff},      {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff}, {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},  {"yellow", 0xffff00ff},
}};

// Unpacks red from the top byte down to alpha in the lowest: 0xffa500ff becomes about (1, 0.647,
// 0, 1).
Color FromRgba(uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.f, static_cast<float>((v >> 16) & 0xff) / 255.f,
            static_cast<float>((v >> 8) & 0xff) / 255.f, static_cast<float>(v & 0xff) / 255.f};
}
}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Just 6 or 8 digits pass, so the value fits in 32 bits; six are shifted up a byte and
        // given full alpha below.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        return FromRgba(hex.size() == 6 ? (v << 8) | 0xff : v);
    }
    for (auto& [name, rgba] : kNamedColors)
        if (name == value) return FromRgba(rgba);
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view source, Color baseColor) {
    std::vector<TextRun> runs;
    Style style;
    size_t pos = 0;
    for (const Tag& tag : MatchedTags(source)) {
        Append(runs, source.substr(pos, tag.start - pos), style, baseColor);
        Apply(style, tag, baseColor);
        pos = tag.end;
    }
    Append(runs, source.substr(pos), style, baseColor);
    return runs;
}

// The colour passed to Parse does not affect the text, and unmatched tags are kept just as Parse
// keeps them.
std::string RichText::Strip(std::string_view source) {
    std::string out;
    for (const TextRun& run : Parse(source, Color::White())) out += run.text;
    return out;
}

}  // namespace engine
