#pragma once

#include "BenchFigure.h"

#include <ostream>
#include <vector>

// The figures in the order they were measured, printed as one table for people
// and then one "bench: NAME value=X unit=U psql=Y ratio=R floor=F floor_ratio=Q" line each
// for scripts.
class BenchReport {
public:
    void add(BenchFigure figure) { m_figures.push_back(std::move(figure)); }
    const std::vector<BenchFigure>& figures() const { return m_figures; }
    void print(std::ostream& out, int runs, int cores) const;

private:
    void printTable(std::ostream& out, int runs, int cores) const;
    void printLines(std::ostream& out) const;

    std::vector<BenchFigure> m_figures;
};
