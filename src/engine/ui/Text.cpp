/*
 * Turns a string with optional tags into measured, positioned lines. Runs splits the text into
 * stretches of one style, Tokenize regroups them into words that may cross styles, and LayoutRuns
 * packs the words into lines within a width limit. Layout then shifts those lines into the
 * rectangle, while PreferredWidth and PreferredHeight stop at the block's size. All three measure
 * through the world's TextMetrics, so their results hold only for the measurer installed at the
 * time.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/NumberText.h"
#include "engine/ui/Setting.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(Text)

namespace {

// Reads the length from the lead byte's high bits: 0xE2 shifted right by 4 is 0xE, so 3 bytes. A
// cut-off sequence at the end can claim more bytes than are left, so callers must bound the slice
// they take.
size_t CodepointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts as one character
}

size_t CountCodepoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CodepointLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// Estimate for runs without a font: Quicksand-like average advance.
class FixedAdvanceMeasurer final : public TextMeasurer {
public:
    // Four regular characters at size 36 measure 4 * 36 * 0.5 = 72 units, and bold ones 79.2.
    float Width(std::string_view utf8, float size, bool bold) const override {
        return static_cast<float>(CountCodepoints(utf8)) * size * (bold ? 0.55f : 0.5f);
    }
};

bool NamedColor(std::string_view name, Color& out) {
    struct Entry { const char* name; Color c; };
    static const Entry kNames[] = {
        {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}}, {"yellow", {1, 1, 0, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"lime", {0, 1, 0, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"navy", {0, 0, 0.5f, 1}}, {"teal", {0, 0.5f, 0.5f, 1}},
        {"maroon", {0.5f, 0, 0, 1}}, {"olive", {0.5f, 0.5f, 0, 1}},
    };
    for (auto& e : kNames)
        if (name == e.name) { out = e.c; return true; }
    return false;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

// Open colours and sizes are stacks, bold and italic are counters, so a closing tag brings back
// what the enclosing one had set. The kinds close independently: bold may end inside an italic
// stretch and leave the italic running.
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    auto style = [&] {
        TextRun r;
        r.color = colors.empty() ? base.color : colors.back();
        r.size = sizes.empty() ? base.size : sizes.back();
        r.bold = base.bold || bold > 0;
        r.italic = base.italic || italic > 0;
        return r;
    };
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        TextRun r = style();
        // Joining equal neighbours keeps a refused tag in one run with the text around it.
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == r.color && last.size == r.size && last.bold == r.bold && last.italic == r.italic) {
                last.text.append(s);
                return;
            }
        }
        r.text = std::string(s);
        runs.push_back(std::move(r));
    };
    // Applies the tag if it is one we know; false leaves it as text.
    auto apply = [&](std::string_view tag) {
        if (tag == "b") { ++bold; return true; }
        if (tag == "i") { ++italic; return true; }
        // A closing tag with nothing open is refused, which also keeps the counter from going
        // below zero.
        if (tag == "/b") { if (bold == 0) return false; --bold; return true; }
        if (tag == "/i") { if (italic == 0) return false; --italic; return true; }
        if (tag == "/color") { if (colors.empty()) return false; colors.pop_back(); return true; }
        if (tag == "/size") { if (sizes.empty()) return false; sizes.pop_back(); return true; }
        if (tag.starts_with("color=")) {
            std::string value(Unquote(tag.substr(6)));
            Color c;
            bool ok = value.starts_with("#") ? Color::FromHex(value.c_str(), c) : NamedColor(value, c);
            if (!ok) return false;
            colors.push_back(c);
            return true;
        }
        if (tag.starts_with("size=")) {
            std::string_view value = Unquote(tag.substr(5));
            float n = 0;
            // Written as a negated test so that NaN is refused along with zero and negative sizes.
            if (!Engine::ParseNumber(value, n) || !(n > 0)) return false;
            sizes.push_back(n);
            return true;
        }
        return false;
    };
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // A '<' opens a tag only if a '>' comes before the next '<'; otherwise it is plain
            // text and the scan moves on to the later one.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view before = text.substr(plainStart, i - plainStart);
                // The text before the tag keeps the style it was written in.
                append(before);
                if (apply(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    plainStart = i;
                    continue;
                }
                plainStart = i;  // not a tag: keep it as text
            }
        }
        ++i;
    }
    append(text.substr(plainStart));
    return runs;
}

TextMetrics& TextMetrics::Of(World& world) {
    if (auto* m = world.GetSystem<TextMetrics>()) return *m;
    return world.AddSystem(std::make_unique<TextMetrics>());
}

const TextMeasurer& TextMetrics::Measurer() const {
    static const FixedAdvanceMeasurer fallback;
    if (measurer_) return *measurer_;
    return fallback;
}

std::vector<TextRun> Text::Runs() const {
    // Tag colours replace the text's colour; the text's alpha (a fade) still applies to all.
    Color c = DrawColor();
    TextRun base;
    // Alpha starts at 1 because the loop below multiplies the text's alpha into every run once: at
    // 0.5, plain runs end at 0.5 and a tag colour with alpha 0.5 ends at 0.25.
    base.color = {c.r, c.g, c.b, 1};
    base.size = fontSize_;
    base.bold = bold_;
    std::vector<TextRun> runs;
    if (!richText_) {
        if (text_.empty()) return {};
        base.text = text_;
        runs.push_back(base);
    } else {
        runs = ParseRichText(text_, base);
    }
    for (auto& r : runs) r.color.a *= c.a;
    return runs;
}

namespace {

struct Segment {
    size_t run;
    std::string text;
};

// A word with the spaces after it, or a line break.
struct Token {
    std::vector<Segment> word, spaces;
    bool newline = false;
};

void Add(std::vector<Segment>& segs, size_t run, std::string_view s) {
    if (!segs.empty() && segs.back().run == run) segs.back().text.append(s);
    else segs.push_back({run, std::string(s)});
}

// Starts with one token so that back() is valid, and opens another after a line break or when a
// word follows spaces. "ab cd\n" gives ab with its space, cd with the break, and an empty token.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens(1);
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (size_t i = 0; i < s.size();) {
            size_t len = CodepointLength(static_cast<unsigned char>(s[i]));
            std::string_view ch(s.data() + i, std::min(len, s.size() - i));
            if (ch == "\n") {
                tokens.back().newline = true;
                tokens.emplace_back();
            } else if (ch == " ") {
                Add(tokens.back().spaces, r, ch);
            } else {
                if (!tokens.back().spaces.empty()) tokens.emplace_back();
                Add(tokens.back().word, r, ch);
            }
            i += len;
        }
    }
    return tokens;
}

// Collects one line at a time: Append grows it, Break finishes it and starts over. It refers to
// the caller's runs and measurer, so it must not outlive them.
struct LineBuilder {
    const std::vector<TextRun>& runs;
    const TextMeasurer& m;
    float baseSize;
    std::vector<TextLine> lines;
    std::vector<Segment> current;
    float width = 0;         // without trailing spaces
    float widthSpaces = 0;   // with them

    float Width(const std::vector<Segment>& segs) const {
        float w = 0;
        for (auto& s : segs) w += m.Width(s.text, runs[s.run].size, runs[s.run].bold);
        return w;
    }
    void Append(const std::vector<Segment>& segs, bool spaces) {
        for (auto& s : segs) Add(current, s.run, s.text);
        widthSpaces += Width(segs);
        if (!spaces) width = widthSpaces;
    }
    // Called with nothing collected it still adds a line, which is how blank lines come about.
    // Runs are placed from x 0 on a baseline of 0; Layout moves them into the rectangle.
    void Break() {
        TextLine line;
        float x = 0;
        // Trailing spaces are not drawn and do not count for alignment.
        while (!current.empty()) {
            std::string& t = current.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            // A segment that was all spaces is dropped and the one before it trimmed too, since
            // the spaces may span several styles.
            if (!t.empty()) break;
            current.pop_back();
        }
        for (auto& s : current) {
            PlacedRun p;
            p.run = runs[s.run];
            p.run.text = s.text;
            p.width = m.Width(s.text, p.run.size, p.run.bold);
            p.baselineLeft = {x, 0};
            x += p.width;
            line.runs.push_back(std::move(p));
        }
        line.width = x;
        lines.push_back(std::move(line));
        current.clear();
        width = widthSpaces = 0;
    }
};

}  // namespace

namespace {

// Fills lines greedily. Spaces count when the next word is tried but not at a line's end: with a
// limit of 100 and 60 used, spaces included, a word of 50 moves down and one of 40 stays.
TextLayout LayoutRuns(const std::vector<TextRun>& runs, const TextMeasurer& m, float baseSize, float maxWidth, float lineSpacing) {
    LineBuilder b{runs, m, baseSize, {}, {}, 0, 0};
    for (const Token& t : Tokenize(runs)) {
        if (!t.word.empty()) {
            float w = b.Width(t.word);
            if (!b.current.empty() && b.widthSpaces + w > maxWidth) b.Break();
            if (w > maxWidth && b.current.empty()) {
                // A word longer than the line breaks between characters.
                for (auto& seg : t.word) {
                    const TextRun& run = runs[seg.run];
                    for (size_t i = 0; i < seg.text.size();) {
                        size_t len = CodepointLength(static_cast<unsigned char>(seg.text[i]));
                        std::string ch = seg.text.substr(i, len);
                        float cw = m.Width(ch, run.size, run.bold);
                        // The first character of a line goes in whatever its width, so no blank
                        // lines appear even when the limit is zero.
                        if (!b.current.empty() && b.widthSpaces + cw > maxWidth) b.Break();
                        b.Append({{seg.run, ch}}, false);
                        i += len;
                    }
                }
            } else {
                b.Append(t.word, false);
            }
        }
        if (!t.spaces.empty()) b.Append(t.spaces, true);
        if (t.newline) b.Break();
    }
    // The last line has no break of its own. This also gives empty text one blank line, so its
    // block is as high as a line of the base size.
    b.Break();

    TextLayout out;
    float y = 0;
    for (TextLine& line : b.lines) {
        float lh = 0, asc = 0;
        for (auto& r : line.runs) {
            lh = std::max(lh, m.LineHeight(r.run.size));
            asc = std::max(asc, m.Ascent(r.run.size));
        }
        if (line.runs.empty()) {
            lh = m.LineHeight(baseSize);
            asc = m.Ascent(baseSize);
        }
        line.height = lh * lineSpacing;
        // Line spacing stretches the step to the next line but not the ascent. At size 36 with
        // TextMeasurer's default heights and spacing 1, the baselines fall at -34.2 and then
        // -77.4.
        line.baseline = y - asc;  // from the block's top, y up
        y -= line.height;
        out.size.x = std::max(out.size.x, line.width);
    }
    out.size.y = -y;
    out.lines = std::move(b.lines);
    return out;
}

}  // namespace

TextLayout Text::Layout() const {
    const TextMeasurer& m = TextMetrics::Of(world()).Measurer();
    auto* rt = Rect();
    Engine::Rect r = rt ? rt->GetRect() : Engine::Rect{};
    float maxWidth = horizontalOverflow_ == HorizontalWrap::Wrap ? r.w : std::numeric_limits<float>::infinity();
    TextLayout lay = LayoutRuns(Runs(), m, fontSize_, maxWidth, lineSpacing_);

    // The anchor's number packs both directions: MiddleRight is 5, so col 2 and row 1. Each step
    // shifts by half of the free space: in row 1, a block 40 high in a rectangle 100 high starts
    // 30 below the top.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = r.y + r.h - (r.h - lay.size.y) * 0.5f * row;
    float bottom = r.y;
    // Only the list of lines shrinks under Truncate; lay.size still describes the whole block.
    std::vector<TextLine> kept;
    for (TextLine& line : lay.lines) {
        float baseline = top + line.baseline;
        // Truncate drops lines whose baseline falls below the rectangle.
        if (verticalOverflow_ == VerticalWrap::Truncate && baseline < bottom - 0.01f) break;
        line.baseline = baseline;
        float x = r.x + (r.w - line.width) * 0.5f * col;
        for (auto& p : line.runs) p.baselineLeft = {p.baselineLeft.x + x, baseline};
        kept.push_back(std::move(line));
    }
    lay.lines = std::move(kept);
    return lay;
}

float Text::PreferredWidth() const {
    const TextMeasurer& m = TextMetrics::Of(world()).Measurer();
    return LayoutRuns(Runs(), m, fontSize_, std::numeric_limits<float>::infinity(), lineSpacing_).size.x;
}

// Wraps at the rectangle's present width, so that width must be settled before the height is asked
// for. Without a rectangle nothing wraps.
float Text::PreferredHeight() const {
    const TextMeasurer& m = TextMetrics::Of(world()).Measurer();
    auto* rt = Rect();
    float maxWidth = horizontalOverflow_ == HorizontalWrap::Wrap && rt ? rt->Size().x : std::numeric_limits<float>::infinity();
    return LayoutRuns(Runs(), m, fontSize_, maxWidth, lineSpacing_).size.y;
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("bold", bold_);
    UIFields::Enum(v, "alignment", alignment, 9, "0..8 (upper left to lower right)");
    v.Field("richText", richText_);
    UIFields::Enum(v, "horizontalOverflow", horizontalOverflow_, 2, "0 (wrap) or 1 (overflow)");
    UIFields::Enum(v, "verticalOverflow", verticalOverflow_, 2, "0 (truncate) or 1 (overflow)");
    v.Field("lineSpacing", lineSpacing_);
    if (!(fontSize_ > 0)) throw TemplateError("field 'fontSize': must be positive");
    // The fields are handed to the visitor directly, past the setters, so the change is reported
    // without comparing.
    Changed();
}

void Text::Changed() {
    if (auto* rt = Rect()) rt->MarkContentChanged();
}

// Setting the text it already has marks nothing, so callers may repeat it freely; the other
// setters follow the same rule.
void Text::SetText(std::string t) {
    if (ChangeSetting(text_, std::move(t))) Changed();
}

void Text::SetFontSize(float size) {
    if (ChangeSetting(fontSize_, size)) Changed();
}

void Text::SetBold(bool bold) {
    if (ChangeSetting(bold_, bold)) Changed();
}

void Text::SetRichText(bool rich) {
    if (ChangeSetting(richText_, rich)) Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrap wrap) {
    if (ChangeSetting(horizontalOverflow_, wrap)) Changed();
}

void Text::SetVerticalOverflow(VerticalWrap wrap) {
    if (ChangeSetting(verticalOverflow_, wrap)) Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (ChangeSetting(lineSpacing_, spacing)) Changed();
}

}  // namespace Engine
