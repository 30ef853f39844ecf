#include "framework/report/ReportWindow.h"
#include "framework/ui/OpenerActivation.h"

#include "framework/core/Translation.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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
    if (seam) {
        seam->m_shown.append(TestSeam::Shown {
            m_title, m_report.pageCount(), m_report.pageSize(), m_zoomPercent, bool(m_pdfExport) });
        if (!seam->m_whileOpen)
            return;
    }

    const OpenerActivation keyboardBack;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report.pageLayout());
    printer.setDocName(m_title);
    QPrintPreviewDialog window(&printer, parent);
    window.setWindowTitle(m_title);
    QObject::connect(&window, &QPrintPreviewDialog::paintRequested, &window,
        [this](QPrinter* target) { m_report.render(*target); });
    if (m_pdfExport)
        addPdfExport(window);
    applyZoom(window);

    if (seam) {
        QTimer::singleShot(0, &window, [&window, whileOpen = seam->m_whileOpen] {
            whileOpen(window);
            window.reject();
        });
    }
    window.exec();
}

void ReportWindow::addPdfExport(QPrintPreviewDialog& window) const
{
    QToolBar* toolBar = window.findChild<QToolBar*>();
    if (!toolBar)
        return;
    toolBar->addSeparator();
    QAction* exportPdf = toolBar->addAction(tr_("Export PDF"));
    QObject::connect(exportPdf, &QAction::triggered, &window, [this] { m_pdfExport(m_report); });
}

void ReportWindow::applyZoom(QPrintPreviewDialog& window) const
{
    if (m_zoomPercent <= 0)
        return;
    if (QPrintPreviewWidget* preview = window.findChild<QPrintPreviewWidget*>())
        preview->setZoomFactor(m_zoomPercent / 100.0);
}

} // namespace mv
