/*
 * Tests mv::fillFormat, which replaces %-placeholders with arguments in order, and the QTF helpers
 * qtfEscape and qtfToPlainText. The QTF checks cover escaped text reading back unchanged, "&" as a
 * paragraph break and which characters escaping marks or drops.
 */
#include "framework/core/Translation.h"
#include "framework/core/Qtf.h"

#include <gtest/gtest.h>

TEST(FillFormatTest, FillsPlaceholdersInOrder)
{
    struct Case {
        QString format;
        QStringList args;
        QString expected;
    };
    // "%s", "%d" and "%`" each take the next argument, and "%%" gives one "%". A placeholder with
    // no argument left becomes empty, and a lone "%" at the end stays as written.
    const Case cases[] = {
        { u"Error opening database: %s"_qs, { u"boom"_qs }, u"Error opening database: boom"_qs },
        { u"Deleting %d records.&Do you?"_qs, { u"3"_qs }, u"Deleting 3 records.&Do you?"_qs },
        { u"Chart of %s (%` - %`)"_qs, { u"S1"_qs, u"a"_qs, u"b"_qs }, u"Chart of S1 (a - b)"_qs },
        { u"100%% of %s"_qs, { u"x"_qs }, u"100% of x"_qs },
        { u"missing %s"_qs, {}, u"missing "_qs },
        { u"trailing %"_qs, {}, u"trailing %"_qs },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mv::fillFormat(c.format, c.args), c.expected) << c.format.toStdString();
}

TEST(QtfTest, EscapedTextReadsBackUnchanged)
{
    const QString texts[]
        = { u"plain"_qs, u"a & b"_qs, u"[bold] `tick` 50% *x*"_qs, u"ERROR:  relation \"x\""_qs };
    for (const QString& t : texts)
        EXPECT_EQ(mv::qtfToPlainText(mv::qtfEscape(t)), t) << t.toStdString();
}

TEST(QtfTest, AmpersandStartsParagraph)
{
    EXPECT_EQ(mv::qtfToPlainText(u"Unable to save data.&&reason"_qs), u"Unable to save data.\n\nreason"_qs);
    EXPECT_EQ(mv::qtfEscape(u"line1\nline2"_qs), u"line1&line2"_qs);
}

TEST(QtfTest, EscapeMarksEveryAsciiPunctuationAndDropsControlCharacters)
{
    EXPECT_EQ(mv::qtfEscape(u"a.b"_qs), u"a`.b"_qs);
    // Tab and carriage return vanish, while "\n" becomes "&" as the test above shows; letters
    // beyond ASCII, digits and spaces pass unmarked.
    EXPECT_EQ(mv::qtfEscape(u"x\ty\r"_qs), u"xy"_qs);
    EXPECT_EQ(mv::qtfEscape(u"Ünïcödé 9"_qs), u"Ünïcödé 9"_qs);
}
