/*
 * Checks that fitTitle shortens a chart title to a given width by cutting only inside the span it
 * is told may give way, and marks every cut with an ellipsis. Each case takes its width from
 * measured widths of the title's three parts in one bold 14-pixel font, so the cases hold whatever
 * typeface the system supplies. The single parameterised test checks the shown title's width,
 * start, end and ellipsis against the case.
 */
#include "framework/chart/ChartTitleFit.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace mv;

namespace {

const QString Head = QStringLiteral("Burn Down Chart of ");
const QString Name = QStringLiteral("A sprint whose name goes on and on and on");
const QString Dates = QStringLiteral(" (2009-03-02 - 2009-03-16)");
const QChar Ellipsis(0x2026);

// Both widthOf and fitTitle measure with this one font, so the widths built from it match what
// fitTitle measures.
QFontMetricsF titleMetrics()
{
    QFont font;
    font.setPixelSize(14);
    font.setBold(true);
    return QFontMetricsF(font);
}

double widthOf(const QString& text)
{
    return titleMetrics().horizontalAdvance(text);
}

struct FitCase {
    const char* name;
    // The width, from the widths of the title's parts.
    double (*width)();
    // The part of the title, as start and length, that fitTitle may cut.
    TextSpan shortenable;
    // What the shown title must start and end with.
    QString start;
    QString end;
    // Whether an ellipsis is expected; when false the title must come back unchanged.
    bool shortened;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChartTitleFit : public ::testing::TestWithParam<FitCase> { };

TEST_P(ChartTitleFit, ShortensOnlyWhatMayGiveWay)
{
    const FitCase& c = GetParam();
    const QString title = Head + Name + Dates;
    const double width = c.width();
    const QString shown = fitTitle(title, c.shortenable, titleMetrics(), width);
    // Every case, whether cut or not, must fit the width.
    EXPECT_LE(widthOf(shown), width) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(c.end)) << shown.toStdString();
    // The ellipsis appears in exactly the cases that were cut.
    EXPECT_EQ(shown.contains(Ellipsis), c.shortened) << shown.toStdString();
    if (!c.shortened) {
        EXPECT_EQ(shown, title);
    }
}

// Name starts right after Head in Head + Name + Dates, so the span starts at Head's length.
const TextSpan NameSpan { Head.size(), Name.size() };

// Widths step down: one pixel over the whole title fits it all. Head and Dates plus half of Name
// keeps the name's opening words. One pixel over Head and Dates leaves no room for Head, an
// ellipsis and Dates together, so the title starts with the ellipsis and keeps Dates whole. Only
// Dates' width keeps just its tail. A span covering the whole title keeps the start and loses the
// end instead.
INSTANTIATE_TEST_SUITE_P(Widths, ChartTitleFit,
    ::testing::Values(FitCase { "WideEnough", [] { return widthOf(Head + Name + Dates) + 1; }, NameSpan,
                          Head + Name, Dates, false },
        FitCase { "NameGivesWay", [] { return widthOf(Head + Dates) + widthOf(Name) / 2; }, NameSpan,
            Head + QStringLiteral("A sprint"), Ellipsis + Dates, true },
        FitCase { "NoRoomForTheNameAtAll", [] { return widthOf(Head + Dates) + 1; }, NameSpan,
            QString(Ellipsis), Dates, true },
        FitCase { "TooNarrowEvenForTheRestKeepsTheEnd", [] { return widthOf(Dates); }, NameSpan,
            QString(Ellipsis), QStringLiteral("2009-03-16)"), true },
        FitCase { "AWholeTitleThatMayGiveWayLosesItsEnd", [] { return widthOf(Head + Dates); },
            TextSpan { 0, (Head + Name + Dates).size() }, Head, QString(Ellipsis), true }),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
