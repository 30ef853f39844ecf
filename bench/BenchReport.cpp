/*
 * Prints the report's figures twice, first as an aligned table for reading and then as one
 * "bench:" line per named figure. Medians, ratios and the target verdict are taken from each
 * BenchFigure at print time. A missing value prints as "-".
 */
#include "BenchReport.h"

#include <cstdio>
#include <string>

namespace {

std::string number(double value, int decimals)
{
    char text[64];
    // The precision comes from the decimals argument. number(12.345, 2) gives "12.35", and 1
    // decimal gives "12.3".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string withUnit(double value, const std::string& unit)
{
    return number(value, 1) + " " + unit;
}

std::string padded(const std::string& text, std::size_t width, bool right = false)
{
    // Text wider than the column is never cut, so a long title pushes the rest of its row to the
    // right.
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

std::string optionalNumber(std::optional<double> value, int decimals, const std::string& suffix = "")
{
    return value ? number(*value, decimals) + suffix : "-";
}

std::string targetText(const BenchFigure& figure)
{
    // A figure without targets gets an empty target column.
    const std::optional<bool> met = figure.targetsMet();
    if (!met)
        return "";
    std::string text;
    if (figure.targetRatio)
        text += "<= " + number(*figure.targetRatio, 2) + "x psql ";
    if (figure.targetFloorRatio)
        text += "<= " + number(*figure.targetFloorRatio, 2) + "x floor ";
    if (figure.targetValue)
        text += "<= " + number(*figure.targetValue, 0) + " " + figure.unit + " ";
    return text + (*met ? "met" : "missed");
}

} // namespace

void BenchReport::print(std::ostream& out, int runs, int cores) const
{
    printTable(out, runs, cores);
    out << '\n';
    printLines(out);
}

void BenchReport::printTable(std::ostream& out, int runs, int cores) const
{
    out << "Marvolane against psql and bare libpq (floor): median of " << runs << " run(s), " << cores
        << " core(s)\n\n";
    out << padded("figure", 50) << padded("rows", 9, true) << padded("Marvolane", 13, true)
        << padded("psql", 13, true) << padded("ratio", 8, true) << padded("floor", 13, true)
        << padded("x floor", 9, true) << "  target\n";
    // The rule spans the sum of the column widths plus 30 for the target column, 145 characters in
    // all.
    out << std::string(50 + 9 + 13 + 13 + 8 + 13 + 9 + 30, '-') << '\n';
    for (const BenchFigure& figure : m_figures) {
        const std::optional<double> other = figure.psqlValue();
        const std::optional<double> floor = figure.floorValue();
        // A rows count of 0 leaves that cell blank rather than printing 0.
        out << padded(figure.title, 50) << padded(figure.rows > 0 ? std::to_string(figure.rows) : "", 9, true)
            << padded(figure.program.empty() ? "-" : withUnit(figure.value(), figure.unit), 13, true)
            << padded(other ? withUnit(*other, figure.unit) : "-", 13, true)
            << padded(optionalNumber(figure.ratio(), 2, "x"), 8, true)
            << padded(floor ? withUnit(*floor, figure.unit) : "-", 13, true)
            << padded(optionalNumber(figure.floorRatio(), 2, "x"), 9, true) << "  " << targetText(figure)
            << '\n';
    }
}

void BenchReport::printLines(std::ostream& out) const
{
    for (const BenchFigure& figure : m_figures) {
        // Figures without a name are there for reading the others.
        if (figure.name.empty())
            continue;
        // value() is the median of the program samples and gives 0 when there are none, so such a
        // line reads value=0.00.
        out << "bench: " << figure.name << " value=" << number(figure.value(), 2) << " unit=" << figure.unit
            << " psql=" << optionalNumber(figure.psqlValue(), 2)
            << " ratio=" << optionalNumber(figure.ratio(), 3)
            << " floor=" << optionalNumber(figure.floorValue(), 2)
            << " floor_ratio=" << optionalNumber(figure.floorRatio(), 3) << '\n';
    }
}
