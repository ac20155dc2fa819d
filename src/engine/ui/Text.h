#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class HorizontalWrap { Wrap = 0, Overflow = 1 };
enum class VerticalWrap { Truncate = 0, Overflow = 1 };

// A stretch of text in one style.
struct TextRun {
    std::string text;  // UTF-8
    Color color;
    float size = 36;   // canvas units
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Tags: <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name> (white, black, red, green, blue, yellow, cyan, magenta, grey,
// gray, orange, purple, brown, lime, silver, navy, teal, maroon, olive),
// <size=N>, <b>, <i> and their closing tags. Anything else that looks like a
// tag (unknown, malformed, or a closing tag that does not match) is text.
// Tags left open run to the end.
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base);

// Widths and heights of text; the backend installs one that knows its font,
// headless runs use a fixed-advance estimate.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float Width(std::string_view utf8, float size, bool bold) const = 0;
    virtual float LineHeight(float size) const { return size * 1.2f; }
    virtual float Ascent(float size) const { return size * 0.95f; }
};

class TextMetrics final : public System {
public:
    static TextMetrics& Of(World& world);
    void SetMeasurer(std::unique_ptr<TextMeasurer> m) {
        measurer_ = std::move(m);
        ++version_;
    }
    const TextMeasurer& Measurer() const;
    // Moves with every new measurer: every text measures anew.
    uint64_t Version() const { return version_; }

private:
    std::unique_ptr<TextMeasurer> measurer_;
    uint64_t version_ = 0;
};

// Text laid out in the rectangle's local space (pivot at the origin, y up).
struct PlacedRun {
    TextRun run;
    Vec2 baselineLeft;  // start of the run on its line's baseline
    float width = 0;
};
struct TextLine {
    std::vector<PlacedRun> runs;
    float baseline = 0;  // y
    float width = 0;
    float height = 0;
};
struct TextLayout {
    std::vector<TextLine> lines;
    Vec2 size;  // of the whole block
};

// What it measures goes through setters, so a fitter sizing to the text
// hears of each change.
class Text final : public Graphic {
    WK_COMPONENT(Text)
public:
    TextAnchor alignment = TextAnchor::UpperLeft;

    Text() { raycastTarget = false; }  // labels rarely catch the pointer
    void SetText(std::string t);
    const std::string& GetText() const { return text_; }
    float FontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float size);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    HorizontalWrap HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrap wrap);
    VerticalWrap VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrap wrap);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    // Runs as drawn: tag colours replace the text's colour, its alpha applies to all.
    std::vector<TextRun> Runs() const;
    // Lines and runs as drawn, measured with the world's text metrics. Wraps
    // at spaces (a word wider than the line is broken between characters) and
    // at '\n'; with Truncate, lines below the rectangle are dropped.
    TextLayout Layout() const;
    // Width of the whole text on one line (explicit line breaks still apply).
    float PreferredWidth() const;
    float PreferredHeight() const;

    void VisitFields(FieldVisitor& v) override;

private:
    void Changed();

    std::string text_;
    float fontSize_ = 36;
    bool bold_ = false;
    bool richText_ = true;
    HorizontalWrap horizontalOverflow_ = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow_ = VerticalWrap::Truncate;
    float lineSpacing_ = 1;
};

}  // namespace Engine
