#include "StoryLoadBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"

#include "backlog/StoryBrowse.h"

#include <functional>
#include <optional>

namespace {

struct LoadCase {
    const char* name;
    const char* title;
    int expectedRows;
    std::optional<double> targetRatio;
    std::function<void(StoryBrowse&)> init;
    std::function<bool(StoryBrowse&)> show;
};

BenchFigure measureLoad(const BenchContext& context, const LoadCase& load)
{
    BenchFigure figure { load.name, load.title, load.expectedRows, "ms", {}, {}, load.targetRatio };
    StoryBrowse panel;
    load.init(panel);
    ShowForBench(panel);
    for (int run = 0; run < context.options.runs; ++run) {
        // Every run loads into an empty list, as on the first showing of a product.
        panel.m_array.clear();
        const BenchClock clock;
        const bool loaded = load.show(panel);
        PaintNow(*panel.m_array.viewport());
        figure.program.push_back(clock.milliseconds());
        RequireNoMessageBox(load.title);
        Require(loaded && panel.m_array.rowCount() == load.expectedRows,
            std::string(load.title) + ": the list holds " + std::to_string(panel.m_array.rowCount()) + " rows, not "
                + std::to_string(load.expectedRows));
        // The select the panel has just sent, word for word.
        figure.psql.push_back(context.psql.command(panel.BuildQuery().text()).milliseconds);
    }
    return figure;
}

} // namespace

BenchFigure MeasureBacklogLoad(const BenchContext& context)
{
    const mv::Value product = context.data.backlogProduct;
    return measureLoad(context,
        { "backlog_load_100k", "product backlog load", context.data.backlogRows, 1.5,
            [](StoryBrowse& panel) { panel.InitProductBacklog(); },
            [product](StoryBrowse& panel) { return panel.ShowProductBacklog(product); } });
}

BenchFigure MeasureAllStoriesLoad(const BenchContext& context)
{
    const mv::Value product = context.data.backlogProduct;
    return measureLoad(context,
        { "all_stories_load_100k", "all stories load", context.data.allStoriesRows, std::nullopt,
            [](StoryBrowse& panel) { panel.InitAllStories(); },
            [product](StoryBrowse& panel) { return panel.ShowAllStories(product); } });
}
