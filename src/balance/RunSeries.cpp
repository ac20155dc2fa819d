/*
 * Collects, across the seeds of a loaded run, its money, product and upgrade purchases on a stage,
 * and hourly rates. The stage methods share one pattern: FirstVisit gives each seed's time window
 * on the stage, seeds that never got there are skipped, and purchase times are counted from the
 * window's start. Nothing is cached, so each call walks the reports again.
 */
#include "balance/RunSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Balance {

namespace {

// The result is a reference, so the fallback is static to outlive the call. The contains checks
// come first because operator[] on const JSON requires the key to exist.
const nlohmann::json& Timeline(const nlohmann::json& report, const char* part) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!report.contains("timeline") || !report["timeline"].contains(part)) return empty;
    return report["timeline"][part];
}

}  // namespace

RunSeries::Window RunSeries::FirstVisit(const nlohmann::json& report, int32_t stageId) {
    // A visit with no endSeconds is treated as still open and gets an infinite end, so nothing
    // after its start is cut off.
    for (const auto& v : Timeline(report, "visits"))
        if (v.value("stageId", 0) == stageId)
            return {true, v.value("startSeconds", 0.0), v.value("endSeconds", std::numeric_limits<double>::infinity())};
    return {};
}

RunSeries::Money RunSeries::MoneyOn(int32_t stageId) const {
    Money out;
    for (const auto& [seed, report] : run_.reports) {
        const Window w = FirstVisit(report, stageId);
        if (!w.found) continue;
        ++out.seeds;
        double earnedBefore = 0;
        for (const auto& s : Timeline(report, "samples")) {
            if (s.value("stageId", 0) != stageId) continue;
            const double at = w.start + s.value("stageSeconds", 0.0);
            if (at > w.end) break;
            const int minute = static_cast<int>(std::lround(s.value("stageSeconds", 0.0) / 60));
            const double earned = s.value("stageGoldEarned", 0.0);
            out.gold[minute].push_back(s.value("gold", 0.0));
            // stageGoldEarned is treated as a running total, so income is the difference from the
            // sample before: totals of 120 and then 300 give 120 and 180.
            out.income[minute].push_back(earned - earnedBefore);
            earnedBefore = earned;
        }
    }
    return out;
}

std::vector<RunSeries::ProductLevels> RunSeries::ProductsOn(int32_t stageId) const {
    std::vector<ProductLevels> out;
    // Indexes rather than pointers, because out may reallocate as it grows.
    std::vector<std::pair<double, size_t>> firstUnlock;  // minutes, index into out
    for (const auto& [seed, report] : run_.reports) {
        const Window w = FirstVisit(report, stageId);
        if (!w.found) continue;
        for (const auto& p : Timeline(report, "purchases")) {
            const double at = p.value("atSeconds", 0.0);
            // The window is half open: a purchase at exactly its end is left out.
            if (p.value("stageId", 0) != stageId || at < w.start || at >= w.end || p.value("kind", "") == "upgrade") continue;
            const std::string name = p.value("name", "");
            auto it = std::find_if(out.begin(), out.end(), [&](const ProductLevels& l) { return l.name == name; });
            if (it == out.end()) {
                out.push_back({name, {}});
                // A product with no unlock seen keeps infinity and sorts last; ties fall back to
                // the order of first appearance.
                firstUnlock.push_back({std::numeric_limits<double>::infinity(), out.size() - 1});
                it = out.end() - 1;
            }
            const double minutes = (at - w.start) / 60;
            it->reachedAt[p.value("level", 1)].push_back(minutes);
            if (p.value("kind", "") == "unlock") {
                auto& first = firstUnlock[static_cast<size_t>(it - out.begin())].first;
                first = std::min(first, minutes);
            }
        }
    }
    std::sort(firstUnlock.begin(), firstUnlock.end());
    std::vector<ProductLevels> ordered;
    for (const auto& [minutes, index] : firstUnlock) ordered.push_back(std::move(out[index]));
    return ordered;
}

std::vector<RunSeries::UpgradeTimes> RunSeries::UpgradesOn(int32_t stageId) const {
    // Keyed by id, which also puts the result in ascending id order.
    std::map<int32_t, UpgradeTimes> byId;
    for (const auto& [seed, report] : run_.reports) {
        const Window w = FirstVisit(report, stageId);
        if (!w.found) continue;
        for (const auto& p : Timeline(report, "purchases")) {
            const double at = p.value("atSeconds", 0.0);
            if (p.value("stageId", 0) != stageId || at < w.start || at >= w.end || p.value("kind", "") != "upgrade") continue;
            UpgradeTimes& u = byId[p.value("upgradeId", 0)];
            u.id = p.value("upgradeId", 0);
            u.name = p.value("name", "");
            u.bought.push_back({seed, (at - w.start) / 60});
        }
    }
    std::vector<UpgradeTimes> out;
    for (auto& [id, u] : byId) out.push_back(std::move(u));
    return out;
}

std::vector<RunSeries::Hour> RunSeries::Hours() const {
    const double minutes = run_.summary.value("minutes", 0.0);
    // The small addition keeps a length such as 119.9999999999 from being floored to 119.
    const int whole = static_cast<int>(std::floor(minutes + 1e-9));
    std::vector<Hour> out;
    for (int from = 0; from < whole; from += 60) {
        const int to = std::min(from + 60, whole);
        Hour h;
        h.minutes = to - from;
        // A shorter last slice is scaled up to a full hour: in a 90 minute run it covers 30
        // minutes, so 40 customers there count as 80.
        const double scale = 60.0 / h.minutes;
        for (const auto& [seed, report] : run_.reports) {
            const auto& samples = Timeline(report, "samples");
            // Sample i is taken at the end of game minute i + 1.
            auto at = [&](int minute, const char* field) {
                if (minute <= 0 || samples.empty()) return 0.0;
                const size_t i = std::min(static_cast<size_t>(minute), samples.size()) - 1;
                return samples[i].value(field, 0.0);
            };
            // Checked before at is called, so the index to - 1 below exists. The seed still counts
            // in the earlier hours it completed.
            if (samples.size() < static_cast<size_t>(to)) continue;  // a seed that stopped early
            h.served.push_back((at(to, "customersServed") - at(from, "customersServed")) * scale);
            h.tips.push_back((at(to, "tipsPaid") - at(from, "tipsPaid")) * scale);
            h.tipGold.push_back((at(to, "tipGold") - at(from, "tipGold")) * scale);
            h.stageAtEnd.push_back(samples[static_cast<size_t>(to) - 1].value("stageId", 0));
        }
        out.push_back(std::move(h));
    }
    return out;
}

}  // namespace Balance
