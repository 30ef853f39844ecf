/*
 * Checks that QtfFragmentReader builds the same paragraphs, texts and formats as QtfParser for a
 * QTF fragment, and that it returns false for fragments it does not take on. The fragment's place
 * is inside a paragraph and an open bracket. Both sides wrap the fragment in the same before and
 * after text. parsedParagraphs parses the spliced whole with QtfParser and reads back its blocks.
 * readParagraphs parses the wrapper around a single mark character to learn the formats in effect
 * at that spot, then hands the fragment to the reader. Two parameterized suites run the accepted
 * and the refused cases.
 */
#include "framework/core/QtfFragmentReader.h"
#include "framework/core/QtfParser.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// The fragment stands where the mark is: inside a paragraph and a bracket.
const QString before = u"[s0; Cell [*4 "_s;
// Closes both brackets opened in before, so the wrapped text balances only when the fragment
// balances its own brackets.
const QString after = u"]]"_s;
// In the mark's place this character gets a text fragment of its own, because its bold size-4
// format differs from the plain text before it. readParagraphs takes that fragment's format as the
// one the reader starts from.
constexpr QChar mark = u'\uE000';

struct FragmentCase {
    const char* name;
    QString fragment;
};

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const FragmentCase& c, std::ostream* out)
{
    *out << c.name;
}

// The case names double as test names, so they must stay letters and digits only.
std::string fragmentCaseName(const testing::TestParamInfo<FragmentCase>& info)
{
    return info.param.name;
}

// Fragments the reader must accept: escapes, line feeds kept inside a paragraph, "&" paragraph
// ends (also leading and doubled), coloured boxes and nested brackets.
const FragmentCase readCases[] = {
    { "PlainText", u"As a user"_s },
    { "Empty", u""_s },
    { "EscapedCharacters", u"A `[b`] `& `$c ``"_s },
    { "LineFeedStaysInTheParagraph", u"one\ntwo\r\nthree"_s },
    { "ParagraphsAndEmptyOnes", u"one&&three&"_s },
    { "LeadingParagraphEnd", u"&after"_s },
    { "ColouredBoxes", u"[$(255.0.0)@(0.0.255) Urgent] [@(0.128.0) Docs `& `[x`]]"_s },
    { "NestedBracketsAndABracketWithoutText", u"[* bold [@(0.0.255) both]] [$(1.2.3) ]&[$(4.5.6) ]"_s },
};

// Fragments that reach beyond character codes: tables and cells, unbalanced brackets, paragraph
// codes, style definitions and a dangling back-quote.
const FragmentCase refusedCases[] = {
    { "Table", u"{{5000:5000 a:: b}}"_s },
    { "CellOutsideATable", u"a:: b"_s },
    { "ClosingABracketItDidNotOpen", u"a]"_s },
    { "BracketLeftOpen", u"[* a"_s },
    { "ParagraphCode", u"[> right]"_s },
    { "StyleDefinition", u"[ $$1,0#00000000000000000000000000000000:Other]"_s },
    { "BackQuoteAtTheEnd", u"a`"_s },
};

// What the parser makes of the whole text: the paragraphs from the one with the
// mark's place on, each with its fragments and its own format.
QList<QtfFragmentReader::Paragraph> parsedParagraphs(const QString& fragment)
{
    QTextDocument document;
    QtfParser::parse(before + fragment + after, document);
    QList<QtfFragmentReader::Paragraph> paragraphs;
    // The wrapper has no "&" before "Cell", so the first block is the paragraph the fragment lands
    // in, matching the one paragraph readParagraphs seeds.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QtfFragmentReader::Paragraph paragraph { block.text(), {}, block.charFormat(),
            !block.text().isEmpty() };
        // Fragment positions are made relative to the block so they compare with the reader's
        // offsets within its paragraph.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            paragraph.formats.append({ it.fragment().position() - block.position(), it.fragment().length(),
                it.fragment().charFormat() });
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

// What the reader makes of the fragment in the mark's place.
bool readParagraphs(const QString& fragment, QList<QtfFragmentReader::Paragraph>& paragraphs)
{
    QTextDocument marked;
    QtfParser::parse(before + mark + after, marked);
    const QTextBlock block = marked.begin();
    // The first fragment is the plain "Cell " text, and the next one holds the mark and its
    // bracket's format.
    QTextBlock::iterator literal = block.begin();
    QTextBlock::iterator field = literal;
    ++field;
    // The list starts as one empty paragraph with the block's character format and hasText false;
    // each reader below writes into this list.
    paragraphs = { { {}, {}, block.charFormat(), false } };
    QtfFragmentReader reader(paragraphs, { field.fragment().charFormat(), block.blockFormat() });
    // A first reader adds the literal text, so the paragraph already holds "Cell " as the parser's
    // does. A second reader, built with the same starting formats, then reads the fragment after
    // it.
    reader.addText(literal.fragment().text(), literal.fragment().charFormat());
    return QtfFragmentReader(paragraphs, { field.fragment().charFormat(), block.blockFormat() })
        .read(fragment);
}

class FragmentRead : public testing::TestWithParam<FragmentCase> { };
class FragmentRefused : public testing::TestWithParam<FragmentCase> { };

} // namespace

TEST_P(FragmentRead, GivesTheParagraphsTheParserGives)
{
    QList<QtfFragmentReader::Paragraph> read;
    ASSERT_TRUE(readParagraphs(GetParam().fragment, read));
    const QList<QtfFragmentReader::Paragraph> parsed = parsedParagraphs(GetParam().fragment);
    // Sizes are asserted first so the indexed loops below cannot run past the shorter list.
    ASSERT_EQ(read.size(), parsed.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read.at(i).text, parsed.at(i).text) << i;
        EXPECT_EQ(read.at(i).hasText, parsed.at(i).hasText) << i;
        EXPECT_TRUE(read.at(i).paragraphFormat == parsed.at(i).paragraphFormat) << i;
        ASSERT_EQ(read.at(i).formats.size(), parsed.at(i).formats.size()) << i;
        for (qsizetype k = 0; k < read.at(i).formats.size(); ++k) {
            EXPECT_EQ(read.at(i).formats.at(k).start, parsed.at(i).formats.at(k).start) << i << ' ' << k;
            EXPECT_EQ(read.at(i).formats.at(k).length, parsed.at(i).formats.at(k).length) << i << ' ' << k;
            EXPECT_TRUE(read.at(i).formats.at(k).format == parsed.at(i).formats.at(k).format)
                << i << ' ' << k;
        }
    }
}

TEST_P(FragmentRefused, IsLeftToTheParser)
{
    QList<QtfFragmentReader::Paragraph> read;
    // Only the result is checked; what the reader left in the list is not compared.
    EXPECT_FALSE(readParagraphs(GetParam().fragment, read));
}

INSTANTIATE_TEST_SUITE_P(Cases, FragmentRead, testing::ValuesIn(readCases), fragmentCaseName);
INSTANTIATE_TEST_SUITE_P(Cases, FragmentRefused, testing::ValuesIn(refusedCases), fragmentCaseName);
