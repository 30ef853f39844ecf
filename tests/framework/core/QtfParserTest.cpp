/*
 * Tests QtfParser, which turns QTF markup into a QTextDocument. Two parameterized suites cover
 * plain text: accepted input must read back as the expected text, and rejected input must both
 * return false and fill the error string. The single tests check what character codes set, that a
 * paragraph takes the codes in effect at its end, that a style replaces earlier codes, and how
 * tables replace their surrounding empty paragraph. A last test reads a full story-card template
 * from the test data directory. formatOf finds a text in the parsed document and returns the
 * format there.
 */
#include "framework/core/QtfParser.h"
#include "framework/core/RichTextProperties.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <ostream>

namespace {

QString storyCardTemplate()
{
    // A file that fails to open gives an empty string, which the template test's byte-size check
    // then rejects.
    QFile file(QStringLiteral(MARVOLANE_TEST_DATA "/topics/StoryCardTemplate.qtf"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first character format of the block holding `text`.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    // Text not found gives a default format, so the assertions that use it fail instead of
    // touching a null cursor.
    return found.isNull() ? QTextCharFormat() : found.charFormat();
}

// A QTF input and the plain text toPlainText must give for it, with blocks joined by "\n".
struct TextCase {
    const char* name;
    QString qtf;
    QString plain;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class QtfParserText : public ::testing::TestWithParam<TextCase> { };

TEST_P(QtfParserText, ReadsAsPlainText)
{
    QTextDocument document;
    QString error;
    ASSERT_TRUE(mv::QtfParser::parse(GetParam().qtf, document, &error)) << error.toStdString();
    EXPECT_EQ(document.toPlainText(), GetParam().plain);
}

// An unclosed bracket is accepted at the top level and closes at the end, while one left open in a
// table cell is an error below.
const TextCase textCases[] = {
    { "paragraphs", u"Unable to save data.&&reason"_qs, u"Unable to save data.\n\nreason"_qs },
    { "escapes", u"A `[b`] `& `$c ``"_qs, u"A [b] & $c `"_qs },
    { "single colon and braces are text", u"Version: 1 {x} a:b"_qs, u"Version: 1 {x} a:b"_qs },
    { "line feed breaks the line, CR dropped", u"one\r\ntwo"_qs, u"one\ntwo"_qs },
    { "brackets nest", u"[* bold [2 small] more] plain"_qs, u"bold small more plain"_qs },
    { "unclosed bracket closes at the end", u"[{_}%EN-US [s0; text]"_qs, u"text"_qs },
    { "style definition shows nothing", u"[ $$0,0#00000000000000000000000000000000:Default][s0; x]"_qs,
        u"x"_qs },
    { "link shows its text", u"[^http://example.org/a`^b^ site]"_qs, u"site"_qs },
    { "codes end at a bracket", u"[{_}[s0; a]"_qs, u"a"_qs },
};

// Test names may hold only letters, digits and '_', so every other character becomes '_'. For
// example "back-quote at the end" becomes "back_quote_at_the_end". The cast to unsigned char keeps
// std::isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Subset, QtfParserText, ::testing::ValuesIn(textCases),
    [](const ::testing::TestParamInfo<TextCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

struct ErrorCase {
    const char* name;
    QString qtf;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class QtfParserError : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(QtfParserError, IsReportedNotGuessed)
{
    QTextDocument document;
    QString error;
    // Both a false result and a non-empty message are required, so neither a silent failure nor a
    // message on success passes.
    EXPECT_FALSE(mv::QtfParser::parse(GetParam().qtf, document, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Each input is malformed in exactly one way: an unknown code, a misplaced table token, a bad
// colour, an unsupported character set, an unclosed link or a broken style definition.
const ErrorCase errorCases[] = {
    { "unknown text code", u"[Q x]"_qs },
    { "unknown cell code", u"{{10Z a}}"_qs },
    { "unclosed table", u"{{10 a"_qs },
    { "cell separator outside a table", u"a::b"_qs },
    { "table end outside a table", u"a}}b"_qs },
    { "closing bracket without opening", u"a]"_qs },
    { "back-quote at the end", u"a`"_qs },
    { "undefined style", u"[s5; x]"_qs },
    { "colour component too large", u"[@(300.0.0) x]"_qs },
    { "colour without parentheses", u"[@3 x]"_qs },
    { "other character set", u"[{Cp1250} x]"_qs },
    { "unclosed link", u"[^http://x x]"_qs },
    { "bracket left open in a cell", u"{{10 [* a::b}}"_qs },
    { "broken style definition", u"[ $$0#1:Default]"_qs },
};

INSTANTIATE_TEST_SUITE_P(Subset, QtfParserError, ::testing::ValuesIn(errorCases),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(QtfParser, CharacterCodesSetTheirFormats)
{
    QTextDocument document;
    ASSERT_TRUE(mv::QtfParser::parse(
        u"[*4 big] [+150 huge] [$(255.0.0)@(0.0.255) chip] [^http://example.org^ link] [c caps] plain"_qs,
        document));
    EXPECT_EQ(formatOf(document, u"big"_qs).fontWeight(), QFont::Bold);
    // Size 4 is 134 dots, +150 is 150 dots, at 600 dots and 72 points an inch.
    EXPECT_NEAR(formatOf(document, u"big"_qs).fontPointSize(), 16.08, 0.001);
    EXPECT_NEAR(formatOf(document, u"huge"_qs).fontPointSize(), 18.0, 0.001);
    EXPECT_EQ(formatOf(document, u"chip"_qs).background().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(document, u"chip"_qs).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatOf(document, u"link"_qs).anchorHref(), u"http://example.org"_qs);
    EXPECT_EQ(formatOf(document, u"caps"_qs).fontCapitalization(), QFont::SmallCaps);
    EXPECT_NE(formatOf(document, u"plain"_qs).fontWeight(), QFont::Bold);
    // Text outside every size code carries no point size of its own and falls back to the
    // document's default font.
    EXPECT_FALSE(formatOf(document, u"plain"_qs).hasProperty(QTextFormat::FontPointSize));
    // By the same conversion of 0.12 points a dot, 10.08 points is 84 dots.
    EXPECT_NEAR(document.defaultFont().pointSizeF(), 10.08, 0.001);
}

TEST(QtfParser, ParagraphTakesTheCodesInEffectAtItsEnd)
{
    QTextDocument document;
    // "&" outside the bracket: the paragraph keeps the codes of its text.
    ASSERT_TRUE(mv::QtfParser::parse(u"[> right&][= centre]&[k left]"_qs, document));
    ASSERT_EQ(document.blockCount(), 3);
    // The first "&" stands inside "[> ", so that paragraph ends while right alignment is still in
    // effect.
    EXPECT_EQ(document.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(document.findBlockByNumber(2).blockFormat().boolProperty(mv::KeepTogetherProperty));
}

TEST(QtfParser, StyleReplacesTheFormatsBeforeIt)
{
    QTextDocument document;
    ASSERT_TRUE(mv::QtfParser::parse(
        u"[*> $$1,0#00000000000000000000000000000000:Loud][ $$0,0#00000000000000000000000000000000:Default][*2 [s0; plain]&[s1; loud]]"_qs,
        document));
    // "[s0;" drops the bold of the enclosing "[*2", so "plain" is not bold. "[s1;" brings bold
    // back from style 1's definition.
    EXPECT_NE(formatOf(document, u"plain"_qs).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(document, u"loud"_qs).fontWeight(), QFont::Bold);
    // Block 1 holds "loud", which takes style 1's right alignment; the style definitions
    // themselves add no text.
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignRight);
}

TEST(QtfParser, TableTakesThePlaceOfTheEmptyParagraphAroundIt)
{
    QTextDocument document;
    // "1:3" declares two columns, so the three cells fill row 0 with a and b and start row 1 with
    // c. The widths 1 and 3 of a total 4 become 25% and 75%.
    ASSERT_TRUE(mv::QtfParser::parse(u"[ {{1:3 a:: b:: c}}&]after"_qs, document));
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto* table = qobject_cast<QTextTable*>(frames.first());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), u"c"_qs);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths.at(0).rawValue(), 25.0);
    EXPECT_DOUBLE_EQ(widths.at(1).rawValue(), 75.0);
    // The paragraph before the table takes no room, and "&" after it ends nothing.
    EXPECT_EQ(document.firstBlock().blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // Qt lays the paragraph right after a table beside it; that one takes no room either.
    EXPECT_EQ(document.lastBlock().text(), u"after"_qs);
    // The block one position past the table's end is the paragraph Qt places beside it.
    const QTextBlock besideTable = document.findBlock(table->lastPosition() + 1);
    EXPECT_EQ(besideTable.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_EQ(besideTable.next(), document.lastBlock());
}

TEST(QtfParser, StoryCardTemplateIsOneKeptTableWithTheNestedCardTable)
{
    const QString card = storyCardTemplate();
    // The template's UTF-8 size is pinned, so an edited or missing file fails here before any
    // format check.
    ASSERT_EQ(card.toUtf8().size(), 742);
    QTextDocument document;
    QString error;
    ASSERT_TRUE(mv::QtfParser::parse(card, document, &error)) << error.toStdString();

    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto* outer = qobject_cast<QTextTable*>(frames.first());
    ASSERT_NE(outer, nullptr);
    // Only the outer table is kept together. The card table nested in its single cell is not,
    // which the check at inner's format asserts.
    EXPECT_TRUE(outer->format().boolProperty(mv::KeepTogetherProperty));
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(outer->columns(), 1);

    ASSERT_EQ(outer->childFrames().size(), 1);
    auto* inner = qobject_cast<QTextTable*>(outer->childFrames().first());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->rows(), 6);
    EXPECT_EQ(inner->columns(), 3);
    EXPECT_FALSE(inner->format().boolProperty(mv::KeepTogetherProperty));
    // The importance and estimate boxes: framed, right-aligned, with their least heights.
    const QTextTableCell importance = inner->cellAt(1, 2);
    EXPECT_EQ(importance.firstCursorPosition().block().text(), u"!IMPORTANCE!"_qs);
    EXPECT_EQ(importance.firstCursorPosition().block().blockFormat().alignment(), Qt::AlignRight);
    // The framed boxes carry the template's minimum heights, 591 and 827, while a plain cell has
    // none and no left border.
    EXPECT_EQ(importance.format().intProperty(mv::MinimumHeightProperty), 591);
    EXPECT_GT(importance.format().toTableCellFormat().leftBorder(), 0);
    EXPECT_EQ(inner->cellAt(3, 2).format().intProperty(mv::MinimumHeightProperty), 827);
    EXPECT_EQ(inner->cellAt(2, 0).format().intProperty(mv::MinimumHeightProperty), 0);
    EXPECT_EQ(inner->cellAt(2, 0).format().toTableCellFormat().leftBorder(), 0);
    EXPECT_EQ(inner->cellAt(5, 0).firstCursorPosition().block().text(), u"!HOWTODEMO!"_qs);

    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(u"Backlog item #!CODE!"_qs)) << text.toStdString();
    EXPECT_EQ(formatOf(document, u"#!CODE!"_qs).fontWeight(), QFont::Bold);
    // The name line is at 16.08 points, the same size the "[*4" code gives in the character-code
    // test.
    EXPECT_NEAR(formatOf(document, u"!NAME!"_qs).fontPointSize(), 16.08, 0.001);
}

} // namespace
