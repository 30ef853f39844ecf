/*
 * Times the story list's loads: the product backlog, all stories, and a contained-text filter.
 * Each load is a LoadCase whose init prepares the panel once, untimed, and whose show does the
 * timed load. measureLoad clears the list before every run, times the load together with its
 * paint, and checks the row count. It then runs the select the panel built through psql and the
 * floor client.
 */
#include "StoryLoadBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"

#include "backlog/StoryBrowse.h"

#include <QString>

#include <functional>
#include <optional>

namespace {

// One load to measure: the figure's name and title, the row count a correct load must give, an
// optional target ratio, the untimed setup and the timed load that reports success.
struct LoadCase {
    const char* name;
    const char* title;
    int expectedRows;
    std::optional<double> targetRatio;
    std::function<void(StoryBrowse&)> init;
    std::function<bool(StoryBrowse&)> show;
};

// Server-bound work is close enough to the floor within this.
constexpr double FloorTarget = 1.2;

BenchFigure measureLoad(const BenchContext& context, const LoadCase& load)
{
    // The case's targetRatio is passed through, while every case shares FloorTarget.
    BenchFigure figure { load.name, load.title, load.expectedRows, "ms", {}, {}, load.targetRatio, {},
        FloorTarget, std::nullopt };
    StoryBrowse panel;
    load.init(panel);
    ShowForBench(panel);
    for (int run = 0; run < context.options.runs; ++run) {
        // Every run loads into an empty list, as on the first showing of a product.
        panel.m_array.clear();
        const BenchClock clock;
        const bool loaded = load.show(panel);
        // The viewport is painted inside the timing, so the figure covers the list as shown, not
        // only the data read.
        PaintNow(*panel.m_array.viewport());
        figure.program.push_back(clock.milliseconds());
        RequireNoMessageBox(load.title);
        Require(loaded && panel.m_array.rowCount() == load.expectedRows,
            std::string(load.title) + ": the list holds " + std::to_string(panel.m_array.rowCount())
                + " rows, not " + std::to_string(load.expectedRows));
        // The select the panel has just sent, word for word.
        const std::string select = panel.BuildQuery().text();
        // The psql time includes starting psql and connecting, as every psql figure does.
        figure.psql.push_back(context.psql.command(select).milliseconds);
        figure.floor.push_back(context.floor.select(select));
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

BenchFigure MeasureContainedTextFilter(const BenchContext& context)
{
    const mv::Value product = context.data.backlogProduct;
    return measureLoad(context,
        { "filter_contained_text_100k", "filter by contained text (\"invoices\")",
            context.data.containedTextRows, std::nullopt,
            [product](StoryBrowse& panel) {
                // The full backlog is loaded once here, untimed, so each run times only the
                // filtered reload.
                panel.InitProductBacklog();
                panel.ShowProductBacklog(product);
            },
            [](StoryBrowse& panel) {
                // The filter is set again on every run before LoadData, with "invoices" as the
                // text to look for.
                panel.story_filter.m_filter_by.setData(StoryFilter::ByContainedText);
                panel.story_filter.name_edit.setText(QStringLiteral("invoices"));
                return panel.LoadData();
            } });
}
