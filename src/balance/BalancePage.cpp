/*
 * Turns one finished balance run, or two to be compared, into a single HTML page with its styles
 * and SVG charts written inline. The constructor builds one side per run; Html then joins the
 * sections, and those methods are const and return HTML text, so they can run in any order.
 * Figures come from two places: the run's JSON summary gives stage times, seed lists and errors,
 * while the RunSeries of a side gives gold, income, purchases and hourly numbers. Sections loop
 * over the sides in the same order, so the first side is this run and the second, if present, the
 * compared one.
 */
#include "balance/BalancePage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "balance/SvgChart.h"

namespace Balance {

namespace {

constexpr const char* kAimColour = "#2e9e44";
constexpr const char* kBad = "#c0392b";
// Products are told apart by colour; the two runs by solid and dashed lines.
constexpr const char* kProductColours[] = {"#6a3d9a", "#e31a8c", "#1b9e77", "#b8860b", "#1f78b4", "#d95f02", "#666666", "#8c564b"};

// Times under 10 minutes ask Number for precision 1 and longer ones for 0, so short stages stay
// distinguishable without cluttering long ones.
std::string Minutes(double m) { return Number(m, m < 10 ? 1 : 0) + " min"; }
// Both ends pick their own precision by the same limit of 10, and the unit is written once, by
// Minutes at the upper end.
std::string MinuteRange(double lo, double hi) { return Number(lo, lo < 10 ? 1 : 0) + "–" + Minutes(hi); }

// Stage-time rows: tall enough for the aim label above the band and the median's below.
constexpr double kRowPixels = 96;
// The band fills 0.68 of a row, about 65 of its 96 pixels, leaving some 15 above and below for the
// labels. It also limits how far dots may stack in StageTimes, so raising it takes room from the
// labels and adds stack levels.
constexpr double kBandHalf = 0.34;  // of a row

// Takes a JSON array of plain seed numbers: [3, 7, 12] becomes "3, 7, 12" and an empty array an
// empty string. An element that is an object makes get throw, so callers holding objects must pull
// the seeds out first.
std::string SeedList(const nlohmann::json& seeds) {
    std::string out;
    for (const auto& s : seeds) out += (out.empty() ? "" : ", ") + std::to_string(s.get<uint32_t>());
    return out;
}

// Median and spread of each minute's values, for the line and the band.
struct SpreadLine {
    // low and high get a point for each minute with samples; median may hold fewer, so take the
    // last minute from high or low.
    SvgChart::Points median, low, high;
    // bottom is the lowest value above zero and stays infinite when there is none; callers must
    // test it with isfinite before using it.
    double top = 0, bottom = std::numeric_limits<double>::infinity();
};
// The map runs in minute order, so the points come out left to right. seeds is the total that the
// half rule for the median is measured against: with 9 seeds, a minute with 5 values still gets a
// median point (10 >= 9) and one with 4 does not (8 < 9).
SpreadLine LineOf(const std::map<int, std::vector<double>>& byMinute, size_t seeds) {
    SpreadLine out;
    for (const auto& [minute, values] : byMinute) {
        const Spread s = SpreadOf(values);
        out.low.push_back({minute, s.low});
        out.high.push_back({minute, s.high});
        // The median of the few slow seeds left would wander; it stops when half have moved on.
        if (s.count * 2 >= seeds) out.median.push_back({minute, s.median});
        out.top = std::max(out.top, s.high);
        // Zeros are left out because bottom may become the start of a logarithmic axis, which
        // cannot show zero. Lows of 0, 40 and 25 give 25.
        if (s.low > 0) out.bottom = std::min(out.bottom, s.low);
    }
    return out;
}

// The html goes in as it is, markup included, so callers must Escape any text that comes from a
// run before passing it.
std::string Paragraph(const std::string& cssClass, const std::string& html) { return "<p class=\"" + cssClass + "\">" + html + "</p>\n"; }

}  // namespace

// The sides keep pointers to the runs, not copies, so both runs must outlive the page. The push
// order matters: other methods take side 0 as this run for the header, the links and the
// percentage, and draw side 1 dashed or hollow.
BalancePage::BalancePage(const LoadedRun& run, const LoadedRun* compared) {
    sides_.push_back({&run, RunSeries(run), "this run", "#1f6fb2", "#9cc3e6"});
    if (compared) sides_.push_back({compared, RunSeries(*compared), "compared run", "#d9822b", "#f3c99b"});
}

// Returns a pointer into the run's own summary, valid as long as the run is, or null if the stage
// has no entry there. The summary is read as const, where operator[] needs the key to exist, so
// "stages" must be present.
const nlohmann::json* BalancePage::StageEntry(const LoadedRun& run, int32_t stageId) {
    for (const auto& s : run.summary["stages"])
        if (s.value("stageId", 0) == stageId) return &s;
    return nullptr;
}

// The union of both runs' stages, in ascending order and without duplicates. A stage that just one
// run has still gets its sections, and callers must expect StageEntry to return null for the other
// run.
std::vector<int32_t> BalancePage::StageIds() const {
    std::set<int32_t> ids;
    for (const Side& side : sides_)
        for (const auto& s : side.run->summary["stages"]) ids.insert(s.value("stageId", 0));
    return {ids.begin(), ids.end()};
}

// The folder path is escaped because it comes from outside and may hold characters that HTML would
// read as markup.
std::string BalancePage::SideKey() const {
    std::string out;
    for (const Side& side : sides_)
        out += fmt::format("{}<span class=\"key\" style=\"background:{}\"></span> {} ({})", out.empty() ? "" : " &nbsp; ", side.colour,
                           Escape(side.name), Escape(side.run->dir.string()));
    return out;
}

void BalancePage::NameRuns(SvgChart& chart) const {
    // With a single run there is nothing to tell apart, so the chart gets no key.
    if (sides_.size() < 2) return;
    std::vector<std::pair<std::string, std::string>> items;
    for (const Side& side : sides_) items.push_back({side.name, side.colour});
    chart.Key(items);
}

std::string BalancePage::Html() const {
    std::string html = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Whiskerdom balance report</title>
<style>
body{font-family:"Quicksand","DejaVu Sans",sans-serif;color:#222;margin:24px auto;max-width:1040px;padding:0 12px;background:#fcfbf8}
h1{font-size:24px;margin-bottom:4px}h2{font-size:19px;margin-top:36px;border-bottom:2px solid #e2ddd3;padding-bottom:4px}
h3{font-size:15px;margin:22px 0 4px}
p{margin:4px 0 8px;line-height:1.4}.note{color:#555;font-size:13px}
table{border-collapse:collapse;font-size:13px;margin:8px 0}td,th{border:1px solid #ddd;padding:4px 8px;text-align:right}
th{background:#f1ede4}td:first-child,th:first-child{text-align:left}
.key{display:inline-block;width:12px;height:12px;border-radius:2px;vertical-align:-1px}
.good{color:#217a35;font-weight:bold}.bad{color:#c0392b;font-weight:bold}
.problem{background:#fdecea;border:1px solid #f5c2bc;padding:8px 12px;border-radius:6px}
.ok{background:#eaf6ec;border:1px solid #bfe3c6;padding:8px 12px;border-radius:6px}
pre{white-space:pre-wrap;font-size:12px;margin:4px 0}
svg{display:block;margin:4px 0;background:#fff;border:1px solid #eee;border-radius:4px}
.pair{display:flex;gap:12px;flex-wrap:wrap}
</style></head><body>
)";
    html += Header();
    html += AtAGlance();
    html += Problems();
    // One list serves the three per-stage sections, so they show the same stages in the same
    // order.
    const std::vector<int32_t> stages = StageIds();
    html += "<h2>Time to complete each stage</h2>\n";
    // The wording takes its limits from the PacingAim constants, while the drawn bands take theirs
    // from aimMinutes in the summary. The two match as long as the summary was written with the
    // same constants.
    html += Paragraph("note", fmt::format("One dot per seed (its number inside); the green band is the aimed time: stage 1 in {}–{} game minutes, "
                                          "every later stage {}–{}× the median of the stage before. A hollow dot is a seed still on the "
                                          "stage when its run ended.",
                                          Number(PacingAim::kFirstStageLow), Number(PacingAim::kFirstStageHigh),
                                          Number(PacingAim::kLaterStageLow), Number(PacingAim::kLaterStageHigh)));
    for (int32_t id : stages) html += StageTimes(id);
    html += "<h2>Gold and income over each stage</h2>\n";
    html += Paragraph("note", "Minutes since the stage began. Line: the median seed (drawn while at least half the seeds are still on the "
                              "stage); shaded: lowest to highest seed. Income is the gold from sales and tips earned in that minute.");
    for (int32_t id : stages) html += Money(id);
    html += "<h2>Purchases</h2>\n";
    // Starting from a std::string is what lets the + join the literals and the conditional text;
    // two bare literals cannot be added.
    html += Paragraph("note", std::string("Minutes since the stage began. Products: the level reached over time (median across seeds; each line "
                                          "starts where the product was unlocked)") +
                                  (sides_.size() > 1 ? "; solid lines this run, dashed the compared run" : "") +
                                  ". Shop upgrades: one dot per seed when it bought the upgrade, a bar at the median.");
    for (int32_t id : stages) html += Purchases(id);
    html += PerHour();
    html += Seeds();
    html += "</body></html>\n";
    return html;
}

// Describes this run from its summary. Missing plain values fall back to 0, 1 or empty text, but
// the "seeds" object itself must be there.
std::string BalancePage::Header() const {
    const auto& s = sides_.front().run->summary;
    std::string out = "<h1>Whiskerdom balance report</h1>\n";
    const std::string content = s.value("content", "");
    out += Paragraph("note", fmt::format("Seeds {}–{}, {} game minutes each, played by the greedy bot on {}; {} at once, {:.1f} s of wall time.",
                                         s["seeds"].value("first", 0), s["seeds"].value("last", 0), Number(s.value("minutes", 0.0)),
                                         content.empty() ? "the game's content" : "content " + Escape(content), s.value("jobs", 1),
                                         s.value("wallSeconds", 0.0)));
    if (sides_.size() > 1) {
        const auto& c = sides_[1].run->summary;
        out += Paragraph("", "Two runs on the same axes: " + SideKey() + ".");
        // The compared run states its own seeds and length because nothing here requires them to
        // equal this run's.
        out += Paragraph("note", fmt::format("The compared run: seeds {}–{}, {} game minutes each.", c["seeds"].value("first", 0),
                                             c["seeds"].value("last", 0), Number(c.value("minutes", 0.0))));
    }
    return out;
}

// Builds one row per stage with four cells per side, plus a percentage cell when there are two
// sides. Whatever path a side takes below, it must fill four columns and add one entry to medians,
// or the later cells shift.
std::string BalancePage::AtAGlance() const {
    std::string out = "<h2>At a glance</h2>\n<table class=\"glance\"><tr><th>Stage</th>";
    for (const Side& side : sides_)
        out += fmt::format("<th>{}aimed</th><th>median (fastest–slowest)</th><th>in the aim</th>"
                           "<th>finished</th>",
                           sides_.size() > 1 ? fmt::format("<span class=\"key\" style=\"background:{}\"></span> ", side.colour) : "");
    if (sides_.size() > 1) out += "<th>median, this run against the compared</th>";
    out += "</tr>\n";
    for (int32_t id : StageIds()) {
        out += fmt::format("<tr><td>Stage {}</td>", id);
        std::vector<double> medians;
        for (const Side& side : sides_) {
            const nlohmann::json* e = StageEntry(*side.run, id);
            if (!e) {
                // Spans the side's four columns: aimed, median, in the aim and finished.
                out += "<td colspan=\"4\">not reached</td>";
                // -1 stands for "no median". It keeps medians at one entry per side, so medians[1]
                // exists below, and it fails the > 0 test there.
                medians.push_back(-1);
                continue;
            }
            // A stage without an aim yields an empty array, which fails the size test and shows a
            // dash.
            const auto aim = e->value("aimMinutes", nlohmann::json::array());
            out += aim.size() == 2 ? "<td>" + MinuteRange(aim[0], aim[1]) + "</td>" : "<td>–</td>";
            const size_t finished = (*e)["finished"].size();
            // Adds up the four lists a seed can be in for this stage, so it is the total for the
            // last column: 5 finished, 2 unfinished, 1 not reached and 0 failed shows "5 of 8".
            const size_t reached = finished + (*e)["unfinished"].size() + (*e)["notReached"].size() + (*e)["failed"].size();
            if (finished) {
                out += fmt::format("<td>{} ({}–{})</td>", Minutes(e->value("medianMinutes", 0.0)), Number(e->value("fastestMinutes", 0.0)),
                                   Number(e->value("slowestMinutes", 0.0)));
                const int in = e->value("inAim", 0);
                // Measured against the seeds that finished, not all seeds. The cell is green when
                // all finishers were in the aim: 5 of 5 is good, 4 of 5 is bad.
                out += fmt::format("<td class=\"{}\">{} of {}</td>", static_cast<size_t>(in) == finished ? "good" : "bad", in, finished);
            } else {
                out += "<td>–</td><td>–</td>";
            }
            out += fmt::format("<td>{} of {}</td>", finished, reached);
            medians.push_back(finished ? e->value("medianMinutes", 0.0) : -1);
        }
        // Positive means this run was slower: medians of 12 and 10 minutes give +20 %, 9 and 12
        // give -25 %. Testing that both are above 0 also keeps the division away from zero and
        // from the -1 marker.
        if (sides_.size() > 1)
            out += medians[0] > 0 && medians[1] > 0 ? fmt::format("<td>{:+.0f} %</td>", (medians[0] / medians[1] - 1) * 100) : "<td>–</td>";
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

// Collects the problem seeds of all sides into body first, because whether body stayed empty
// decides between the green box and the red one.
std::string BalancePage::Problems() const {
    std::string body;
    for (const Side& side : sides_) {
        for (const auto& r : side.run->summary["runs"]) {
            const uint32_t seed = r.value("seed", 0u);
            const int exitCode = r.value("exitCode", 0);
            const int errors = r.value("errors", 0);
            // A seed is skipped when it exited with 0, logged no error lines and has no
            // reportError; any one of the three is enough to list it.
            if (exitCode == 0 && errors == 0 && !r.contains("reportError")) continue;
            body += fmt::format("<h3><span class=\"key\" style=\"background:{}\"></span> Seed {}{}</h3>\n", side.colour, seed,
                                sides_.size() > 1 ? " (" + side.name + ")" : "");
            if (exitCode != 0) body += Paragraph("bad", fmt::format("The game exited with code {}.", exitCode));
            if (r.contains("reportError")) body += Paragraph("bad", Escape(r.value("reportError", "")) + ".");
            if (errors > 0) {
                body += Paragraph("", fmt::format("{} error line{} in the log:", errors, errors == 1 ? "" : "s"));
                std::string lines;
                for (const auto& l : r.value("errorLines", nlohmann::json::array())) lines += Escape(l.get<std::string>()) + "\n";
                // errors is the full count while errorLines may hold fewer, so the ellipsis shows
                // that lines were left out: a count of 40 with 20 lines kept gets one.
                if (errors > static_cast<int>(r.value("errorLines", nlohmann::json::array()).size())) lines += "…\n";
                body += "<pre>" + lines + "</pre>\n";
            }
            // Error lines alone are already shown above; the log's end is added when the game
            // exited badly or its report had a problem.
            if (exitCode != 0 || r.contains("reportError")) {
                // The end of the seed's own output usually says what went wrong.
                std::ifstream in(side.run->dir / r.value("log", ""));
                // If the log cannot be opened, the first getline fails, tail stays empty and the
                // paragraph is left out.
                std::vector<std::string> tail;
                for (std::string line; std::getline(in, line);) {
                    tail.push_back(line);
                    // Dropping the oldest line once there are 13 leaves the last 12, so a long log
                    // is read through without being held in memory.
                    if (tail.size() > 12) tail.erase(tail.begin());
                }
                std::string text;
                for (const auto& l : tail) text += Escape(l) + "\n";
                if (!text.empty()) body += Paragraph("note", "The end of its log:") + "<pre>" + text + "</pre>\n";
            }
        }
    }
    std::string out = "<h2>Errors</h2>\n";
    if (body.empty()) return out + "<div class=\"ok errors-none\">No seed logged an error line or failed to finish its run.</div>\n";
    return out + "<div class=\"problem errors\">" + body + "</div>\n";
}

// Draws one row per side, this run on top, and returns the chart followed by its notes. The notes
// are gathered in the same loop as the rows, so they come in the same order.
std::string BalancePage::StageTimes(int32_t stageId) const {
    const double rows = static_cast<double>(sides_.size());
    // The longest time on either side, finished or not, and the upper end of the aim set the axis,
    // so neither a dot nor the band falls outside it. With times up to 30 and an aim up to 40, the
    // axis ends at 42.4.
    double right = 0;
    for (const Side& side : sides_)
        if (const nlohmann::json* e = StageEntry(*side.run, stageId)) {
            for (const char* part : {"finished", "unfinished"})
                for (const auto& f : (*e)[part]) right = std::max(right, f.value("minutes", 0.0));
            if (e->contains("aimMinutes")) right = std::max(right, (*e)["aimMinutes"][1].get<double>());
        }
    // The height is the rows plus 44 pixels above and 44 below: 184 for one run, 280 for two. One
    // unit on the y axis is therefore kRowPixels high, which the stacking step below depends on.
    SvgChart chart("stage-time", {1000, 44 + kRowPixels * rows + 44, 100, 24, 44, 44});
    chart.Data("stage", std::to_string(stageId));
    chart.Heading(fmt::format("Stage {}: game minutes to complete it", stageId));
    // The floor of 1 keeps the axis from having zero width when no side has any time to show.
    chart.XRange(0, std::max(right * 1.06, 1.0));
    chart.YRange(0, rows);
    chart.XAxis("game minutes on the stage", [](double v) { return Number(v); });

    std::string notes;
    for (size_t r = 0; r < sides_.size(); ++r) {
        const Side& side = sides_[r];
        // The y axis grows upward, so rows are counted down from the top: with two sides the
        // middles are 1.5 for this run and 0.5 for the compared one.
        const double mid = rows - static_cast<double>(r) - 0.5;
        chart.RowLabel(mid, side.name, side.colour);
        const nlohmann::json* e = StageEntry(*side.run, stageId);
        if (!e) {
            // The row keeps its label and place even without data, so the rows still line up with
            // the sides.
            chart.Text(0, mid, "  no seed reached this stage", "#777", "start", 4);
            continue;
        }
        if (e->contains("aimMinutes")) {
            const double lo = (*e)["aimMinutes"][0], hi = (*e)["aimMinutes"][1];
            chart.Box(lo, mid - kBandHalf, hi, mid + kBandHalf, {kAimColour, kAimColour, 1, 0.16, true},
                      fmt::format("aimed: {} to {}", Minutes(lo), Minutes(hi)), "aim");
            chart.Text(lo, mid + kBandHalf, "aim " + MinuteRange(lo, hi), kAimColour, "start", -4);
        }
        // Under the dots, so no seed hides behind it.
        if (e->contains("medianMinutes")) {
            const double med = (*e)["medianMinutes"];
            // The line runs 0.05 of a row, about 5 pixels, below the band to lead down to its
            // label.
            chart.Line({{med, mid - kBandHalf - 0.05}, {med, mid + kBandHalf}}, {side.colour, "none", 2, 1, false}, "median");
            chart.Text(med, mid - kBandHalf, "median " + Minutes(med), side.colour, "middle", 13);
        }
        struct Mark {
            uint32_t seed;
            double minutes;
            bool finished;
        };
        std::vector<Mark> marks;
        for (const auto& f : (*e)["finished"]) marks.push_back({f.value("seed", 0u), f.value("minutes", 0.0), true});
        for (const auto& f : (*e)["unfinished"]) marks.push_back({f.value("seed", 0u), f.value("minutes", 0.0), false});
        // Placing the dots from left to right gives the earliest one of a crowd the middle level,
        // and later ones move outward from it.
        std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.minutes < b.minutes; });
        const double radius = 6.5;
        // With more than 30 dots the numbers would be a jumble, so they are left out; the seed is
        // still in the dot's title and its data-seed attribute.
        const bool numbered = marks.size() <= 30;
        // Dots close together stack up and down (0, +1, -1, +2, …) so each seed stays visible.
        std::vector<std::pair<double, int>> placed;  // pixel x, stack level
        // One stack level in row units: 6.5 * 2.1 / 96 is about 0.142, or 13.65 pixels, slightly
        // more than a dot's 13 pixel diameter, so stacked dots do not touch.
        const double step = radius * 2.1 / kRowPixels;
        // How many levels fit on either side of the middle within the band: 0.34 / 0.142 is about
        // 2.39, cut to 2, so five levels in all.
        const int maxLevel = static_cast<int>(kBandHalf / step);
        for (const Mark& m : marks) {
            // Overlap is judged in pixels because the minutes per pixel change with the axis,
            // while the dot size does not.
            const double px = chart.X(m.minutes);
            int level = 0;
            for (int k = 0; k <= 2 * maxLevel; ++k) {
                // Integer division turns k = 0, 1, 2, 3, 4 into levels 0, 1, -1, 2, -2: odd k goes
                // up, even k goes down.
                level = (k + 1) / 2 * (k % 2 ? 1 : -1);
                const bool taken = std::any_of(placed.begin(), placed.end(),
                                               [&](const auto& p) { return p.second == level && std::fabs(p.first - px) < radius * 2; });
                // If no level is free, the loop ends with the last one it tried, -2, and the dot
                // is drawn there over its neighbour.
                if (!taken) break;
            }
            placed.push_back({px, level});
            const double y = mid + level * step;
            const std::string title = m.finished ? fmt::format("seed {}: {:.1f} min", m.seed, m.minutes)
                                                 : fmt::format("seed {}: still on stage {} after {:.1f} min when the run ended", m.seed, stageId, m.minutes);
            if (m.finished)
                chart.Dot(m.minutes, y, radius, {"#fff", side.colour, 1, 0.9, false}, title, "seed",
                          fmt::format(" data-seed=\"{}\"", m.seed));
            else
                chart.Dot(m.minutes, y, radius, {side.colour, "#fff", 2, 1, false}, title, "seed unfinished", fmt::format(" data-seed=\"{}\"", m.seed));
            if (numbered) chart.Text(m.minutes, y, std::to_string(m.seed), m.finished ? "#fff" : side.colour, "middle", 3.5, 9);
        }
        std::string line = fmt::format("<span class=\"key\" style=\"background:{}\"></span> {} of {} seeds finished stage {}",
                                       side.colour, (*e)["finished"].size(),
                                       (*e)["finished"].size() + (*e)["unfinished"].size() + (*e)["notReached"].size() + (*e)["failed"].size(),
                                       stageId);
        if (e->contains("aimMinutes") && !(*e)["finished"].empty()) line += fmt::format(", {} in the aim", e->value("inAim", 0));
        if (!(*e)["unfinished"].empty()) {
            // The unfinished list holds objects with a seed and minutes, whereas notReached and
            // failed hold bare seed numbers. SeedList needs bare numbers, so they are pulled out
            // here.
            nlohmann::json seeds = nlohmann::json::array();
            for (const auto& u : (*e)["unfinished"]) seeds.push_back(u["seed"]);
            line += "; still on it when the run ended: seed " + SeedList(seeds);
        }
        line += ".";
        notes += Paragraph("note", line);
        if (!(*e)["notReached"].empty())
            notes += fmt::format("<p class=\"note not-reached\" data-stage=\"{}\" data-seeds=\"{}\">Did not reach stage {}: seed {}.</p>\n", stageId,
                                 SeedList((*e)["notReached"]), stageId, SeedList((*e)["notReached"]));
        if (!(*e)["failed"].empty())
            notes += fmt::format("<p class=\"bad failed\" data-stage=\"{}\" data-seeds=\"{}\">No report from seed {} (see Errors).</p>\n", stageId,
                                 SeedList((*e)["failed"]), SeedList((*e)["failed"]));
    }
    return chart.Svg() + "\n" + notes;
}

// Draws gold and income side by side for one stage, with both runs on the same axes. Each chart
// works out its own axes from the sides that have samples.
std::string BalancePage::Money(int32_t stageId) const {
    struct Kind {
        const char* name;
        const char* heading;
        const char* unit;
        // A pointer to member names the map to draw, so the two charts share one loop; another
        // measure would need just another entry in kinds.
        std::map<int, std::vector<double>> RunSeries::Money::*values;
    };
    const Kind kinds[] = {{"gold", "gold held", "gold", &RunSeries::Money::gold},
                          {"income", "income per game minute", "gold a minute", &RunSeries::Money::income}};
    std::string out = "<div class=\"pair\">";
    for (const Kind& kind : kinds) {
        std::vector<std::pair<const Side*, SpreadLine>> lines;
        // Starting right and top at 1 gives the axes a width and height even when no side has
        // samples.
        double right = 1, top = 1, bottom = std::numeric_limits<double>::infinity();
        for (const Side& side : sides_) {
            const RunSeries::Money money = side.series.MoneyOn(stageId);
            SpreadLine line = LineOf(money.*kind.values, money.seeds);
            // A side without samples adds no line, so lines may be shorter than sides_; that is
            // why it carries the Side pointer instead of relying on an index.
            if (line.high.empty()) continue;
            right = std::max(right, line.high.back().first);
            top = std::max(top, line.top);
            // Together with top this picks the y axis below. From 20 to 50,000 the ratio is 2,500,
            // above 100, so the axis is logarithmic and starts at 20; from 50 to 4,000 it is 80,
            // so the axis is straight and starts at 0. An infinite bottom also gives the straight
            // axis.
            bottom = std::min(bottom, line.bottom);
            lines.push_back({&side, std::move(line)});
        }
        // Two charts of 494 pixels and the 12 pixel gap of the "pair" style make 1000, the width
        // of the full-size charts.
        SvgChart chart("money", {494, 250, 60, 20, 40, 44});
        chart.Data("stage", std::to_string(stageId));
        chart.Data("kind", kind.name);
        chart.Heading(fmt::format("Stage {}: {}", stageId, kind.heading));
        chart.XRange(0, right);
        // Prices grow by orders of magnitude over a stage; a straight axis would flatten the start.
        chart.YRange(std::isfinite(bottom) && top / bottom > 100 ? bottom : 0, top * 1.05, std::isfinite(bottom) && top / bottom > 100);
        chart.XAxis("game minutes on the stage", [](double v) { return Number(v); });
        chart.YAxis(kind.unit, [](double v) { return ShortAmount(v); });
        // All the shaded areas go down before any median line, so one run's area cannot cover the
        // other's line.
        for (const auto& [side, line] : lines) chart.Area(line.high, line.low, {"none", side->light, 1, 0.55, false});
        for (const auto& [side, line] : lines) chart.Line(line.median, {side->colour, "none", 2, 1, false}, "median");
        // Line ends meet where the runs agree, so the runs are named in the corner instead.
        NameRuns(chart);
        if (lines.empty()) chart.PixelText(247, 130, "no samples on this stage", "#777", "middle");
        out += chart.Svg();
    }
    return out + "</div>\n";
}

// Works in two passes: the first gathers names, times and levels from all sides, the second draws.
// Axes, colours and rows must be settled across both runs before anything is drawn, or the two
// would not be comparable.
std::string BalancePage::Purchases(int32_t stageId) const {
    std::vector<std::vector<RunSeries::ProductLevels>> products;
    std::vector<std::vector<RunSeries::UpgradeTimes>> upgrades;
    std::vector<std::string> productNames;
    std::map<int32_t, std::string> upgradeNames;
    double right = 1;
    int32_t topLevel = 1;
    for (const Side& side : sides_) {
        products.push_back(side.series.ProductsOn(stageId));
        upgrades.push_back(side.series.UpgradesOn(stageId));
        for (const auto& p : products.back()) {
            // Names are kept in the order they are first seen, and the position picks the colour,
            // so a product has the same colour in both runs.
            if (std::find(productNames.begin(), productNames.end(), p.name) == productNames.end()) productNames.push_back(p.name);
            for (const auto& [level, times] : p.reachedAt) {
                topLevel = std::max(topLevel, level);
                for (double t : times) right = std::max(right, t);
            }
        }
        for (const auto& u : upgrades.back()) {
            // Keyed by id, so an upgrade bought in both runs gets one row; if the names differ,
            // the later side's is shown.
            upgradeNames[u.id] = u.name;
            for (const auto& [seed, t] : u.bought) right = std::max(right, t);
        }
    }
    std::string out = fmt::format("<h3>Stage {}</h3>\n", stageId);
    if (productNames.empty() && upgradeNames.empty()) return out + Paragraph("note", "Nothing was bought on this stage.");

    SvgChart levels("products", {1000, 300, 60, 24, 40, 44});
    levels.Data("stage", std::to_string(stageId));
    levels.Heading(fmt::format("Stage {}: product levels", stageId));
    levels.XRange(0, right * 1.02);
    levels.YRange(-2, topLevel + 1);  // room under level 1 for the names
    levels.XAxis("game minutes on the stage", [](double v) { return Number(v); });
    levels.YAxis("level", [](double v) { return Number(v); });
    for (size_t s = 0; s < sides_.size(); ++s) {
        for (const auto& p : products[s]) {
            // The first pass collected all these names, so the search always finds one.
            const size_t index = static_cast<size_t>(std::find(productNames.begin(), productNames.end(), p.name) - productNames.begin());
            // There are eight colours; a ninth product starts again with the first.
            const std::string colour = kProductColours[index % std::size(kProductColours)];
            SvgChart::Points points;
            // The median is taken over the times recorded for that level, so a level that few
            // seeds reached rests on those few.
            for (const auto& [level, times] : p.reachedAt) points.push_back({SpreadOf(times).median, level});
            levels.Line(points, {colour, "none", 2, 1, s > 0}, "product");
            // Must come before the dot, since front() on an empty list is undefined.
            if (points.empty()) continue;
            levels.Dot(points.front().first, points.front().second, 4, {colour, s > 0 ? "#fff" : colour, 1.5, 1, false},
                       fmt::format("{} unlocked at {:.1f} min (median, {})", p.name, points.front().first, sides_[s].name), "unlock");
            // Names sit at the unlock, which products reach at different times; the ends bunch up.
            if (s == 0) levels.PixelText(levels.X(points.front().first) + 6, levels.Y(points.front().second) + 16, p.name, colour, "start", 12);
        }
    }
    out += levels.Svg() + "\n";

    if (upgradeNames.empty()) return out;
    const double rows = static_cast<double>(upgradeNames.size());
    // The chart grows by 22 pixels per upgrade, and the wide left margin of 190 holds the upgrade
    // names.
    SvgChart shop("upgrades", {1000, 44 + 22 * rows + 44, 190, 24, 40, 44});
    shop.Data("stage", std::to_string(stageId));
    shop.Heading(fmt::format("Stage {}: shop upgrades bought", stageId));
    shop.XRange(0, right * 1.02);
    shop.YRange(0, rows);
    shop.XAxis("game minutes on the stage", [](double v) { return Number(v); });
    std::map<int32_t, double> rowOf;
    for (const auto& [id, name] : upgradeNames) {
        // The right side of an assignment is evaluated first since C++17, so size() does not count
        // this id yet. With four upgrades the rows are 3.5, 2.5, 1.5 and 0.5, lowest id on top.
        rowOf[id] = rows - static_cast<double>(rowOf.size()) - 0.5;
        shop.RowLabel(rowOf[id], fmt::format("{} ({})", name, id));
    }
    for (size_t s = 0; s < sides_.size(); ++s) {
        // With two runs, this run's dots sit a little above the row's middle and the compared
        // run's a little below. The median bar reaches 0.3 further, 0.47 in all, so it stays
        // inside its own row.
        const double shift = sides_.size() > 1 ? (s == 0 ? 0.17 : -0.17) : 0;
        for (const auto& u : upgrades[s]) {
            std::vector<double> times;
            for (const auto& [seed, t] : u.bought) {
                shop.Dot(t, rowOf[u.id] + shift, 3.5, {"none", sides_[s].colour, 1, 0.6, false},
                         fmt::format("seed {} bought {} at {:.1f} min ({})", seed, u.name, t, sides_[s].name), "bought");
                times.push_back(t);
            }
            const double med = SpreadOf(times).median;
            shop.Line({{med, rowOf[u.id] + shift - 0.3}, {med, rowOf[u.id] + shift + 0.3}}, {sides_[s].colour, "none", 2.5, 1, false}, "median");
        }
    }
    return out + shop.Svg() + "\n";
}

// Draws grouped bars per game hour, one bar per side, for customers served and for tips. The hours
// are fetched once, before the charts, because both use them.
std::string BalancePage::PerHour() const {
    struct Kind {
        const char* name;
        const char* heading;
        std::vector<double> RunSeries::Hour::*values;
    };
    const Kind kinds[] = {{"served", "customers served per game hour", &RunSeries::Hour::served},
                          {"tips", "tips per game hour", &RunSeries::Hour::tips}};
    std::vector<std::vector<RunSeries::Hour>> hours;
    size_t count = 0;
    for (const Side& side : sides_) {
        hours.push_back(side.series.Hours());
        // The longer run sets the number of hours on the axis; the shorter one has no bars in the
        // hours it lacks.
        count = std::max(count, hours.back().size());
    }
    std::string out = "<h2>Customers and tips per game hour</h2>\n";
    out += Paragraph("note", "Bars: the median seed; whiskers: lowest to highest seed. A last, shorter hour is scaled to a whole hour.");
    out += "<div class=\"pair\">";
    std::vector<std::string> names;
    for (size_t h = 0; h < count; ++h) {
        // The label follows this run's hour length, or 60 where this run has no such hour. A third
        // hour of 20 minutes reads "hour 3 (20 min)".
        const double minutes = hours.front().size() > h ? hours.front()[h].minutes : 60;
        names.push_back(minutes < 60 ? fmt::format("hour {} ({} min)", h + 1, Number(minutes)) : fmt::format("hour {}", h + 1));
    }
    for (const Kind& kind : kinds) {
        double top = 0;
        for (const auto& side : hours)
            for (const auto& h : side)
                for (double v : h.*kind.values) top = std::max(top, v);
        // Must be noted before top is raised to 1, which keeps the axis from having zero height
        // when all values are zero or missing.
        const bool none = top == 0;
        top = std::max(top, 1.0);
        SvgChart chart("per-hour", {494, 250, 60, 20, 40, 44});
        chart.Data("kind", kind.name);
        // Capitalises the first letter; heading + 1 is the rest of the text after it. The
        // unchanged lower-case text serves as the axis label.
        chart.Heading(std::string(1, static_cast<char>(std::toupper(kind.heading[0]))) + (kind.heading + 1));
        // Hour n is centred on n, so half a unit is added at both ends to fit the outer bars.
        chart.XRange(0.5, static_cast<double>(count) + 0.5);
        chart.YRange(0, top * 1.1);
        chart.XCategories("game hour of the run", names);
        chart.YAxis(kind.heading, [](double v) { return ShortAmount(v); });
        const double width = 0.7 / static_cast<double>(sides_.size());
        for (size_t s = 0; s < sides_.size(); ++s) {
            for (size_t h = 0; h < hours[s].size(); ++h) {
                const RunSeries::Hour& hour = hours[s][h];
                const Spread spread = SpreadOf(hour.*kind.values);
                if (!spread.count) continue;
                // The bars of an hour share 0.7 of its width, starting 0.35 left of its centre.
                // With two runs, hour 1 has bars from 0.65 and from 1.0, each drawn 0.315 wide to
                // leave a narrow gap.
                const double x0 = static_cast<double>(h + 1) - 0.35 + width * static_cast<double>(s);
                // The stage numbers are converted to doubles because SpreadOf takes those. Their
                // range goes in the bar's title, since the stage the seeds had reached helps to
                // explain the hour's figures.
                const Spread stages = SpreadOf(std::vector<double>(hour.stageAtEnd.begin(), hour.stageAtEnd.end()));
                chart.Box(x0, 0, x0 + width * 0.9, spread.median, {"none", sides_[s].colour, 1, 0.85, false},
                          fmt::format("{}, hour {}: median {}, {}–{} across {} seeds; at its end the seeds were on stage {}–{}", sides_[s].name, h + 1,
                                      Number(spread.median), Number(spread.low), Number(spread.high), spread.count, stages.low, stages.high));
                // Half of the drawn width of 0.9, so the whisker stands in the middle of the bar;
                // it is drawn after the bar so that it stays visible.
                const double mid = x0 + width * 0.45;
                chart.Line({{mid, spread.low}, {mid, spread.high}}, {"#333", "none", 1.2, 1, false});
            }
        }
        NameRuns(chart);
        if (none) chart.PixelText((chart.PlotLeft() + chart.PlotRight()) / 2, (chart.PlotTop() + chart.PlotBottom()) / 2,
                                  std::string("none in any seed's run"), "#777", "middle", 13);
        out += chart.Svg();
    }
    return out + "</div>\n";
}

// Lists the runs of all sides, one table per side, with a heading above each table when there are
// two.
std::string BalancePage::Seeds() const {
    std::string out = "<h2>Seeds</h2>\n";
    for (const Side& side : sides_) {
        if (sides_.size() > 1) out += fmt::format("<h3><span class=\"key\" style=\"background:{}\"></span> {}</h3>\n", side.colour, Escape(side.name));
        out += "<table class=\"seeds\"><tr><th>Seed</th><th>exit</th><th>last stage</th><th>minutes per stage</th><th>errors</th><th>files</th></tr>\n";
        for (const auto& r : side.run->summary["runs"]) {
            std::string times;
            // Kept in a named variable because items() refers to the object it is called on;
            // calling it on the temporary that value() returns would leave the loop reading a
            // destroyed object.
            const nlohmann::json stageMinutes = r.value("stageMinutes", nlohmann::json::object());
            for (const auto& [id, m] : stageMinutes.items())
                times += (times.empty() ? "" : ", ") + fmt::format("{}: {}", id, Number(m.get<double>()));
            const int exitCode = r.value("exitCode", 0), errors = r.value("errors", 0);
            // Links into the run's own folder; only this run's are beside the page.
            const std::string prefix = &side == &sides_.front() ? "" : (side.run->dir.string() + "/");
            out += fmt::format("<tr data-seed=\"{}\"><td>{}</td><td class=\"{}\">{}</td><td>{}</td><td>{}</td><td class=\"{}\">{}</td>"
                               "<td><a href=\"{}\">report</a> · <a href=\"{}\">log</a></td></tr>\n",
                               r.value("seed", 0u), r.value("seed", 0u), exitCode ? "bad" : "", exitCode, r.value("finalStageId", 0),
                               times.empty() ? "–" : times, errors ? "bad" : "", errors, Escape(prefix + r.value("report", "")),
                               Escape(prefix + r.value("log", "")));
        }
        out += "</table>\n";
    }
    return out;
}

}  // namespace Balance
