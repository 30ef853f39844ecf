#pragma once

#include "common/PlaceholderTemplate.h"
#include "common/TagMap.h"
#include "db/SchemaRecords.h"
#include "framework/core/Value.h"

#include <QList>
#include <QString>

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
    struct Cards {
        QString qtf; // the filled cards, in the order of the ids asked for
        // The same cards as the template with marks for its fields and each card's
        // field values, which the report lays out without reading the joined text.
        QString markedTemplate;
        int fieldCount = 0;
        QList<QStringList> fields;
        int asked = 0;
        int printed = 0;
        bool tagsLoaded = true;
    };

    // Reads all the stories with one select and fills a card for each one found,
    // in the order of `storyIds`; the tags come from the product's tag map. The
    // progress position follows the cards.
    static Cards Build(
        const QList<mv::Value>& storyIds, const mv::Value& productId, mv::ProgressWindow* progress = nullptr);
    // The fields of one card.
    static PlaceholderValues CardValues(const S_STORY& story, const TagMap& tags);
    // The cards as a report on the default portrait page.
    static mv::Report CardReport(const Cards& cards);

    // Builds the cards, tells what could not be printed, and shows the report
    // window; returns when that window is closed.
    static void Print(const QList<mv::Value>& storyIds, const mv::Value& productId, QWidget* parent);

private:
    static void ReportMissing(const Cards& cards);
};
