/*
 * Turns a list of story ids into printable cards. Build reads the stories, parses the story-card
 * template from its help topic into a copy with numbered field marks, and records which asked ids
 * were found. CardReport hands that copy to a CardFlow, which asks CardFields for a card's values
 * only as it lays that card out. Print runs both behind a progress window, warns about what is
 * missing and opens the report window.
 */
#include "backlog/StoryCards.h"

#include "backlog/StoryBrowsePoints.h"
#include "common/SaveAsPdf.h"
#include "db/SchemaIds.h"
#include "framework/core/LongWords.h"
#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/help/HelpTopicStore.h"
#include "framework/report/CardFlow.h"
#include "framework/report/Report.h"
#include "framework/report/ReportWindow.h"
#include "framework/sql/Session.h"
#include "framework/sql/Sql.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/Prompt.h"
#include "topics/RegisterHelpTopics.h"

using mv::tr_;

namespace {

// The stories by id, read with one select however many there are.
QHash<int, S_STORY> ReadStories(const QList<mv::Value>& storyIds)
{
    QHash<int, S_STORY> stories;
    mv::SqlSet ids;
    for (const mv::Value& id : storyIds)
        ids.add(id);
    S_STORY story;
    mv::SqlCursor cursor;
    // A failing select returns an empty hash, so Build finds no story and ReportMissing counts
    // every asked story as not printed.
    if (!cursor.executeRowByRow(mv::SqlSelect(mv::AsFields(story)).from(STORY).where(mv::in(STORY_ID, ids))))
        return stories;
    // Keyed by id, an id asked for twice is one entry here, yet Build still gives it two cards.
    while (cursor.fetch(mv::AsFields(story)))
        stories.insert(int(story.STORY_ID), story);
    return stories;
}

// A long text as the card shows it; a word of thousands of characters gets places to
// break its lines at, or laying the card out would take minutes.
QString CardText(const std::string& text)
{
    return mv::qtfEscape(mv::withBreaksInLongWords(QString::fromStdString(text)));
}

} // namespace

// Optional fields are left out of the map rather than given empty text: tags only when the story
// has tag ids, the code only when it is not NullInt, importance and points only when not null. The
// name is only escaped, while the notes and how-to-demo also get break points through CardText.
PlaceholderValues StoryCards::CardValues(const S_STORY& story, const TagMap& tags)
{
    PlaceholderValues values;
    const QString tagIds = QString::fromStdString(story.STORY_TAG_IDS);
    if (!tagIds.isEmpty())
        values.insert(QStringLiteral("TAGS"), TagIdsToQtf(tags, tagIds));
    if (story.STORY_CODE != mv::NullInt)
        values.insert(
            QStringLiteral("CODE"), mv::fillFormat(tr_("%d"), { QString::number(story.STORY_CODE) }));
    values.insert(QStringLiteral("NAME"), mv::qtfEscape(QString::fromStdString(story.STORY_NAME)));
    if (!mv::isNullDouble(story.STORY_IMPORTANCE))
        values.insert(QStringLiteral("IMPORTANCE"), GroupedNumberText(story.STORY_IMPORTANCE));
    values.insert(QStringLiteral("NOTES"), CardText(story.STORY_NOTES));
    if (!mv::isNullDouble(story.STORY_POINTS))
        values.insert(QStringLiteral("POINTS"), GroupedNumberText(story.STORY_POINTS));
    values.insert(QStringLiteral("HOWTODEMO"), CardText(story.STORY_HOW_TO_DEMO));
    return values;
}

// The values come out in fieldNames order, which is the order of the marks Build put into the
// template, so value i fills mark i.
QStringList StoryCards::CardFields(const Content& content, qsizetype card)
{
    const PlaceholderValues values
        = CardValues(content.stories.value(content.cardStoryIds.at(card)), content.tags);
    QStringList fields;
    for (const QString& name : content.fieldNames)
        fields.append(values.value(name).toQString());
    return fields;
}

StoryCards::Cards StoryCards::Build(
    const QList<mv::Value>& storyIds, const mv::Value& productId, mv::ProgressWindow* progress)
{
    Cards cards;
    cards.asked = int(storyIds.size());
    auto content = std::make_shared<Content>();
    PlaceholderTemplate card;
    card.Parse(mv::HelpTopicStore::text(StoryCardTemplateTopic));
    content->fieldNames = card.names();
    cards.fieldCount = int(card.names().size());
    // With two fields the marked template is literal 0, mark 0, literal 1, mark 1, then the tail
    // after the last field.
    for (int field = 0; field < cards.fieldCount; ++field)
        cards.markedTemplate += card.literals().at(field) + mv::CardFlow::fieldMark(field);
    cards.markedTemplate += card.tail();
    // A failed tag load does not stop the cards; it is only remembered for ReportMissing.
    cards.tagsLoaded = LoadProductTags(content->tags, productId);
    content->stories = ReadStories(storyIds);
    // Ids keep the asked order and skip any the select did not return: asking for 5, 7 and 9 with
    // 7 deleted gives cards for 5 and 9 and a printed count of 2.
    for (int index = 0; index < cards.asked; ++index) {
        const int id = storyIds.at(index).toInt();
        if (content->stories.contains(id))
            content->cardStoryIds.append(id);
        if (progress)
            progress->setPos(index);
    }
    cards.printed = int(content->cardStoryIds.size());
    cards.content = std::move(content);
    return cards;
}

mv::Report StoryCards::CardReport(const Cards& cards)
{
    mv::Report report;
    mv::CardFlow flow(cards.markedTemplate, cards.fieldCount, report.pageSize());
    // The lambda holds its own copy of the shared pointer, so the content lives as long as the
    // flow keeps the callback.
    flow.addCards(
        cards.printed, [content = cards.content](qsizetype card) { return CardFields(*content, card); });
    flow.addPagesTo(report);
    return report;
}

void StoryCards::Print(const QList<mv::Value>& storyIds, const mv::Value& productId, QWidget* parent)
{
    mv::Session::defaultSession().clearError();
    mv::ProgressWindow progress(tr_("Printing stories..."), int(storyIds.size()));
    const Cards cards = Build(storyIds, productId, &progress);
    progress.close();
    ReportMissing(cards);
    // An empty selection returns without any warning; a selection with no story found has just
    // been warned about.
    if (cards.printed == 0)
        return;
    mv::ReportWindow window(CardReport(cards), tr_("Report"));
    window.setZoomPercent(100);
    window.setPdfExport([](const mv::Report& report) { SaveAsPdf(report); });
    window.run(parent);
}

void StoryCards::ReportMissing(const Cards& cards)
{
    QStringList problems;
    if (!cards.tagsLoaded)
        problems << tr_("The product's tags could not be loaded: the cards show no tags.");
    // Example: 5 asked and 3 printed gives "2 of 5 stories could not be printed."; both problems
    // share one warning.
    if (cards.printed < cards.asked)
        problems << mv::fillFormat(tr_("%d of %d stories could not be printed."),
            { QString::number(cards.asked - cards.printed), QString::number(cards.asked) });
    if (!problems.isEmpty())
        mv::Prompt::warning(problems.join(u'&'));
}
