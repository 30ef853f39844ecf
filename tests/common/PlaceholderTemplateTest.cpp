/*
 * Checks PlaceholderTemplate, which splits a text into literal pieces, field names between '!'
 * delimiters and a trailing literal, and then fills the fields from a map of values. Each table
 * case gives the expected split and the filled text. Fill's result is expected to say whether any
 * field got a non-null value: a name absent from the map still yields true when another field is
 * filled, while a null value yields false. Two further tests check that Fill appends across calls
 * and that a second Parse discards the first result.
 */
#include "common/PlaceholderTemplate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// literals[i] precedes names[i], and tail holds the text after the last field; a text with no
// valid field is kept whole in tail.
struct TemplateCase {
    const char* name;
    QString text;
    QStringList names;
    QStringList literals;
    QString tail;
    PlaceholderValues values;
    QString filled;
    bool anyValue;
};

void PrintTo(const TemplateCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlaceholderTemplateCase : public ::testing::TestWithParam<TemplateCase> { };

TEST_P(PlaceholderTemplateCase, ParsesAndFills)
{
    const TemplateCase& c = GetParam();
    PlaceholderTemplate placeholders;
    placeholders.Parse(c.text);
    EXPECT_EQ(placeholders.names(), c.names);
    EXPECT_EQ(placeholders.literals(), c.literals);
    EXPECT_EQ(placeholders.tail(), c.tail);
    QString output;
    EXPECT_EQ(placeholders.Fill(c.values, output), c.anyValue);
    EXPECT_EQ(output, c.filled);
}

// In "a!!b!" the doubled delimiter becomes a single '!' in the literal, giving literal "a!" and
// field b. In "Hello !NAME!!" the field closes at the first '!' after NAME, and the last '!'
// becomes the tail. A CR LF inside a name is dropped, while a blank, an unterminated field or a
// non-ASCII letter leaves the whole text as the tail.
const TemplateCase cases[] = {
    { "name then a lone delimiter", u"Hello !NAME!!"_qs, { u"NAME"_qs }, { u"Hello "_qs }, u"!"_qs,
        { { u"NAME"_qs, u"World"_qs } }, u"Hello World!"_qs, true },
    { "double delimiter", u"a!!b!"_qs, { u"b"_qs }, { u"a!"_qs }, QString(), { { u"b"_qs, u"x"_qs } },
        u"a!x"_qs, true },
    { "blank inside is no field", u"!A B!"_qs, {}, {}, u"!A B!"_qs, { { u"A B"_qs, u"x"_qs } }, u"!A B!"_qs,
        false },
    { "delimiter followed by a blank", u"Wow! Great"_qs, {}, {}, u"Wow! Great"_qs, {}, u"Wow! Great"_qs,
        false },
    { "name split over lines", u"[!NA\r\nME!]"_qs, { u"NAME"_qs }, { u"["_qs }, u"]"_qs,
        { { u"NAME"_qs, u"v"_qs } }, u"[v]"_qs, true },
    { "unterminated field at the end", u"Total: !SUM"_qs, {}, {}, u"Total: !SUM"_qs, { { u"SUM"_qs, 5 } },
        u"Total: !SUM"_qs, false },
    { "name not in the map", u"<!A!|!B!>"_qs, { u"A"_qs, u"B"_qs }, { u"<"_qs, u"|"_qs }, u">"_qs,
        { { u"B"_qs, u"b"_qs } }, u"<|b>"_qs, true },
    { "null value", u"x!A!y"_qs, { u"A"_qs }, { u"x"_qs }, u"y"_qs, { { u"A"_qs, mv::Value() } }, u"xy"_qs,
        false },
    { "non-ASCII letter ends the field", u"!Nämlich!"_qs, {}, {}, u"!Nämlich!"_qs, {}, u"!Nämlich!"_qs,
        false },
    { "dots, digits and underscores", u"!a.b_1!"_qs, { u"a.b_1"_qs }, { QString() }, QString(),
        { { u"a.b_1"_qs, u"ok"_qs } }, u"ok"_qs, true },
    { "empty text", QString(), {}, {}, QString(), {}, QString(), false },
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, PlaceholderTemplateCase, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<TemplateCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PlaceholderTemplate, FillAppendsToWhatTheOutputAlreadyHolds)
{
    PlaceholderTemplate card;
    card.Parse(u"[card !CODE!]"_qs);
    QString output;
    card.Fill({ { u"CODE"_qs, u"1"_qs } }, output);
    // The second Fill adds to the first result instead of replacing it, so a caller can build a
    // list of cards in one string.
    card.Fill({ { u"CODE"_qs, u"2"_qs } }, output);
    EXPECT_EQ(output, u"[card 1][card 2]"_qs);
}

TEST(PlaceholderTemplate, ParsingAgainStartsAfresh)
{
    PlaceholderTemplate placeholders;
    placeholders.Parse(u"a!X!b"_qs);
    placeholders.Parse(u"plain"_qs);
    EXPECT_TRUE(placeholders.names().isEmpty());
    EXPECT_TRUE(placeholders.literals().isEmpty());
    EXPECT_EQ(placeholders.tail(), u"plain"_qs);
    // Reparsing clears the names and literals but keeps '!' as the delimiter.
    EXPECT_EQ(placeholders.delimiter(), u'!');
}

} // namespace
