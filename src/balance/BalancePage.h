#pragma once

#include <memory>
#include <string>
#include <vector>

#include "balance/BalanceSummary.h"
#include "balance/RunSeries.h"
#include "balance/SvgChart.h"

namespace Balance {

// The designer's page of a balance run: one self-contained HTML file of
// inline SVG charts (no script, no outside files), optionally drawing a
// second run on the same axes for a before/after comparison.
class BalancePage {
public:
    BalancePage(const LoadedRun& run, const LoadedRun* compared);
    std::string Html() const;

private:
    struct Side {
        const LoadedRun* run;
        RunSeries series;
        std::string name;    // "this run", "compared run"
        std::string colour;  // marks and median lines
        std::string light;   // spreads
    };

    std::string Header() const;
    std::string AtAGlance() const;
    std::string Problems() const;
    std::string StageTimes(int32_t stageId) const;
    std::string Money(int32_t stageId) const;
    std::string Purchases(int32_t stageId) const;
    std::string PerHour() const;
    std::string Seeds() const;

    std::string SideKey() const;
    void NameRuns(SvgChart& chart) const;  // the runs' names in a chart's corner, when there are two  // the runs' colours named in a sentence
    std::vector<int32_t> StageIds() const;
    static const nlohmann::json* StageEntry(const LoadedRun& run, int32_t stageId);

    std::vector<Side> sides_;
};

}  // namespace Balance
