/*
 * Tests story-card printing. StoryCards::Build reads the chosen stories and the product's tags
 * into Cards, CardReport lays those out as a Report, and Print does both and opens the report
 * window. Several tests write the report to a PDF and read its text back, and are skipped where
 * SKIP_WITHOUT_POPPLER says. Others compare the report page by page with an expected Report: the
 * card template filled once per story, joined and laid out as one QTextDocument. Prompts, progress
 * windows and report windows are captured through the fixture's seams and
 * mv::ReportWindow::TestSeam, so nothing waits for a user.
 */
#include "StoryBrowseTestFixture.h"

#include "framework/output/ReportPageImage.h"
#include "framework/output/ReportPdfProbe.h"

#include "backlog/StoryCards.h"
#include "framework/core/QtfParser.h"
#include "framework/core/Translation.h"
#include "framework/help/HelpTopicStore.h"
#include "framework/report/PdfOutput.h"
#include "framework/report/Report.h"
#include "framework/report/ReportWindow.h"
#include "framework/sql/SqlVal.h"
#include "topics/RegisterHelpTopics.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <random>

using mv::Value;
using namespace Qt::StringLiterals;
using namespace mv::test;

namespace {

class StoryCardsTest : public StoryBrowseDatabaseTest {
protected:
    // Help topics are registered after the database is seeded. joinedCards reads the card template
    // from HelpTopicStore, so the topics must be in place first.
    void SetUp() override
    {
        StoryBrowseDatabaseTest::SetUp();
        RegisterHelpTopics();
    }

    // Three stories to print, and one left out.
    void insertThreeCards()
    {
        // Stories get ids 1 to 4 and codes 11 to 14, so a card's "#1x" tells which story it is.
        // The first name holds rich-text characters. Story 3 has no points and a tag id, 9, that
        // no seeded tag has. Story 4 is never asked for in the first tests.
        insertStories({
            { .name = "A [b] & $c", .importance = 35.0, .points = 2.5, .code = 11, .tags = "2,1" },
            { .name = "Second card", .importance = 1000, .points = 13, .code = 12 },
            { .name = "Third card", .importance = 10, .code = 13, .tags = "9" },
            { .name = "Not printed", .importance = 5, .code = 14 },
        });
        // In the E'' string the doubled backslashes reach SQL as \r\n, so the notes hold CR LF
        // line ends. The first test expects them printed as plain line breaks, with the backticks
        // and brackets shown as typed.
        exec("update STORY set STORY_NOTES = E'Line one\\r\\nLine `two` [x]\\r\\nLine three',"
             " STORY_HOW_TO_DEMO = 'Open the page & look' where STORY_ID = 1;"
             "update STORY set STORY_HOW_TO_DEMO = 'Demo of the third' where STORY_ID = 3");
    }

    QString pdfOfCards(const StoryCards::Cards& cards)
    {
        // The file sits in the fixture's temporary folder under one fixed name, so a second call
        // overwrites the first. The check is EXPECT, so the path is returned even if writing
        // failed.
        const QString path = m_folder.filePath(QStringLiteral("cards.pdf"));
        EXPECT_TRUE(mv::writePdf(StoryCards::CardReport(cards), path));
        return path;
    }

    // The cards filled from the template one after another, as one rich text: what
    // the report must show.
    static QString joinedCards(const StoryCards::Cards& cards)
    {
        PlaceholderTemplate card;
        card.Parse(mv::HelpTopicStore::text(StoryCardTemplateTopic));
        QString text;
        // Follows cardStoryIds, so the expected text has the report's order and leaves out the
        // same stories it leaves out.
        for (const int id : cards.content->cardStoryIds)
            card.Fill(StoryCards::CardValues(cards.content->stories.value(id), cards.content->tags), text);
        return text;
    }

    // Used by the test that prints from the list's context menu.
    StoryBrowse list;

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(StoryCardsTest, CardsPrintInTheAskedOrderWithTextsAsTypedAndNumbersFormatted)
{
    SKIP_WITHOUT_POPPLER();
    insertThreeCards();
    // The tag name gets "&" and brackets so that escaping of tag names shows on the card.
    exec("update TAG set TAG_NAME = 'Docs & [more]' where TAG_ID = 2");
    // Asked for in the order 2, 1, 3, so the cards must come out as #12, #11, #13 rather than by
    // id or code.
    const StoryCards::Cards cards = StoryCards::Build({ Value(2), Value(1), Value(3) }, Value(1));
    EXPECT_EQ(cards.printed, 3);
    EXPECT_TRUE(cards.tagsLoaded);

    const QString path = pdfOfCards(cards);
    const QString text = pdfText(path);
    const qsizetype second = text.indexOf(u"Backlog item #12"_s);
    const qsizetype first = text.indexOf(u"Backlog item #11"_s);
    const qsizetype third = text.indexOf(u"Backlog item #13"_s);
    ASSERT_GE(second, 0) << text.toStdString();
    EXPECT_LT(second, first);
    EXPECT_LT(first, third);
    EXPECT_FALSE(text.contains(u"Not printed"_s));
    EXPECT_EQ(text.count(u"Backlog item"_s), 3);

    EXPECT_TRUE(text.contains(u"A [b] & $c"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Line one\nLine `two` [x]\nLine three\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Open the page & look"_s));
    // Numbers are formatted, not printed raw: 2.5 stays "2.5", 35.0 prints as "35", and 1000 gains
    // a thousands separator, "1,000".
    EXPECT_TRUE(text.contains(u"2.5\n"_s));
    EXPECT_TRUE(text.contains(u"35\n"_s));
    EXPECT_FALSE(text.contains(u"35.0"_s));
    EXPECT_TRUE(text.contains(u"1,000\n"_s));
    // Story 1's tag text "2,1" shows as the renamed tag 2 followed by "Urgent" (tag 1).
    EXPECT_TRUE(text.contains(u"Docs & [more] Urgent"_s)) << text.toStdString();
}

TEST_F(StoryCardsTest, ACardThatDoesNotFitTheRestOfThePageStartsTheNextWhole)
{
    SKIP_WITHOUT_POPPLER();
    insertThreeCards();
    const QString path = pdfOfCards(StoryCards::Build({ Value(1), Value(2), Value(3) }, Value(1)));

    // Two cards fill most of a portrait page; the third moves whole to the second.
    ASSERT_EQ(pdfPageCount(path), 2);
    const QString firstPage = pdfText(path, 1);
    const QString secondPage = pdfText(path, 2);
    EXPECT_TRUE(firstPage.contains(u"Backlog item #12"_s));
    // The third card must move whole to page 2. No part of #13 may be left at the foot of page 1.
    EXPECT_FALSE(firstPage.contains(u"#13"_s)) << firstPage.toStdString();
    EXPECT_TRUE(secondPage.contains(u"Backlog item #13"_s));
    EXPECT_TRUE(secondPage.contains(u"Demo of the third"_s));
    EXPECT_TRUE(secondPage.contains(u"How to demo"_s));
}

// The report lays the cards out one by one on shared layouts of the template; the
// pages must be those of the joined cards laid out as one document.
TEST_F(StoryCardsTest, PagesAreThoseOfTheJoinedCardsLaidOutAsOneDocument)
{
    SKIP_WITHOUT_POPPLER();
    insertThreeCards();
    // Forty note lines built by generate_series make card #12 too tall for the space left under
    // #11.
    exec("update STORY set STORY_NOTES = (select string_agg('Note line ' || g, E'\\n') from "
         "generate_series(1, 40) g)"
         " where STORY_ID = 2");
    // Story 4 is included here, so four cards fill three pages and #14 lands on page 3.
    const StoryCards::Cards cards = StoryCards::Build({ Value(1), Value(2), Value(3), Value(4) }, Value(1));
    const mv::Report shown = StoryCards::CardReport(cards);
    QTextDocument document;
    mv::QtfParser::parse(joinedCards(cards), document);
    mv::Report expected;
    expected.addDocument(document);

    EXPECT_EQ(shown.pageCount(), 3);
    EXPECT_EQ(shown.pageCount(), expected.pageCount());
    // An empty list means every page of the report renders the same as the expected document's
    // page.
    EXPECT_EQ(differingPages(shown, expected), QList<int>());
    // The long card does not fit under the first: it is whole on the second page.
    const QString path = pdfOfCards(cards);
    const QString secondPage = pdfText(path, 2);
    EXPECT_FALSE(pdfText(path, 1).contains(u"#12"_s));
    EXPECT_TRUE(secondPage.contains(u"Backlog item #12"_s)) << secondPage.toStdString();
    EXPECT_TRUE(secondPage.contains(u"Note line 1\n"_s));
    EXPECT_TRUE(secondPage.contains(u"Note line 40\n"_s));
    EXPECT_TRUE(pdfText(path, 3).contains(u"Backlog item #14"_s));
}

TEST_F(StoryCardsTest, EmptyPlacesStayEmptyAndNamesAreEscaped)
{
    // With no field set but the name, the unset number fields and tags give no value at all, while
    // the notes and demo texts are present but null. The name's "[", "]", "&" and "$" each get a
    // backtick before them.
    S_STORY story;
    story.STORY_NAME = "A [b] & $c";
    TagMap tags;
    const PlaceholderValues values = StoryCards::CardValues(story, tags);
    EXPECT_FALSE(values.contains(u"CODE"_s));
    EXPECT_FALSE(values.contains(u"IMPORTANCE"_s));
    EXPECT_FALSE(values.contains(u"POINTS"_s));
    EXPECT_FALSE(values.contains(u"TAGS"_s));
    EXPECT_EQ(values.value(u"NAME"_s).toQString(), u"A `[b`] `& `$c"_s);
    EXPECT_TRUE(values.value(u"NOTES"_s).isNull());
    EXPECT_TRUE(values.value(u"HOWTODEMO"_s).isNull());
}

TEST_F(StoryCardsTest, PrintingFromTheListShowsTheSelectedCardsInTheReportWindow)
{
    insertThreeCards();
    list.InitProductBacklog();
    ASSERT_TRUE(list.ShowProductBacklog(Value(1)));
    // Rows 0 and 2 of the product backlog are selected, so two cards are printed. The progress
    // window's total of 2 checks this.
    select(list, { 0, 2 });
    mv::ReportWindow::TestSeam reports;

    // The print action is found by its menu text. Its Ctrl+P shortcut is checked before it is
    // triggered.
    const std::unique_ptr<QMenu> menu = list.m_array.buildContextMenu();
    QAction* print = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u"Print selected stories"_s)
            print = action;
    }
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    print->trigger();

    ASSERT_EQ(reports.shown().size(), 1);
    const mv::ReportWindow::TestSeam::Shown& shown = reports.shown().first();
    EXPECT_EQ(shown.title, u"Report"_s);
    EXPECT_EQ(shown.zoomPercent, 100);
    EXPECT_TRUE(shown.hasPdfExport);
    EXPECT_EQ(shown.pageSize, mv::Report::defaultPageSize());
    EXPECT_EQ(shown.pageCount, 1);
    // A print with every story read shows no message box.
    EXPECT_TRUE(prompts.shown().isEmpty());
    ASSERT_FALSE(progressSeam.windows().isEmpty());
    EXPECT_EQ(progressSeam.windows().first().texts.value(0), u"Printing stories..."_s);
    EXPECT_EQ(progressSeam.windows().first().total, 2);
}

TEST_F(StoryCardsTest, StoriesThatCannotBeReadAreReportedAndTheOthersPrint)
{
    insertThreeCards();
    mv::ReportWindow::TestSeam reports;
    // Story 2 is gone before printing. Print reports 1 of the 3 asked for and still shows a report
    // with the other two.
    exec("delete from STORY where STORY_ID = 2");

    StoryCards::Print({ Value(1), Value(2), Value(3) }, Value(1), nullptr);

    EXPECT_EQ(prompts.shownTexts(), QStringList { u"1 of 3 stories could not be printed."_s });
    ASSERT_EQ(reports.shown().size(), 1);
    // Build runs again because Print's own Cards are not reachable. With the same ids it gives the
    // same two cards.
    const StoryCards::Cards cards = StoryCards::Build({ Value(1), Value(2), Value(3) }, Value(1));
    EXPECT_EQ(cards.printed, 2);
    EXPECT_EQ(joinedCards(cards).count(u"Backlog item"_s), 2);
}

TEST_F(StoryCardsTest, AFailedTagLoadIsReportedAndTheCardsPrintWithoutTags)
{
    insertThreeCards();
    mv::ReportWindow::TestSeam reports;
    // Renaming TAG makes the tag query fail. It is renamed back after Build and before the checks,
    // so the next test's SetUp can truncate TAG.
    exec("alter table TAG rename to TAG_AWAY");
    StoryCards::Print({ Value(1) }, Value(1), nullptr);
    const StoryCards::Cards cards = StoryCards::Build({ Value(1) }, Value(1));
    exec("alter table TAG_AWAY rename to TAG");

    EXPECT_EQ(prompts.shownTexts(),
        QStringList { u"The product's tags could not be loaded: the cards show no tags."_s });
    EXPECT_EQ(reports.shown().size(), 1);
    EXPECT_FALSE(cards.tagsLoaded);
    EXPECT_EQ(cards.printed, 1);
    EXPECT_FALSE(joinedCards(cards).contains(u"Urgent"_s));
}

// Stories with texts of every kind (rich-text codes, breaks, long words, other
// scripts), escaped as the program escapes them, print on the pages their joined
// text gives when Qt lays it out whole.
TEST_F(StoryCardsTest, StoriesOfVariedTextsPrintAsTheirJoinedText)
{
    // A fixed seed gives the same texts every run, so a failing case can be reproduced.
    std::mt19937 random(7);
    // The words mix rich-text codes, tabs, CR LF and bare line ends, runs of blanks, words too
    // long for a line, and Unicode escapes of other scripts.
    const std::vector<std::string> words { "a", "word", "[x]", "{{", "}}", "::", "&", "$$", "`", "@", "^",
        "\t", "Supercalifragilisticexpialidocious",
        "ThisIsAVeryLongWordWithoutAnyBreakThatGoesOnAndOnAndOnAndOnAndOnAndOnAndOnForever", "\u00e9t\u00e9",
        "\u4e2d\u6587\u5b57", "\u05e9\u05dc\u05d5\u05dd", "e\u0301", "\U0001F600", "x\r\ny", "\n", "  ", "-",
        "1,000" };
    const auto text = [&](int most, bool breaks) {
        std::string result;
        // random() % most gives 0 to most-1 words: text(12, false) gives up to 11. With breaks,
        // about one word in five ends with a line break instead of a space.
        for (int n = int(random() % most); n > 0; --n)
            result += words[random() % words.size()] + (breaks && random() % 5 == 0 ? "\n" : " ");
        return result;
    };
    constexpr int count = 40;
    std::vector<TestStory> stories;
    // Importances are whole numbers divided by 7, so most have long fractions (100/7 is
    // 14.2857...). Points are 0 to 39, and every third story, from the first, is tagged "2,1"
    // instead of "1".
    for (int i = 0; i < count; ++i)
        stories.push_back({ .name = text(12, false),
            .importance = double(random() % 100000) / 7,
            .points = double(random() % 40),
            .code = 100 + i,
            .tags = i % 3 ? "1" : "2,1" });
    insertStories(stories);
    QList<Value> ids;
    for (int id = 1; id <= count; ++id) {
        // Notes go through sqlLiteral rather than insertStories' plain quoting. The demo text
        // copies the name, so escaped names print twice per card.
        exec("update STORY set STORY_NOTES = " + sqlLiteral(Value(QString::fromStdString(text(60, true))))
            + ", STORY_HOW_TO_DEMO = STORY_NAME where STORY_ID = " + std::to_string(id));
        ids.append(Value(id));
    }
    const StoryCards::Cards cards = StoryCards::Build(ids, Value(1));
    const mv::Report shown = StoryCards::CardReport(cards);
    QTextDocument document;
    mv::QtfParser::parse(joinedCards(cards), document);
    mv::Report expected;
    expected.addDocument(document);
    EXPECT_EQ(shown.pageCount(), expected.pageCount());
    EXPECT_EQ(differingPages(shown, expected), QList<int>());
}

// A note of hundreds of kilobytes without a blank, as another program may write it,
// prints whole on as many pages as it takes, instead of holding the program for minutes.
// (Qt's time for one paragraph grows faster than its length: a megabyte takes seconds.)
TEST_F(StoryCardsTest, AVeryLongNoteWithoutABlankPrintsWhole)
{
    SKIP_WITHOUT_POPPLER();
    // 20000 repeats of ten digits make a 200000-character note with no blank in it.
    constexpr int Repeats = 20000;
    insertStories({ { .name = "Pasted log", .importance = 10, .code = 21 } });
    exec("update STORY set STORY_NOTES = repeat('0123456789', " + std::to_string(Repeats)
        + ") where STORY_ID = 1");
    const QString path = pdfOfCards(StoryCards::Build({ Value(1) }, Value(1)));
    const int pages = mv::test::pdfPageCount(path);
    EXPECT_GT(pages, 15);
    // Text extraction also reads the line clipped off at a page's end, so the digits
    // are counted from the note's first line and up to its end on the last page.
    const auto digitsOf = [&path](int page) {
        QString text = pdfText(path, page);
        return text.remove(QRegularExpression(u"[\\s\u200b]"_s));
    };
    // "Notes" followed by digits shows the note starting on page 1. The last page must end with
    // digits followed by "How to demo", without blanks.
    EXPECT_TRUE(digitsOf(1).contains(u"Notes0123456789012345"_s)) << digitsOf(1).left(200).toStdString();
    EXPECT_TRUE(digitsOf(pages).endsWith(u"0123456789Howtodemo"_s))
        << digitsOf(pages).right(200).toStdString();
    // At least, not exactly, Repeats: clipped lines at page ends can be read twice, as the comment
    // above says.
    EXPECT_GE(pdfText(path).remove(QRegularExpression(u"[\\s\u200b]"_s)).count(u"0123456789"_s), Repeats);
}
