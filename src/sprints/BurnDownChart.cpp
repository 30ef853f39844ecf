#include "sprints/BurnDownChart.h"

#include "common/ConnectionFailure.h"
#include "common/SaveAsPdf.h"
#include "db/SchemaIds.h"
#include "db/SchemaRecords.h"
#include "framework/core/Translation.h"
#include "framework/image/JpegEncoder.h"
#include "framework/image/PngEncoder.h"
#include "framework/report/Report.h"
#include "framework/report/ReportWindow.h"
#include "framework/sql/Sql.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/Prompt.h"
#include "framework/ui/SaveAsDialog.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int StoryDone = 2;
// The drawing renders the chart at this multiple of its on-screen size before fitting
// it onto the page, so that fonts and lines keep their proportions on paper.
constexpr int PageRenderScale = 6;

// Marks and lines in pixels at scale 1: the "Actual" marks a little larger than the
// "Ideal" squares, so that both show where they meet at the start.
constexpr double ActualMarkSize = 6.0;
constexpr double IdealMarkSize = 5.0;
constexpr double LineThickness = 2.0;

struct DailyDone {
    int day;
    double points;
};

QString dateText(const mv::Date& date)
{
    return QString::fromStdString(date.toIso());
}

// The points of the sprint's done stories per done date, in date order; only stories
// still in the sprint and done within its dates count. Nothing when they could not be
// read: no days at all would draw the sprint as if nothing had been done.
std::optional<std::vector<DailyDone>> donePointsByDay(const S_SPRINT& sprint)
{
    mv::SqlCursor cursor;
    const bool ran = cursor.execute(
        mv::SqlSelect(mv::sumOf(STORY_POINTS), STORY_DATE_DONE)
            .from(STORY)
            .where(STORY_SPRINT_ID == mv::Value(sprint.SPRINT_ID) && STORY_STATE == StoryDone
                && mv::between(STORY_DATE_DONE, sprint.SPRINT_DATE_START, sprint.SPRINT_DATE_DEMO))
            .groupBy(STORY_DATE_DONE)
            .orderBy(STORY_DATE_DONE));
    if (!ran)
        return std::nullopt;
    std::vector<DailyDone> days;
    const int start = sprint.SPRINT_DATE_START.dayNumber();
    while (cursor.fetch()) {
        // Stories without points burn nothing down.
        const double points = cursor.value(0).isNull() ? 0.0 : cursor.value(0).toDouble();
        days.push_back({ cursor.value(1).toDate().dayNumber() - start, points });
    }
    if (cursor.session().wasError())
        return std::nullopt;
    return days;
}

// Flat between done dates, dropping on each; never below zero, and ending on the
// last done date rather than the demo date.
QVector<QPointF> actualPoints(double velocity, const std::vector<DailyDone>& days)
{
    QVector<QPointF> points { { 0.0, velocity } };
    double remaining = velocity;
    for (const DailyDone& done : days) {
        points.append({ double(done.day), remaining });
        remaining = std::max(0.0, remaining - done.points);
        points.append({ double(done.day), remaining });
    }
    return points;
}

} // namespace

BurnDownChart::BurnDownChart(QWidget* parent)
    : WithBurnDownChartLayout<QWidget>()
{
    if (parent)
        setParent(parent);
    setUpChart();
    bindButtons();
}

BurnDownChart::~BurnDownChart() = default;

void BurnDownChart::setUpChart()
{
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    m_scatter.setTitle(mv::tr_("Burn Down Chart"));
    m_scatter.setTitleFont(titleFont);
    m_scatter.setXAxisLabel(mv::tr_("Time in Days"));
    m_scatter.setYAxisLabel(mv::tr_("Story Points"));
    // Sunk into its panel like the entry fields and lists; exports show the chart only.
    m_scatter.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    m_no_chart.setAlignment(Qt::AlignCenter);
    m_no_chart.setWordWrap(true);
    m_no_chart.setAutoFillBackground(true);
    m_no_chart.setFrameShape(QFrame::StyledPanel);
    m_no_chart.setMargin(12);
    if (auto* anchors = qobject_cast<mv::AnchorLayout*>(layout()))
        anchors->addControl(&m_no_chart, { mv::centred(320), mv::centred(96, -14) });
    m_no_chart.hide();
}

void BurnDownChart::bindButtons()
{
    m_print.setToolTip(mv::tr_("Print preview"));
    m_print.setAction([this] { PrintPreview(); });
    m_export_pdf.setAction([this] { ExportPdf(); });
    m_export_png.setAction([this] { ExportPng(); });
    m_export_jpg.setAction([this] { ExportJpg(); });
}

void BurnDownChart::showNoChart(const QString& message)
{
    m_no_chart.setText(message);
    m_no_chart.setVisible(!message.isEmpty());
    m_no_chart.raise();
    for (mv::Button* button : { &m_print, &m_export_pdf, &m_export_png, &m_export_jpg })
        button->setEnabled(message.isEmpty());
}

void BurnDownChart::showTitle(const S_SPRINT& sprint)
{
    // Without either date the parentheses would hold a lone dash.
    const bool hasDates = !sprint.SPRINT_DATE_START.isNull() || !sprint.SPRINT_DATE_DEMO.isNull();
    const QString format
        = hasDates ? mv::tr_("Burn Down Chart of %s (%` - %`)") : mv::tr_("Burn Down Chart of %s");
    const QString name = QString::fromStdString(sprint.SPRINT_NAME);
    title = mv::fillFormat(
        format, { name, dateText(sprint.SPRINT_DATE_START), dateText(sprint.SPRINT_DATE_DEMO) });
    // On a narrow chart a long name gives way; the dates are what the chart is read by.
    const qsizetype nameAt = format.indexOf(QStringLiteral("%s"));
    const mv::TextSpan nameSpan { nameAt < 0 ? 0 : mv::fillFormat(format.left(nameAt), {}).size(),
        nameAt < 0 ? 0 : name.size() };
    m_scatter.setTitle(title, nameSpan);
}

void BurnDownChart::Load(const mv::Value& sprintId)
{
    m_scatter.removeAllSeries();
    showNoChart(QString());

    S_SPRINT sprint;
    mv::SqlCursor cursor;
    cursor.session().clearError();
    if (!cursor.execute(mv::SqlSelect(mv::AsFields(sprint)).from(SPRINT).where(SPRINT_ID == sprintId))
        || !cursor.fetch(mv::AsFields(sprint))) {
        mv::Prompt::warning(FailureMessage(mv::tr_("Unable to load Sprint data from database.")));
        return;
    }

    showTitle(sprint);

    const double velocity = sprint.SPRINT_ESTIMATED_VELOCITY;
    const bool hasVelocity = !mv::isNullDouble(velocity);
    m_scatter.setYRange(hasVelocity && velocity >= 1.0 ? velocity : 1.0);
    m_scatter.setMajorUnits(1.0, hasVelocity ? std::max(1.0, std::trunc(velocity / 10)) : 1.0);

    // Without both dates, or with the demo on or before the start, there are no days
    // to burn the points down over: say so rather than draw an empty or endless chart.
    if (sprint.SPRINT_DATE_START.isNull() || sprint.SPRINT_DATE_DEMO.isNull()) {
        m_scatter.setXRange(1.0);
        showNoChart(mv::tr_("The burn-down chart needs the start date and the demo date of the sprint."));
        return;
    }
    const int days = sprint.SPRINT_DATE_DEMO.dayNumber() - sprint.SPRINT_DATE_START.dayNumber();
    if (days <= 0) {
        m_scatter.setXRange(1.0);
        showNoChart(mv::tr_("The demo date of the sprint is not after its start date, so there are no days "
                            "to show the burn-down over."));
        return;
    }
    m_scatter.setXRange(days);

    const std::optional<std::vector<DailyDone>> doneDays = donePointsByDay(sprint);
    if (!doneDays) {
        mv::Prompt::warning(FailureMessage(mv::tr_("Unable to load Sprint data from database.")));
        return;
    }
    // A sprint without stories has no estimate: its lines start from zero.
    const double startPoints = hasVelocity ? velocity : 0.0;
    m_scatter.addSeries(actualPoints(startPoints, *doneDays), mv::tr_("Actual"), true, QColor(255, 0, 0),
        ActualMarkSize, LineThickness);
    const int ideal = m_scatter.addSeries({ { 0.0, startPoints }, { double(days), 0.0 } }, mv::tr_("Ideal"),
        true, QColor(0, 0, 255), ActualMarkSize, LineThickness);
    m_scatter.setMarkStyle(ideal, mv::MarkStyle::Square);
    m_scatter.setMarkSize(ideal, IdealMarkSize);
}

QSize BurnDownChart::PagePlacement(const QSize& chart)
{
    if (chart.width() <= 0 || chart.height() <= 0)
        return {};
    const qint64 cx = chart.width();
    const qint64 cy = chart.height();
    qint64 w = PageSize.width();
    qint64 h = cy * PageSize.width() / cx;
    if (h > PageSize.height()) {
        w = cx * PageSize.height() / cy;
        h = PageSize.height();
    }
    return QSize(int(w), int(h));
}

void BurnDownChart::DrawPage(QPainter& painter) const
{
    const QSize placed = PagePlacement(m_scatter.chartSize());
    if (placed.isEmpty())
        return;
    m_scatter.drawInto(painter, QRectF(QPointF(0, 0), QSizeF(placed)), PageRenderScale);
}

mv::Report BurnDownChart::PageReport() const
{
    mv::Report report(PageSize);
    report.addPage([this](QPainter& painter, const QRect&) { DrawPage(painter); });
    return report;
}

void BurnDownChart::PrintPreview()
{
    mv::ReportWindow window(PageReport(), title);
    window.run(this);
}

void BurnDownChart::ExportPdf()
{
    SaveAsPdf(PageReport());
}

void BurnDownChart::ExportPng()
{
    exportImage("PNG files", QStringLiteral("png"),
        [](const QImage& image, const QString& path) { return mv::PngEncoder::save(image, path); });
}

void BurnDownChart::ExportJpg()
{
    exportImage("JPG files", QStringLiteral("jpg"),
        [](const QImage& image, const QString& path) { return mv::JpegEncoder::save(image, path); });
}

void BurnDownChart::exportImage(const char* fileTypeName, const QString& extension,
    bool (*save)(const QImage& image, const QString& path))
{
    mv::SaveAsDialog dialog;
    dialog.addType(mv::tr_(fileTypeName), QStringLiteral("*.") + extension);
    dialog.addType(mv::tr_("All files"), QStringLiteral("*.*"));
    dialog.setDefaultExtension(extension);
    const QString path = dialog.execute(this);
    if (path.isEmpty())
        return;
    // Redrawn at the larger size rather than scaled up, so text and lines stay sharp.
    if (!save(m_scatter.toImage(ImageScale), path))
        mv::Prompt::warning(mv::tr_("Error saving file!"));
}
