/*
 * Breaks styled runs into lines, aligns them in a box and finds the font size that fits. Runs are
 * split into tokens, LineBreaker places the tokens on lines, and LayoutRuns stacks the lines and
 * shifts them by the alignment. Best fit and the preferred sizes go through the same LayoutRuns,
 * so measuring and final layout agree on where lines break. Sizes come from TextMetrics.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {
// Tolerance in comparisons of summed widths and heights, so rounding doesn't push out text that
// fits exactly.
constexpr float kFitSlack = 0.01f;

enum class TokenKind { Word, Space, Newline };

struct Token {
    size_t run;
    std::string_view text;
    TokenKind kind;
};

// Tokens view into the runs' text, so the runs must outlive them. No token crosses a run: a word
// whose style changes midway becomes two tokens, and a line may break between them.
std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string_view s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                tokens.push_back({r, s.substr(i, 1), TokenKind::Newline});
                ++i;
                continue;
            }
            bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            tokens.push_back({r, s.substr(i, j - i), space ? TokenKind::Space : TokenKind::Word});
            i = j;
        }
    }
    return tokens;
}

class LineBreaker {
  public:
    LineBreaker(const std::vector<TextRun>& runs, int fontSize, float wrapWidth)
        : runs_(runs), fontSize_(fontSize), wrapWidth_(wrapWidth) {}

    std::vector<TextLine> Break() {
        for (const Token& t : Tokenise(runs_)) {
            if (t.kind == TokenKind::Newline) {
                Finish();
            } else if (t.kind == TokenKind::Space) {
                // Spaces that would open a line made by wrapping are dropped; those at the start
                // of the text or after a newline stay as indentation.
                if (!line_.runs.empty() || !wrapped_) Add(t.run, t.text);
            } else {
                PlaceWord(t.run, t.text);
            }
        }
        // Text that ends in a newline gets a last empty line, while empty text gets no line at
        // all.
        if (!line_.runs.empty() || !lines_.empty()) Finish();
        return std::move(lines_);
    }

  private:
    int SizeOf(size_t run) const { return runs_[run].fontSize > 0 ? runs_[run].fontSize : fontSize_; }
    float Width(size_t run, std::string_view s) const {
        return TextMetrics::LineWidth(s, SizeOf(run), runs_[run].bold);
    }

    void PlaceWord(size_t run, std::string_view word) {
        float w = Width(run, word);
        // On an empty line there is nothing to gain from wrapping. With 70 of 100 units used, a
        // word 40 wide moves to the next line.
        if (lineWidth_ > 0 && lineWidth_ + w > wrapWidth_ + kFitSlack) Wrap();
        while (w > wrapWidth_ + kFitSlack && word.size() > 1) {
            size_t cut = FittingPrefix(run, word, wrapWidth_ - lineWidth_);
            if (cut == 0 && lineWidth_ > 0) {
                Wrap();
                continue;
            }
            // Takes at least one code point even when none fits, or a wrap width of 0 would loop
            // forever.
            cut = std::max(cut, NextCodePoint(word, 0));
            Add(run, word.substr(0, cut));
            word.remove_prefix(cut);
            if (word.empty()) return;
            Wrap();
            w = Width(run, word);
        }
        // The tail of a split word stays on the open line, so the next word can follow it.
        Add(run, word);
    }

    size_t FittingPrefix(size_t run, std::string_view word, float room) const {
        size_t best = 0;
        // Prefixes grow by whole code points, so a cut never falls inside a UTF-8 sequence. The
        // result is 0 when not even the first one fits.
        for (size_t i = NextCodePoint(word, 0); i <= word.size(); i = NextCodePoint(word, i)) {
            if (Width(run, word.substr(0, i)) > room + kFitSlack) break;
            best = i;
            if (i == word.size()) break;
        }
        return best;
    }

    static size_t NextCodePoint(std::string_view s, size_t i) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        return i;
    }

    void Add(size_t run, std::string_view chunk) {
        if (chunk.empty()) return;
        // Neighbouring chunks of one run are joined; otherwise the run is copied for its style.
        // lineRuns_ holds the source run index for each entry of line_.runs, and the two must grow
        // and shrink together.
        if (!lineRuns_.empty() && lineRuns_.back() == run) {
            line_.runs.back().text += chunk;
        } else {
            TextRun r = runs_[run];
            r.text = std::string(chunk);
            line_.runs.push_back(std::move(r));
            lineRuns_.push_back(run);
        }
        lineWidth_ += Width(run, chunk);
    }

    void Wrap() {
        Finish();
        // Set after Finish, which clears the flag; a line ended by a newline leaves it false.
        wrapped_ = true;
    }

    void Finish() {
        while (!line_.runs.empty()) {
            std::string& last = line_.runs.back().text;
            // For a chunk of nothing but spaces the search returns npos, and npos + 1 is 0, so all
            // of it goes. The loop then trims the run before it.
            last.erase(last.find_last_not_of(' ') + 1);
            if (!last.empty()) break;
            line_.runs.pop_back();
            lineRuns_.pop_back();
        }
        line_.width = 0;
        line_.height = TextMetrics::LineHeight(fontSize_);
        for (size_t i = 0; i < line_.runs.size(); ++i) {
            // Measured afresh, because lineWidth_ still counts the trimmed spaces and would shift
            // centred or right-aligned lines.
            line_.width += Width(lineRuns_[i], line_.runs[i].text);
            line_.height = std::max(line_.height, TextMetrics::LineHeight(SizeOf(lineRuns_[i])));
        }
        lines_.push_back(std::move(line_));
        line_ = {};
        lineRuns_.clear();
        lineWidth_ = 0;
        wrapped_ = false;
    }

    const std::vector<TextRun>& runs_;
    int fontSize_;
    float wrapWidth_;
    std::vector<TextLine> lines_;
    TextLine line_;
    std::vector<size_t> lineRuns_;
    float lineWidth_ = 0;
    bool wrapped_ = false;
};

bool Fits(const TextLayout& layout, Vector2 box, HorizontalWrapMode horizontal) {
    if (layout.size.y > box.y + kFitSlack) return false;
    return horizontal == HorizontalWrapMode::Wrap || layout.size.x <= box.x + kFitSlack;
}
}  // namespace

TextLayout Text::LayoutRuns(const std::vector<TextRun>& runs, int fontSize, Vector2 box, TextAnchor alignment,
                            HorizontalWrapMode horizontal, VerticalWrapMode vertical) {
    float wrapWidth = horizontal == HorizontalWrapMode::Wrap ? std::max(0.f, box.x)
                                                             : std::numeric_limits<float>::infinity();
    TextLayout layout;
    layout.fontSize = fontSize;
    float height = 0, width = 0;
    for (TextLine& line : LineBreaker(runs, fontSize, wrapWidth).Break()) {
        if (vertical == VerticalWrapMode::Truncate && height + line.height > box.y + kFitSlack) {
            layout.truncated = true;
            break;
        }
        line.offset = {(box.x - line.width) * HorizontalFraction(alignment), height};
        height += line.height;
        width = std::max(width, line.width);
        layout.lines.push_back(std::move(line));
    }
    // The total height is known only now, so vertical alignment is a second pass. A fraction of
    // 0.5 puts 60 of text in a box of 100 at 20; text taller than the box gives a negative start.
    float top = (box.y - height) * FractionFromTop(alignment);
    for (TextLine& line : layout.lines) line.offset.y += top;
    layout.size = {width, height};
    return layout;
}

std::vector<TextRun> Text::Runs() const {
    if (supportRichText) return RichText::Parse(text, color);
    if (text.empty()) return {};
    return {TextRun{text, color}};
}

std::string Text::plainText() const {
    return supportRichText ? RichText::Strip(text) : text;
}

int Text::resolvedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Vector2 box = rectTransform().size();
    auto runs = Runs();
    // Guards against a size below 1 and against swapped limits: minimum 30 with maximum 20
    // searches just 20.
    int low = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
    int high = std::max(low, resizeTextMaxSize);
    auto fits = [&](int size) {
        // Laid out with vertical overflow, since truncation would drop the excess lines and make
        // any size seem to fit in height.
        return Fits(LayoutRuns(runs, size, box, alignment, horizontalOverflow, VerticalWrapMode::Overflow),
                    box, horizontalOverflow);
    };
    // The smallest size is the answer even when it doesn't fit; past this point low is a size that
    // fits.
    if (!fits(low)) return low;
    while (low < high) {
        // Rounds up, because low = mid must make progress: between 10 and 11 it tries 11, where
        // rounding down would try 10 forever.
        int mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

TextLayout Text::Layout() const {
    return LayoutRuns(Runs(), resolvedFontSize(), rectTransform().size(), alignment, horizontalOverflow,
                      verticalOverflow);
}

float Text::preferredWidth() const {
    // Uses fontSize rather than the best-fit size, and without wrapping the empty box has no
    // effect on the width.
    return LayoutRuns(Runs(), fontSize, {}, alignment, HorizontalWrapMode::Overflow,
                      VerticalWrapMode::Overflow)
        .size.x;
}

float Text::preferredHeight() const {
    // Only the width matters here: vertical overflow ignores the box height, and the alignment
    // offset isn't part of the size.
    Vector2 box{rectTransform().size().x, 0};
    return LayoutRuns(Runs(), fontSize, box, alignment, horizontalOverflow, VerticalWrapMode::Overflow)
        .size.y;
}

}  // namespace engine
