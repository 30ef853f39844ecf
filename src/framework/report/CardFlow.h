#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace mv {

class Report;

// Many cards filled from one rich-text template, one after another in one flow, as
// if their filled texts were joined and added to a report as one document: the
// same pages, with the same things in the same places.
//
// Laying that document out costs milliseconds a card, most of it Qt measuring the
// template's tables over and over. Here the template is laid out by Qt once for
// each set of field heights that occurs (the fields' paragraphs standing in as
// empty ones of the same height), and only the fields' own paragraphs are laid
// out, with the same line breaking as Qt's document layout: once for each content
// a field's paragraph holds, shared by every card that holds the same. A card this
// cannot show exactly (a field with more than character formatting, text that is
// right to left or wider than its cell, a card taller than a page) is laid out as
// a document of its own, and a template whose cards do not simply follow one
// another is laid out whole.
class CardFlow {
public:
    // The mark that stands for field `index` in the marked template.
    static QChar fieldMark(int index) { return QChar(char16_t(firstMark + index)); }

    // `markedTemplate`: the card's rich text with fieldMark(i) where field i goes.
    CardFlow(const QString& markedTemplate, int fieldCount, const QSize& pageSize);
    ~CardFlow();
    CardFlow(const CardFlow&) = delete;
    CardFlow& operator=(const CardFlow&) = delete;

    // Makes card `index` of a run of cards: fields[i] is field i's rich text
    // (missing ones are empty). It must make the same fields each time it is asked.
    using FieldMaker = std::function<QStringList(qsizetype index)>;

    // The next card; fields[i] is field i's rich text (missing ones are empty).
    void addCard(const QStringList& fields);
    // The next `count` cards, whose fields are made only as each card is laid out:
    // the first page of thousands of cards waits for the fields of its own alone.
    void addCards(qsizetype count, FieldMaker fieldsOf);
    int cardCount() const;
    // How many of the cards laid out so far were laid out on a shared layout of the
    // template.
    int cardsOnSharedLayouts() const;
    // Appends the cards added so far to the report, whose page size must be the
    // flow's; no cards give one empty page. The cards are laid out only as the
    // report's pages are asked for, `cardsPerStep` at a time, so that the first
    // pages of thousands of cards can be shown at once.
    void addPagesTo(Report& report, int cardsPerStep = defaultCardsPerStep) const;

    static constexpr int defaultCardsPerStep = 1;

private:
    static constexpr char16_t firstMark = 0xE000;

    struct Data;
    class CardList;
    class CardPages;
    struct Run {
        qsizetype count = 0;
        FieldMaker fieldsOf;
    };
    std::shared_ptr<Data> m_data;
    std::vector<Run> m_runs;
    qsizetype m_cardCount = 0;
};

} // namespace mv
