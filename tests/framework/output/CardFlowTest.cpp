#include "ReportPageImage.h"

#include "framework/core/QtfParser.h"
#include "framework/report/CardFlow.h"
#include "framework/report/Report.h"

#include <QTextDocument>

#include <algorithm>

#include <gtest/gtest.h>

using namespace mv;
using namespace mv::test;
using namespace Qt::StringLiterals;

namespace {

QString mark(int field)
{
    return QString(CardFlow::fieldMark(field));
}

// A card as the program's cards are built: a kept table holding a heading and a
// borderless table whose cells have borders, least heights and alignments of their
// own, then a blank line. Fields: code, title, number, notes.
QString cardTemplate()
{
    return u"[ $$0,0#00000000000000000000000000000000:Default][{_}%EN-US [ {{10000Kl/26r/26t/14b/14 [s0;kK Item [* #"_s
        + mark(0) + u"]&][ {{7000:500:2500f0;g0;l/26r/26t/14b/14 [s0;kK [*4 "_s + mark(1)
        + u"]]:: [s0;kK ]::^l9/26r9/26t9/14b9/14H500; [s0;>kK [*+150 "_s + mark(2)
        + u"]]::vl0/26r0/26t0/14b0/14H0; [s0;kK Notes]:: [s0;kK ]:: [s0;kK ]::^l9/26r9/26t9/14b9/14 [s0;kK "_s
        + mark(3)
        + u"]::=l0/25r0/25t0/15b0/15 [s0;kK ]::^l9/26r9/26t9/14b9/14H700; [s0;kK ]}}]}}&][s0; &][s0; ]"_s;
}

constexpr int fieldCount = 4;

// A missing field is filled with nothing.
QString filled(const QString& markedTemplate, const QStringList& fields)
{
    QString text = markedTemplate;
    for (int field = 0; field < fieldCount; ++field)
        text.replace(mark(field), fields.value(field));
    return text;
}

struct FlowCase {
    const char* name;
    QString markedTemplate;
    QList<QStringList> cards;
    int onSharedLayouts; // the cards that are not laid out as documents of their own
};

void PrintTo(const FlowCase& flowCase, std::ostream* out)
{
    *out << flowCase.name;
}

std::string flowCaseName(const testing::TestParamInfo<FlowCase>& info)
{
    return info.param.name;
}

QList<QStringList> manyCards(int count)
{
    QList<QStringList> cards;
    for (int i = 0; i < count; ++i) {
        const QString notes
            = QStringLiteral("Agreed in the review; the old screen stays until everyone moved. ")
                  .repeated(i % 4)
                  .trimmed();
        cards.append({ QString::number(i + 1),
            i % 3 ? QStringLiteral("As a user I want to export my invoices so that I save time every week")
                  : QStringLiteral("Short"),
            QString::number(i * 1250), notes });
    }
    return cards;
}

const FlowCase flowCases[] = {
    { "NoCards", cardTemplate(), {}, 0 },
    { "OneCard", cardTemplate(), { { u"7"_s, u"Title"_s, u"35"_s, u"Notes"_s } }, 1 },
    { "OneCardTallerThanAPage", cardTemplate(), { { u"7"_s, u"Tall"_s, u"35"_s, u"Line&"_s.repeated(80) } },
        0 },
    { "CardsOverSeveralPages", cardTemplate(), manyCards(9), 9 },
    { "EmptyFields", cardTemplate(), { {}, { u""_s, u""_s, u""_s, u""_s }, { u"1"_s } }, 3 },
    { "ParagraphsLineBreaksEscapesAndColouredBoxes", cardTemplate(),
        { { u"12"_s, u"A `[b`] `& `$c"_s, u"1`,000"_s, u"Line one&Line `two`&&Line three\nsame paragraph"_s },
            { u"13"_s, u"[$(255.0.0)@(0.0.255) Urgent] [@(0.128.0) Docs]"_s, u"2.5"_s,
                u"&[* bold] and [$(255.255.0) marked] text&"_s },
            { u"14"_s, u"Last"_s } },
        2 },
    { "NumbersWrappedInTheirCell", cardTemplate(),
        { { u"1"_s, u"Wide"_s, u"1234567890123456789"_s, u"x"_s }, { u"2"_s, u"Next"_s, u"5"_s, u""_s } },
        2 },
    { "RightToLeftText", cardTemplate(),
        { { u"1"_s, u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"_s, u"5"_s,
              u"\u05e9\u05dc\u05d5\u05dd"_s },
            { u"2"_s, u"Left"_s, u"6"_s, u""_s } },
        1 },
    { "FieldWithATableOrParagraphCodes", cardTemplate(),
        { { u"1"_s, u"{{5000:5000 a:: b}}"_s, u"5"_s, u"x"_s },
            { u"2"_s, u"Title"_s, u"6"_s, u"[> right]"_s }, { u"3"_s, u"After"_s, u"7"_s, u""_s } },
        1 },
    { "CardTallerThanAPage", cardTemplate(),
        { { u"1"_s, u"Before"_s, u"5"_s, u"x"_s }, { u"2"_s, u"Tall"_s, u"6"_s, u"Line&"_s.repeated(80) },
            { u"3"_s, u"After"_s, u"7"_s, u"x"_s },
            { u"4"_s, u"Last and tall"_s, u"8"_s, u"Line&"_s.repeated(80) } },
        2 },
    // Rich text that faults part-way: the cards go as their joined text from there.
    { "FieldClosingTheTable", cardTemplate(),
        { { u"1"_s, u"One"_s, u"5"_s, u"x]}}"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s },
            { u"3"_s, u"Three"_s, u"7"_s, u"z"_s } },
        0 },
    { "FieldWithACellSeparator", cardTemplate(),
        { { u"1"_s, u"One"_s, u"5"_s, u"x:: y"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s },
            { u"3"_s, u"Three"_s, u"7"_s, u"z"_s } },
        0 },
    { "FieldLeftOpen", cardTemplate(),
        { { u"1"_s, u"One"_s, u"5"_s, u"[* x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s },
            { u"3"_s, u"Three"_s, u"7"_s, u"z"_s } },
        0 },
    { "FieldClosingTooOften", cardTemplate(),
        { { u"1"_s, u"One"_s, u"5"_s, u"x]"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s },
            { u"3"_s, u"Three"_s, u"7"_s, u"z"_s } },
        0 },
    { "FieldFaultingAfterSeveralPages", cardTemplate(),
        manyCards(9)
            + QList<QStringList> { { u"10"_s, u"Ten"_s, u"5"_s, u"x]}}"_s },
                { u"11"_s, u"Eleven"_s, u"6"_s, u"y"_s } },
        9 },
    // Paragraph breaks at a field's edges.
    { "TitleStartingWithAParagraphBreak", cardTemplate(),
        { { u"1"_s, u"&Title"_s, u"5"_s, u"x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 1 },
    { "TitleStartingWithTwoParagraphBreaks", cardTemplate(),
        { { u"1"_s, u"&&Title"_s, u"5"_s, u"x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 1 },
    { "TitleEndingWithAParagraphBreak", cardTemplate(),
        { { u"1"_s, u"Title&"_s, u"5"_s, u"x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 2 },
    { "NotesStartingWithAParagraphBreak", cardTemplate(),
        { { u"1"_s, u"Title"_s, u"5"_s, u"&Notes"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 1 },
    { "NumberOnlyAParagraphBreak", cardTemplate(),
        { { u"1"_s, u"Title"_s, u"&"_s, u"x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 2 },
    { "TitleWithAnEmptyParagraphInside", cardTemplate(),
        { { u"1"_s, u"Title&&More"_s, u"5"_s, u"x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 2 },
    { "TitleOnlyAParagraphBreak", cardTemplate(),
        { { u"1"_s, u"&"_s, u"5"_s, u"x"_s }, { u"2"_s, u"Two"_s, u"6"_s, u"y"_s } }, 2 },
    // Cards holding the same in a field share its layout, and one that Qt must lay out
    // on its own is laid out so each time.
    { "FieldsRepeatedFromCardToCard", cardTemplate(),
        { { u"1"_s, u"Same title"_s, u"5"_s, u"Same notes&second line"_s },
            { u"2"_s, u"Same title"_s, u"5"_s, u"Same notes&second line"_s },
            { u"3"_s, u"\u05e9\u05dc\u05d5\u05dd"_s, u"5"_s, u""_s },
            { u"4"_s, u"\u05e9\u05dc\u05d5\u05dd"_s, u"5"_s, u""_s },
            { u"5"_s, u"Wide"_s, u"1234567890123456789"_s, u"Same notes&second line"_s },
            { u"6"_s, u"Wide"_s, u"1234567890123456789"_s, u""_s },
            { u"7"_s, u"Same title"_s, u""_s, u""_s } },
        5 },
    { "TemplateNotStartingWithATable",
        u"[s0; Card "_s + mark(0) + u"]&{{10000K [s0; "_s + mark(1) + u"]}}&"_s,
        { { u"1"_s, u"One"_s }, { u"2"_s, u"Two"_s } }, 0 },
};

class CardFlowPages : public testing::TestWithParam<FlowCase> { };

} // namespace

// The cards must look exactly as their joined text laid out as one document does,
// however many of them are laid out at a time: a page made early stays as it is.
TEST_P(CardFlowPages, LookAsTheJoinedTextLaidOutWhole)
{
    const FlowCase& flowCase = GetParam();
    QString joined;
    for (const QStringList& fields : flowCase.cards)
        joined += filled(flowCase.markedTemplate, fields);
    QTextDocument document;
    QtfParser::parse(joined, document);
    Report expected;
    expected.addDocument(document);

    for (const int cardsPerStep : { 1, 3, 1000 }) {
        SCOPED_TRACE(cardsPerStep);
        CardFlow flow(flowCase.markedTemplate, fieldCount, Report::defaultPageSize());
        for (const QStringList& fields : flowCase.cards)
            flow.addCard(fields);
        EXPECT_EQ(flow.cardCount(), flowCase.cards.size());
        Report shown;
        flow.addPagesTo(shown, cardsPerStep);

        EXPECT_EQ(shown.pageCount(), expected.pageCount());
        EXPECT_EQ(differingPages(shown, expected), QList<int>());
        EXPECT_EQ(flow.cardsOnSharedLayouts(), flowCase.onSharedLayouts);
    }
}

// Thousands of cards are shown before they are all laid out: the first pages are
// made from the first cards alone, and the rest only when asked for.
TEST(CardFlow, MakesTheFirstPagesFromTheFirstCards)
{
    const QList<QStringList> cards = manyCards(60);
    CardFlow flow(cardTemplate(), fieldCount, Report::defaultPageSize());
    // The first cards one by one, the rest as runs whose fields are made when asked for.
    constexpr int single = 3;
    for (const QStringList& fields : cards.first(single))
        flow.addCard(fields);
    int asked = 0; // the last card whose fields were made, plus one
    const auto run = [&cards, &asked](qsizetype from) {
        return [&cards, &asked, from](qsizetype index) {
            asked = std::max(asked, int(from + index) + 1);
            return cards.at(from + index);
        };
    };
    flow.addCards(20, run(single));
    flow.addCards(0, run(single + 20));
    flow.addCards(cards.size() - single - 20, run(single + 20));
    EXPECT_EQ(flow.cardCount(), cards.size());
    Report shown;
    flow.addPagesTo(shown, 4);
    EXPECT_EQ(shown.pagesMade(), 0);
    EXPECT_EQ(asked, 0) << "fields were made before any card was laid out";
    while (shown.pagesMade() == 0)
        ASSERT_TRUE(shown.makeMorePages());
    EXPECT_FALSE(shown.allPagesMade());
    EXPECT_LE(flow.cardsOnSharedLayouts(), 8) << "more cards were laid out than the first page needs";
    EXPECT_LE(asked, 8) << "fields were made for more cards than the first page needs";

    // Drawing a page not made yet makes the pages up to it.
    const Report copy = shown;
    const int wanted = shown.pagesMade() + 2;
    reportPageImage(copy, wanted);
    EXPECT_GT(shown.pagesMade(), wanted) << "a copy shares the pages made";
    EXPECT_FALSE(shown.allPagesMade());

    Report whole;
    CardFlow all(cardTemplate(), fieldCount, Report::defaultPageSize());
    for (const QStringList& fields : cards)
        all.addCard(fields);
    all.addPagesTo(whole, 1000);
    EXPECT_EQ(shown.pageCount(), whole.pageCount());
    EXPECT_TRUE(shown.allPagesMade());
    EXPECT_EQ(differingPages(shown, whole), QList<int>());
}

// Cards added after the pages were handed over are not on them.
TEST(CardFlow, PagesKeepTheCardsHandedOver)
{
    CardFlow flow(cardTemplate(), fieldCount, Report::defaultPageSize());
    flow.addCard({ u"1"_s, u"First"_s, u"5"_s, u"x"_s });
    Report one;
    flow.addPagesTo(one);
    for (const QStringList& fields : manyCards(20))
        flow.addCard(fields);
    Report expected;
    CardFlow single(cardTemplate(), fieldCount, Report::defaultPageSize());
    single.addCard({ u"1"_s, u"First"_s, u"5"_s, u"x"_s });
    single.addPagesTo(expected);
    EXPECT_EQ(one.pageCount(), 1);
    EXPECT_EQ(differingPages(one, expected), QList<int>());
}

INSTANTIATE_TEST_SUITE_P(Cases, CardFlowPages, testing::ValuesIn(flowCases), flowCaseName);
