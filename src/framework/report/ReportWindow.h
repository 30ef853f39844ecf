#pragma once

#include "framework/report/Report.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace mv {

class ReportPreview;

// The report's window: a page-by-page preview from which the user prints it, with
// an optional "Export PDF" action. The printer starts on the report's own sheet.
class ReportWindow {
public:
    using PdfExport = std::function<void(const Report& report)>;

    ReportWindow(const Report& report, const QString& title);

    QString title() const { return m_title; }
    // 0 (the default) fits the whole page into the window; otherwise the zoom in
    // percent, 100 showing the page at its physical size.
    void setZoomPercent(int percent) { m_zoomPercent = percent; }
    int zoomPercent() const { return m_zoomPercent; }
    // Adds "Export PDF" to the window's tool bar; it calls the function with the report.
    void setPdfExport(PdfExport pdfExport) { m_pdfExport = std::move(pdfExport); }

    // Shows the window modally and returns once it is closed.
    void run(QWidget* parent = nullptr);

    // For tests: while one lives, report windows are recorded and do not open
    // (run() returns at once), unless the test asks for them to open for real:
    // then each one opens, the function gets it once it is on screen with its first
    // pages drawn, and the window is closed when the function returns. Seams nest: the innermost one acts.
    class TestSeam {
    public:
        struct Shown {
            QString title;
            int pageCount = 0;
            QSize pageSize;
            int zoomPercent = 0;
            bool hasPdfExport = false;
        };

        TestSeam();
        ~TestSeam();
        TestSeam(const TestSeam&) = delete;
        TestSeam& operator=(const TestSeam&) = delete;

        void openForReal(std::function<void(ReportPreview& window)> whileOpen)
        {
            m_whileOpen = std::move(whileOpen);
        }
        const QList<Shown>& shown() const { return m_shown; }

        static TestSeam* active();

    private:
        friend class ReportWindow;
        // Counts every page, so that a window that opened for real records it once closed.
        void record(const ReportWindow& window);
        TestSeam* m_outer = nullptr;
        std::function<void(ReportPreview&)> m_whileOpen;
        QList<Shown> m_shown;
    };

private:
    // What the preview's print button asks for; a print to a file is written whole or
    // not at all, and a failure is told.
    void print(QPrinter& printer) const;
    void addPdfExport(ReportPreview& window) const;
    void applyZoom(ReportPreview& window) const;

    Report m_report;
    QString m_title;
    int m_zoomPercent = 0;
    PdfExport m_pdfExport;
};

} // namespace mv
