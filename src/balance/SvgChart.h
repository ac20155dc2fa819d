#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Balance {

// Text made safe inside HTML and SVG.
std::string Escape(std::string_view text);
// Amounts as a designer reads them at a glance: 950, 1.2k, 34M, 5.6B.
std::string ShortAmount(double value);
// A number with at most `decimals` decimals and no trailing zeros.
std::string Number(double value, int decimals = 1);

// One plot as inline SVG: a frame, two axes with round ticks (the vertical
// one linear or logarithmic), and marks placed in data units.
class SvgChart {
public:
    struct Frame {
        double width = 520, height = 250;
        double left = 60, right = 20, top = 34, bottom = 44;
    };
    struct Style {
        std::string stroke = "none";
        std::string fill = "none";
        double width = 1.5;
        double opacity = 1;
        bool dashed = false;
    };
    using Points = std::vector<std::pair<double, double>>;
    using Format = std::function<std::string(double)>;

    explicit SvgChart(std::string cssClass, Frame frame);
    explicit SvgChart(std::string cssClass) : SvgChart(std::move(cssClass), Frame{}) {}

    // data-* attributes on the <svg> element, for whoever reads the page.
    void Data(const std::string& name, const std::string& value);
    void Heading(const std::string& text);

    void XRange(double lo, double hi);
    // A logarithmic axis starts at 1 or above.
    void YRange(double lo, double hi, bool logarithmic = false);
    bool YLogarithmic() const { return yLog_; }
    double X(double v) const;
    double Y(double v) const;
    double PlotLeft() const { return frame_.left; }
    double PlotRight() const { return frame_.width - frame_.right; }
    double PlotTop() const { return frame_.top; }
    double PlotBottom() const { return frame_.height - frame_.bottom; }

    void XAxis(const std::string& label, const Format& format);
    void YAxis(const std::string& label, const Format& format);
    // Named places 1..n along the horizontal axis (bar charts).
    void XCategories(const std::string& label, const std::vector<std::string>& names);
    // Rows named on the left instead of a numeric vertical axis (strip plots).
    void RowLabel(double y, const std::string& text, const std::string& colour = "#333");

    // Marks in data units. Titles show when the pointer rests on a mark.
    void Line(const Points& points, const Style& style, const std::string& cssClass = "");
    void Area(const Points& upper, const Points& lower, const Style& style);
    void Dot(double x, double y, double radius, const Style& style, const std::string& title, const std::string& cssClass = "",
             const std::string& attributes = "");
    // A vertical band across the plot from x0 to x1.
    void XBand(double x0, double x1, const Style& style, const std::string& cssClass, const std::string& title);
    void Box(double x0, double y0, double x1, double y1, const Style& style, const std::string& title, const std::string& cssClass = "");
    void Text(double x, double y, const std::string& text, const std::string& colour, const std::string& anchor = "start",
              double dy = 0, double size = 11);
    // Names in their colours above the plot's right end: (name, colour).
    void Key(const std::vector<std::pair<std::string, std::string>>& items);
    // Text at pixel position (for notes that do not belong to a data point).
    void PixelText(double px, double py, const std::string& text, const std::string& colour, const std::string& anchor = "start",
                   double size = 11);

    std::string Svg() const;

    // About `count` round values covering lo..hi.
    static std::vector<double> Ticks(double lo, double hi, int count = 5);

private:
    std::string StyleAttributes(const Style& style) const;
    void BottomAxis(const std::string& label);  // the axis line and its name
    std::string cssClass_;
    std::string attributes_;
    Frame frame_;
    double x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1;
    bool yLog_ = false;
    std::string heading_;
    std::string back_;   // grid and axes, drawn first
    std::string marks_;  // everything else, in the order added
};

}  // namespace Balance
