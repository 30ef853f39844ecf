#pragma once

#include "common/PlaceholderTemplate.h"
#include "common/TagMap.h"
#include "db/SchemaRecords.h"
#include "framework/core/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace mv {
class ProgressWindow;
class Report;
} // namespace mv

// Stories printed as cards: the story-card template filled once per story, the
// cards one after another in one rich text, shown in the report window for
// preview, printing and PDF. Only reads the database.
class StoryCards {
public:
    // What the cards are filled from.
    struct Content {
        QHash<int, S_STORY> stories; // by id
        QList<int> cardStoryIds; // a card's story, in the order of the ids asked for
        TagMap tags;
        QStringList fieldNames; // the template's fields, in its order
    };

    struct Cards {
        // The template with marks for its fields, which the report lays out card by
        // card, making each card's fields only then (CardFields).
        QString markedTemplate;
        int fieldCount = 0;
        std::shared_ptr<const Content> content = std::make_shared<const Content>();
        int asked = 0;
        int printed = 0;
        bool tagsLoaded = true;
    };

    // Reads all the stories with one select and makes a card for each one found,
    // in the order of `storyIds`; the tags come from the product's tag map. The
    // progress position follows the cards.
    static Cards Build(
        const QList<mv::Value>& storyIds, const mv::Value& productId, mv::ProgressWindow* progress = nullptr);
    // The fields of one card.
    static PlaceholderValues CardValues(const S_STORY& story, const TagMap& tags);
    // Card `card`'s field values in the template's order.
    static QStringList CardFields(const Content& content, qsizetype card);
    // The cards as a report on the default portrait page.
    static mv::Report CardReport(const Cards& cards);

    // Builds the cards, tells what could not be printed, and shows the report
    // window; returns when that window is closed.
    static void Print(const QList<mv::Value>& storyIds, const mv::Value& productId, QWidget* parent);

private:
    static void ReportMissing(const Cards& cards);
};
