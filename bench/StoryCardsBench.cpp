#include "StoryCardsBench.h"

#include "BenchClock.h"
#include "BenchContext.h"
#include "BenchFailure.h"
#include "StatementReplay.h"

#include "backlog/StoryCards.h"
#include "framework/report/Report.h"
#include "framework/report/ReportWindow.h"
#include "framework/sql/SqlCursor.h"
#include "topics/RegisterHelpTopics.h"

#include <QList>

namespace {

constexpr int CardCount = 1000;

// The top of the backlog, as a user selects it in the list.
QList<mv::Value> topBacklogStories(const mv::Value& product)
{
    mv::SqlCursor cursor;
    Require(cursor.execute("select STORY_ID from STORY where STORY_SPRINT_ID is null and STORY_PRODUCT_ID = "
                + std::to_string(product.toInt()) + " order by STORY_IMPORTANCE desc limit "
                + std::to_string(CardCount)),
        "the backlog's stories could not be read");
    QList<mv::Value> ids;
    while (cursor.fetch())
        ids.append(cursor.value(0));
    return ids;
}

} // namespace

BenchFigure MeasureStoryCards(const BenchContext& context)
{
    // The program registers its templates at start; the cards are filled from one.
    RegisterHelpTopics();
    const QList<mv::Value> ids = topBacklogStories(context.data.backlogProduct);
    BenchFigure figure { "story_cards_1k", "story cards of 1k stories to the preview", long(ids.size()), "ms",
        {}, {}, std::nullopt, {}, 1.2, std::nullopt };
    for (int run = 0; run < context.options.runs; ++run) {
        std::vector<std::string> sent;
        {
            const StatementCapture capture;
            const BenchClock clock;
            const StoryCards::Cards cards = StoryCards::Build(ids, context.data.backlogProduct);
            const mv::Report report = StoryCards::CardReport(cards);
            // Until the user sees the first page: the window as the program opens it.
            double shownAt = -1;
            {
                mv::ReportWindow::TestSeam seam;
                seam.openForReal([&shownAt, &clock](mv::ReportPreview&) { shownAt = clock.milliseconds(); });
                mv::ReportWindow window(report, QStringLiteral("Report"));
                window.setZoomPercent(100);
                window.run();
            }
            Require(shownAt >= 0, "the preview did not open");
            figure.program.push_back(shownAt);
            sent = capture.work();
            Require(cards.printed == cards.asked && cards.tagsLoaded, "not every card could be filled");
            // About three cards a page: an empty template would give one page.
            Require(report.pageCount() >= int(ids.size()) / 4, "the cards gave too few pages");
        }
        RequireNoMessageBox("story cards");
        figure.psql.push_back(PsqlReplay(context, sent, false));
        figure.floor.push_back(context.floor.pipelined(sent, false));
    }
    return figure;
}
