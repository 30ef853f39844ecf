#pragma once

#include <optional>
#include <string>
#include <vector>

// One figure of the benchmark: the program's samples and, where the same work was
// done by psql in the same run, psql's samples. Medians are what is reported.
struct BenchFigure {
    std::string name; // the key of the "bench:" line
    std::string title; // the text of the table
    long rows = 0; // rows the work touched; 0 where that means nothing
    std::string unit; // "ms" or "MiB"
    std::vector<double> program;
    std::vector<double> psql;
    // The most the ratio program / psql may be; nullopt for figures without a target.
    std::optional<double> targetRatio;

    double value() const;
    std::optional<double> psqlValue() const;
    std::optional<double> ratio() const;
};

double Median(std::vector<double> samples);
