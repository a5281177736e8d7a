/*
 * Places the text of a block as pieces in output pixels. Tokenize splits the runs into words,
 * spaces and breaks, BreakLines gathers these into lines no wider than the box where it can, and
 * Layout joins each line's tokens by run, measures them again and aligns them. The same Measure
 * serves both steps, so line breaks and positions rest on one font. Positions come in a second
 * pass because vertical alignment needs the height of all lines.
 */
#include "app/frontend/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace frontend {

enum class TokenKind { Word, Space, Break };

struct TextLayout::Token {
    TokenKind kind;
    size_t run;
    std::string text;
};

struct TextLayout::Line {
    std::vector<Token> tokens;
    // Run of the line break that ended an empty line, for its height.
    size_t emptyRun = 0;
};

namespace {
// Consecutive tokens of one run become one piece, so a line is drawn in few textures.
std::vector<std::pair<size_t, std::string>> MergeByRun(
    const std::vector<std::pair<size_t, std::string>>& parts) {
    // Comparing with the last piece is enough, as tokens arrive in run order: "a", " ", "b" of run
    // 0 and "c" of run 1 become "a b" and "c".
    std::vector<std::pair<size_t, std::string>> merged;
    for (auto& [run, text] : parts) {
        if (!merged.empty() && merged.back().first == run)
            merged.back().second += text;
        else
            merged.emplace_back(run, text);
    }
    return merged;
}
}  // namespace

int TextLayout::PixelSize(float logicalSize, float scale) {
    // At least 1, so a tiny size still asks for a usable font: 0.3 rounds to 0 and becomes 1.
    return std::max(1, static_cast<int>(std::lround(logicalSize * scale)));
}

std::vector<TextLayout::Token> TextLayout::Tokenize(const TextBlock& block) {
    std::vector<Token> tokens;
    for (size_t run = 0; run < block.runs.size(); ++run) {
        std::string word;
        auto flushWord = [&] {
            if (!word.empty()) tokens.push_back({TokenKind::Word, run, std::move(word)});
            // A moved-from string has no promised content, so it is cleared before the next word.
            word.clear();
        };
        // Goes byte by byte, which leaves UTF-8 characters whole, since their multi-byte forms
        // hold no ASCII bytes. Carriage returns are dropped, so "\r\n" makes one break.
        for (char c : block.runs[run].text) {
            if (c == '\n') {
                flushWord();
                tokens.push_back({TokenKind::Break, run, {}});
            } else if (c == ' ') {
                flushWord();
                tokens.push_back({TokenKind::Space, run, " "});
            } else if (c != '\r') {
                word += c;
            }
        }
        // A word ends with its run, so a word set in two styles is two tokens and may wrap between
        // them.
        flushWord();
    }
    return tokens;
}

std::vector<TextLayout::Line> TextLayout::BreakLines(const std::vector<Token>& tokens, const TextBlock& block,
                                                     float width, float scale, const Measure& measure) {
    // Starts with one line, so even an empty block yields a line.
    std::vector<Line> lines(1);
    float lineWidth = 0;
    bool lineHasWord = false, wrapped = false;
    auto endLine = [&](bool byWrap) {
        // This reference is not used after the new line is added, which may move the lines in
        // memory.
        auto& current = lines.back().tokens;
        while (!current.empty() && current.back().kind == TokenKind::Space) current.pop_back();
        lines.emplace_back();
        lineWidth = 0;
        lineHasWord = false;
        wrapped = byWrap;
    };
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Break) {
            // Must come before endLine, after which the back of the list is the new line.
            lines.back().emptyRun = t.run;
            endLine(false);
            continue;
        }
        // Spaces at the start of a wrapped line are dropped, but those after a written line break
        // stay as indentation.
        if (t.kind == TokenKind::Space && wrapped && !lineHasWord) continue;
        const TextRun& run = block.runs[t.run];
        float w = measure(t.text, PixelSize(run.size, scale), run.bold, run.italic).width;
        // Only a line that already has a word wraps, so a word wider than the box stays whole and
        // sticks out. The half pixel absorbs rounding: at width 100, a line of 60 takes a word of
        // 40.4 but not one of 41.
        if (t.kind == TokenKind::Word && block.wrap && lineHasWord && lineWidth + w > width + 0.5f)
            endLine(true);
        lines.back().tokens.push_back(t);
        lineWidth += w;
        lineHasWord = lineHasWord || t.kind == TokenKind::Word;
    }
    // The last line never passes through endLine, so its trailing spaces, which would shift
    // centred or right-aligned text, are removed here.
    auto& last = lines.back().tokens;
    while (!last.empty() && last.back().kind == TokenKind::Space) last.pop_back();
    return lines;
}

std::vector<TextPiece> TextLayout::Layout(const TextBlock& block, engine::Rect box, float scale,
                                          const Measure& measure) {
    std::vector<Line> lines = BreakLines(Tokenize(block), block, box.width, scale, measure);
    struct Placed {
        std::vector<TextPiece> pieces;
        float width = 0, height = 0, ascent = 0;
    };
    std::vector<Placed> placed;
    float total = 0;
    for (const Line& line : lines) {
        std::vector<std::pair<size_t, std::string>> parts;
        for (const Token& t : line.tokens) parts.emplace_back(t.run, t.text);
        Placed p;
        for (auto& [run, text] : MergeByRun(parts)) {
            const TextRun& r = block.runs[run];
            int size = PixelSize(r.size, scale);
            TextExtent m = measure(text, size, r.bold, r.italic);
            // For now x is the offset within the line and y holds the ascent, until the line's
            // place is known.
            p.pieces.push_back({text, r.color, size, r.bold, r.italic, p.width, m.ascent, m.width});
            p.width += m.width;
            p.height = std::max(p.height, m.lineHeight);
            p.ascent = std::max(p.ascent, m.ascent);
        }
        // An empty line takes its height from a measured space. The check for runs keeps size() -
        // 1 from wrapping round.
        if (p.pieces.empty() && !block.runs.empty()) {
            const TextRun& r = block.runs[std::min(line.emptyRun, block.runs.size() - 1)];
            TextExtent m = measure(" ", PixelSize(r.size, scale), r.bold, r.italic);
            p.height = m.lineHeight;
        }
        p.height *= block.lineSpacing;
        total += p.height;
        placed.push_back(std::move(p));
    }
    float y = box.y;
    // Text taller than the box gets a negative shift and sticks out equally at both ends.
    if (block.vertical == VerticalAlign::Middle) y += (box.height - total) / 2;
    if (block.vertical == VerticalAlign::Bottom) y += box.height - total;
    std::vector<TextPiece> out;
    for (Placed& p : placed) {
        float x = box.x;
        if (block.horizontal == HorizontalAlign::Center) x += (box.width - p.width) / 2;
        if (block.horizontal == HorizontalAlign::Right) x += box.width - p.width;
        for (TextPiece& piece : p.pieces) {
            // piece.y held the piece's ascent: line its baseline up with the line's.
            piece.y = y + (p.ascent - piece.y);
            piece.x += x;
            out.push_back(std::move(piece));
        }
        y += p.height;
    }
    return out;
}

}  // namespace frontend
