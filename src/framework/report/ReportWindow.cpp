#include "framework/report/ReportWindow.h"
#include "framework/ui/OpenerActivation.h"

#include "framework/core/Translation.h"
#include "framework/report/PdfOutput.h"
#include "framework/report/ReportPageView.h"
#include "framework/report/ReportPreview.h"
#include "framework/ui/Prompt.h"

#include <QAction>
#include <QPageRanges>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

namespace mv {

namespace {
ReportWindow::TestSeam*& innermostSeam()
{
    static ReportWindow::TestSeam* seam = nullptr;
    return seam;
}

// A printer set to a file writes through its own PDF engine.
bool printsToFile(QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

// The pages the user picked in the print dialog, or all of them; Qt leaves the choice
// for the program to follow.
Report chosenPages(const Report& report, const QPrinter& printer)
{
    const QPageRanges ranges = printer.pageRanges();
    if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty())
        return report;
    Report chosen(report.pageSize());
    for (int index = 0; index < report.pageCount(); ++index) {
        if (ranges.contains(index + 1))
            chosen.addPage(
                [report, index](QPainter& painter, const QRect&) { report.drawPage(index, painter); });
    }
    return chosen;
}

} // namespace

ReportWindow::TestSeam::TestSeam()
    : m_outer(innermostSeam())
{
    innermostSeam() = this;
}

ReportWindow::TestSeam::~TestSeam()
{
    innermostSeam() = m_outer;
}

void ReportWindow::TestSeam::record(const ReportWindow& window)
{
    m_shown.append(Shown { window.m_title, window.m_report.pageCount(), window.m_report.pageSize(),
        window.m_zoomPercent, bool(window.m_pdfExport) });
}

ReportWindow::TestSeam* ReportWindow::TestSeam::active()
{
    return innermostSeam();
}

ReportWindow::ReportWindow(const Report& report, const QString& title)
    : m_report(report)
    , m_title(title)
{
}

void ReportWindow::run(QWidget* parent)
{
    TestSeam* seam = TestSeam::active();
    if (seam && !seam->m_whileOpen) {
        seam->record(*this);
        return;
    }

    const OpenerActivation keyboardBack;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report.pageLayout());
    printer.setDocName(m_title);
    ReportPreview window(
        m_report, printer, [this](QPrinter& target) { print(target); }, parent);
    window.setWindowTitle(m_title);
    if (m_pdfExport)
        addPdfExport(window);
    applyZoom(window);

    if (seam) {
        // Outside the paint event, which must not open or close windows.
        window.pageView()->whenFirstPainted([&window, whileOpen = seam->m_whileOpen] {
            QTimer::singleShot(0, &window, [&window, whileOpen] {
                whileOpen(window);
                window.reject();
            });
        });
    }
    window.exec();
    if (seam)
        seam->record(*this);
}

void ReportWindow::print(QPrinter& printer) const
{
    const Report pages = chosenPages(m_report, printer);
    // A range past the last page holds nothing to print.
    if (pages.isEmpty() && !m_report.isEmpty())
        return;
    if (!printsToFile(printer)) {
        pages.render(printer);
        return;
    }
    // The printer's own file output would empty the old file before writing and report
    // neither a place it may not write to nor a full disk.
    if (!writePdfOnSheet(pages, printer.outputFileName(), printer.pageLayout(), printer.docName()))
        Prompt::warning(tr_("Error saving file!"));
}

void ReportWindow::addPdfExport(ReportPreview& window) const
{
    QToolBar* toolBar = window.toolBar();
    toolBar->addSeparator();
    QAction* exportPdf = toolBar->addAction(tr_("Export PDF"));
    QObject::connect(exportPdf, &QAction::triggered, &window, [this] { m_pdfExport(m_report); });
}

void ReportWindow::applyZoom(ReportPreview& window) const
{
    if (m_zoomPercent <= 0)
        window.fitInView();
    else
        window.setZoomFactor(m_zoomPercent / 100.0);
}

} // namespace mv
