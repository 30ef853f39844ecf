#pragma once

#include "framework/core/Value.h"
#include "framework/ui/Label.h"
#include "layouts/BurnDownChartLayout.h"

#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
struct S_SPRINT;

namespace mv {
class Report;
}

// How the estimated story points of one sprint were burnt down day by day (the
// red "Actual" staircase) against a straight line from the full estimate on the
// start date to zero on the demo date (the blue "Ideal" line), with printing and
// PDF, PNG and JPG export.
class BurnDownChart : public WithBurnDownChartLayout<QWidget> {
    Q_OBJECT
public:
    // The printed page, in dots of 1/600 inch (landscape).
    static constexpr QSize PageSize { 6377, 4488 };
    // Images are the chart redrawn at this multiple of its size on screen.
    static constexpr int ImageScale = 3;

    explicit BurnDownChart(QWidget* parent = nullptr);
    ~BurnDownChart() override;

    // Builds the chart of the sprint. A sprint that is gone is reported; one whose
    // dates give no days to burn down shows why instead of a chart.
    void Load(const mv::Value& sprintId);

    // The chart's size on the page: the full page width, or the full height when the
    // chart is too high for that, keeping its proportions. Empty for a chart without area.
    static QSize PagePlacement(const QSize& chart);
    // Draws the chart onto a page of PageSize from its top-left corner.
    void DrawPage(QPainter& painter) const;
    // One page with the chart on it.
    mv::Report PageReport() const;

    void PrintPreview();
    void ExportPdf();
    void ExportPng();
    void ExportJpg();

    // "Burn Down Chart of <sprint> (<start> - <demo>)" once a sprint is loaded; a
    // sprint without dates has no parenthesised part.
    const QString& Title() const { return title; }
    // Why no chart is drawn; empty while the chart is shown.
    QString NoChartMessage() const { return m_no_chart.isHidden() ? QString() : m_no_chart.text(); }

private:
    void setUpChart();
    void bindButtons();
    void showNoChart(const QString& message);
    void showTitle(const S_SPRINT& sprint);
    void exportImage(const char* fileTypeName, const QString& extension,
        bool (*save)(const QImage& image, const QString& path));

    QString title;
    // Laid over the chart while the sprint's dates leave nothing to draw.
    mv::Label m_no_chart;
};
