#include "BenchReport.h"

#include <cstdio>
#include <string>

namespace {

std::string number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string withUnit(double value, const std::string& unit)
{
    return number(value, 1) + " " + unit;
}

std::string padded(const std::string& text, std::size_t width, bool right = false)
{
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

std::string targetText(const BenchFigure& figure)
{
    if (!figure.targetRatio)
        return "";
    const std::optional<double> ratio = figure.ratio();
    const std::string verdict = ratio && *ratio <= *figure.targetRatio ? "met" : "missed";
    return "<= " + number(*figure.targetRatio, 1) + "x " + verdict;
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
    out << "Marvolane against psql: median of " << runs << " run(s), " << cores << " core(s)\n\n";
    out << padded("figure", 44) << padded("rows", 9, true) << padded("Marvolane", 13, true)
        << padded("psql", 13, true) << padded("ratio", 8, true) << "  target\n";
    out << std::string(44 + 9 + 13 + 13 + 8 + 16, '-') << '\n';
    for (const BenchFigure& figure : m_figures) {
        const std::optional<double> other = figure.psqlValue();
        const std::optional<double> ratio = figure.ratio();
        out << padded(figure.title, 44) << padded(figure.rows > 0 ? std::to_string(figure.rows) : "", 9, true)
            << padded(figure.program.empty() ? "-" : withUnit(figure.value(), figure.unit), 13, true)
            << padded(other ? withUnit(*other, figure.unit) : "-", 13, true)
            << padded(ratio ? number(*ratio, 2) + "x" : "-", 8, true) << "  " << targetText(figure) << '\n';
    }
}

void BenchReport::printLines(std::ostream& out) const
{
    for (const BenchFigure& figure : m_figures) {
        // Figures without a name are there for reading the others.
        if (figure.name.empty())
            continue;
        const std::optional<double> other = figure.psqlValue();
        const std::optional<double> ratio = figure.ratio();
        out << "bench: " << figure.name << " value=" << number(figure.value(), 2) << " unit=" << figure.unit
            << " psql=" << (other ? number(*other, 2) : "-") << " ratio=" << (ratio ? number(*ratio, 3) : "-")
            << '\n';
    }
}
