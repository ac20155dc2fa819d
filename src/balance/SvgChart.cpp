/*
 * Turns plot data into one string of SVG markup. The ranges must be set before axes and marks are
 * added, because each of those calls converts data units to pixels at once and later range changes
 * don't move what is already written. Axis calls append to one buffer and mark calls to another,
 * and Svg() puts the axis buffer first, so the grid stays beneath the marks even if the axes are
 * added last.
 */
#include "balance/SvgChart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Balance {

// Works on raw text: each character is looked at once, and text that is already escaped gets its
// ampersands escaped again. Both quote characters are covered because Data() puts the result
// inside an attribute.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Number(double value, int decimals) {
    // NaN and infinities become a dash, so they never reach the trimming below.
    if (!std::isfinite(value)) return "–";
    std::string s = fmt::format("{:.{}f}", value, decimals);
    // Zeros are trimmed only after a decimal point, so 100 with no decimals keeps its zeros, while
    // 2.50 becomes 2.5 and 3.0 becomes 3.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.04 at one decimal is trimmed to -0, which is shown as plain 0.
    return s == "-0" ? "0" : s;
}

std::string ShortAmount(double value) {
    static const char* suffixes[] = {"", "k", "M", "B", "T", "q", "Q"};
    double v = std::fabs(value);
    size_t i = 0;
    // Stops at the last suffix, so still larger amounts just get more digits.
    while (v >= 1000 && i + 1 < std::size(suffixes)) {
        v /= 1000;
        ++i;
    }
    // Small leading figures keep more decimals: 1234 becomes 1.2k and 34000000 becomes 34M, while
    // without a suffix 0.25 stays 0.25, 12.34 becomes 12.3 and 950 stays 950.
    const std::string digits = i > 0 ? Number(v, v < 10 ? 1 : 0) : Number(v, v < 10 ? 2 : v < 100 ? 1 : 0);
    return (value < 0 ? "-" : "") + digits + suffixes[i];
}

SvgChart::SvgChart(std::string cssClass, Frame frame) : cssClass_(std::move(cssClass)), frame_(frame) {}

// Attributes accumulate, so a repeated name is written twice rather than replaced. The name itself
// goes in unescaped.
void SvgChart::Data(const std::string& name, const std::string& value) {
    attributes_ += fmt::format(" data-{}=\"{}\"", name, Escape(value));
}

void SvgChart::Heading(const std::string& text) { heading_ = text; }

void SvgChart::XRange(double lo, double hi) {
    x0_ = lo;
    // An empty or reversed range becomes one unit wide, so X() never divides by zero: 5 to 5 turns
    // into 5 to 6.
    x1_ = hi > lo ? hi : lo + 1;
}

void SvgChart::YRange(double lo, double hi, bool logarithmic) {
    yLog_ = logarithmic;
    if (yLog_) {
        // Both ends widen to whole powers of ten, so 30 to 4500 becomes 10 to 10000. Raising the
        // lower end to at least 1 keeps the logarithm defined for zero and negative input.
        lo = std::pow(10, std::floor(std::log10(std::max(lo, 1.0))));
        // Asking for at least ten times the lower end guarantees one full decade, even when all
        // values are equal.
        hi = std::pow(10, std::ceil(std::log10(std::max(hi, lo * 10))));
    }
    y0_ = lo;
    y1_ = hi > lo ? hi : lo + 1;
}

// Values outside the range are not clamped and land outside the plot. With the default frame and a
// range of 0 to 10, 5 maps to 60 + 0.5 * 440 = 280.
double SvgChart::X(double v) const { return PlotLeft() + (v - x0_) / (x1_ - x0_) * (PlotRight() - PlotLeft()); }

double SvgChart::Y(double v) const {
    double t;
    // Values below the axis start, zero included, are drawn on the bottom edge. On an axis from 10
    // to 10000, 1000 sits at (3 - 1) / (4 - 1), two thirds of the way up.
    if (yLog_) t = (std::log10(std::max(v, y0_)) - std::log10(y0_)) / (std::log10(y1_) - std::log10(y0_));
    else t = (v - y0_) / (y1_ - y0_);
    // SVG's vertical coordinate grows downwards, so larger values are subtracted from the bottom
    // edge.
    return PlotBottom() - t * (PlotBottom() - PlotTop());
}

std::vector<double> SvgChart::Ticks(double lo, double hi, int count) {
    if (!(hi > lo)) return {lo};
    const double raw = (hi - lo) / std::max(count, 1);
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    double step = magnitude;
    // Takes the first round step that is no smaller than the raw one. For 0 to 47 with count 5 the
    // raw step is 9.4, so the step is 10 and the ticks are 0, 10, 20, 30 and 40.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (magnitude * m >= raw) {
            step = magnitude * m;
            break;
        }
    std::vector<double> ticks;
    // The tiny tolerances keep an end tick that rounding has pushed just past a limit, and turn a
    // near-zero sum into an exact 0 for the label.
    for (double t = std::ceil(lo / step - 1e-9) * step; t <= hi + step * 1e-9; t += step) ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

void SvgChart::XAxis(const std::string& label, const Format& format) {
    for (double t : Ticks(x0_, x1_, 6)) {
        const double x = X(t);
        back_ += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#e4e4e4\"/>", x, PlotTop(), PlotBottom());
        back_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" font-size=\"11\" fill=\"#555\">{}</text>", x,
                             PlotBottom() + 15, Escape(format(t)));
    }
    BottomAxis(label);
}

void SvgChart::BottomAxis(const std::string& label) {
    back_ += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#888\"/>", PlotLeft(), PlotBottom(),
                         PlotRight(), PlotBottom());
    back_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" font-size=\"12\" fill=\"#333\">{}</text>",
                         (PlotLeft() + PlotRight()) / 2, frame_.height - 8, Escape(label));
}

// Name i is centred on i + 1 in data units, so the horizontal range has to cover 1 to n. For three
// names, 0.5 to 3.5 gives equal slots.
void SvgChart::XCategories(const std::string& label, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        back_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" font-size=\"11\" fill=\"#555\">{}</text>",
                             X(static_cast<double>(i + 1)), PlotBottom() + 15, Escape(names[i]));
    BottomAxis(label);
}

void SvgChart::YAxis(const std::string& label, const Format& format) {
    std::vector<double> ticks;
    if (yLog_) {
        // Multiplying by ten visits each decade line. The slack on the upper end keeps the top
        // line despite rounding.
        for (double t = y0_; t <= y1_ * 1.0001; t *= 10) ticks.push_back(t);
    } else {
        ticks = Ticks(y0_, y1_, 5);
    }
    for (double t : ticks) {
        const double y = Y(t);
        back_ += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>", PlotLeft(), y, PlotRight());
        back_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"11\" fill=\"#555\">{}</text>", PlotLeft() - 6,
                             y + 4, Escape(format(t)));
    }
    back_ += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#888\"/>", PlotLeft(), PlotTop(), PlotBottom());
    back_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#333\">{}</text>", PlotLeft(), PlotTop() - 8,
                         Escape(label + (yLog_ ? " (each line ×10)" : "")));
}

// The row position is in data units and goes through Y(), so YRange comes first here too.
void SvgChart::RowLabel(double y, const std::string& text, const std::string& colour) {
    back_ += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"#efefef\"/>", PlotLeft(), Y(y), PlotRight());
    back_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"11\" fill=\"{}\">{}</text>", PlotLeft() - 6,
                         Y(y) + 4, colour, Escape(text));
}

// Each attribute starts with a space, so the result can directly follow a closing quote.
std::string SvgChart::StyleAttributes(const Style& s) const {
    std::string out = fmt::format(" stroke=\"{}\" fill=\"{}\"", s.stroke, s.fill);
    if (s.stroke != "none") out += fmt::format(" stroke-width=\"{}\"", Number(s.width, 2));
    if (s.opacity < 1) out += fmt::format(" opacity=\"{}\"", Number(s.opacity, 2));
    if (s.dashed) out += " stroke-dasharray=\"6 4\"";
    return out;
}

void SvgChart::Line(const Points& points, const Style& style, const std::string& cssClass) {
    if (points.empty()) return;
    std::string d;
    for (const auto& [x, y] : points) d += fmt::format("{:.1f},{:.1f} ", X(x), Y(y));
    // Drops the trailing separator; the early return for no points ensures there is one to drop.
    d.pop_back();
    marks_ += fmt::format("<polyline{} points=\"{}\"{} stroke-linejoin=\"round\"/>",
                          cssClass.empty() ? "" : " class=\"" + cssClass + "\"", d, StyleAttributes(style));
}

void SvgChart::Area(const Points& upper, const Points& lower, const Style& style) {
    if (upper.empty() || lower.empty()) return;
    std::string d;
    for (const auto& [x, y] : upper) d += fmt::format("{:.1f},{:.1f} ", X(x), Y(y));
    // The lower edge is walked backwards so the outline is a single ring. Upper points at x 0 and
    // 1 are followed by lower points at x 1 and 0; going forwards would make the sides cross.
    for (auto it = lower.rbegin(); it != lower.rend(); ++it) d += fmt::format("{:.1f},{:.1f} ", X(it->first), Y(it->second));
    d.pop_back();
    marks_ += fmt::format("<polygon points=\"{}\"{}/>", d, StyleAttributes(style));
}

// The radius is in pixels, unlike the centre. The extra attributes are inserted as they stand, so
// they need their own leading space and escaped values.
void SvgChart::Dot(double x, double y, double radius, const Style& style, const std::string& title, const std::string& cssClass,
                   const std::string& attributes) {
    marks_ += fmt::format("<circle{}{} cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{}\"{}><title>{}</title></circle>",
                          cssClass.empty() ? "" : " class=\"" + cssClass + "\"", attributes, X(x), Y(y), Number(radius, 1),
                          StyleAttributes(style), Escape(title));
}

void SvgChart::XBand(double x0, double x1, const Style& style, const std::string& cssClass, const std::string& title) {
    // Clamping keeps the band inside the plot; one lying wholly outside shrinks to zero width but
    // is still written.
    const double a = std::clamp(X(x0), PlotLeft(), PlotRight()), b = std::clamp(X(x1), PlotLeft(), PlotRight());
    marks_ += fmt::format("<rect class=\"{}\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"{}><title>{}</title></rect>", cssClass, a,
                          PlotTop(), std::max(b - a, 0.0), PlotBottom() - PlotTop(), StyleAttributes(style), Escape(title));
}

void SvgChart::Box(double x0, double y0, double x1, double y1, const Style& style, const std::string& title, const std::string& cssClass) {
    // Corners may come in either order, since a rect needs a non-negative size. Unlike a band, a
    // box is not clipped to the plot.
    const double a = std::min(X(x0), X(x1)), b = std::max(X(x0), X(x1));
    const double top = std::min(Y(y0), Y(y1)), bottom = std::max(Y(y0), Y(y1));
    marks_ += fmt::format("<rect{} x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"{}><title>{}</title></rect>",
                          cssClass.empty() ? "" : " class=\"" + cssClass + "\"", a, top, b - a, bottom - top, StyleAttributes(style), Escape(title));
}

// The anchor point is in data units but dy is in pixels, positive meaning down.
void SvgChart::Text(double x, double y, const std::string& text, const std::string& colour, const std::string& anchor, double dy,
                    double size) {
    PixelText(X(x), Y(y) + dy, text, colour, anchor, size);
}

void SvgChart::PixelText(double px, double py, const std::string& text, const std::string& colour, const std::string& anchor, double size) {
    marks_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"{}\" font-size=\"{}\" fill=\"{}\">{}</text>", px, py, anchor,
                          Number(size, 1), colour, Escape(text));
}

// The text is anchored at its end and grows leftwards. The spaces between entries survive only
// because of the preserve setting.
void SvgChart::Key(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string spans;
    for (const auto& [name, colour] : items)
        spans += fmt::format("<tspan fill=\"{}\">{}■ {}</tspan>", colour, spans.empty() ? "" : "   ", Escape(name));
    marks_ += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"11\" xml:space=\"preserve\">{}</text>", PlotRight(),
                          PlotTop() - 8, spans);
}

// Leaves the chart unchanged, so it can be called again after more marks. Later marks cover
// earlier ones.
std::string SvgChart::Svg() const {
    std::string out = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"{}\"{} width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\" role=\"img\">",
        cssClass_, attributes_, Number(frame_.width), Number(frame_.height), Number(frame_.width), Number(frame_.height));
    if (!heading_.empty())
        out += fmt::format("<text x=\"4\" y=\"14\" font-size=\"13\" font-weight=\"bold\" fill=\"#222\">{}</text>", Escape(heading_));
    out += back_;
    out += marks_;
    out += "</svg>";
    return out;
}

}  // namespace Balance
