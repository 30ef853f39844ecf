#pragma once

#include "framework/report/Report.h"

#include <QDialog>
#include <QStyle>

#include <functional>

class QAction;
class QIntValidator;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace mv {

class ReportPageView;

// A print preview of a report: its pages on the report's sheet, one below the other,
// with a tool bar to print, zoom and move between pages. Pages are drawn from the
// report only as they come into view, so a long report opens as fast as a short one.
class ReportPreview : public QDialog {
public:
    // Prints the report onto the printer it is given.
    using Printing = std::function<void(QPrinter& printer)>;

    ReportPreview(const Report& report, QPrinter& printer, Printing printing, QWidget* parent = nullptr);

    QPrinter* printer() const { return m_printer; }
    // Prints to the printer as it is set up, asking nothing.
    void print();

    // The pages shown so far: a long report's pages are made while it is shown, and
    // a move to a page not made yet makes the pages up to it.
    int pageCount() const;
    // Counted from 1; the page the view is on.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);

    // 1.0 shows the sheet at its physical size on this screen.
    double zoomFactor() const;
    void setZoomFactor(double zoom);
    void zoomIn();
    void zoomOut();
    // Fits the sheet's width into the window, or the whole sheet; either holds as the window is resized.
    void fitToWidth();
    void fitInView();

    QToolBar* toolBar() const { return m_toolBar; }
    ReportPageView* pageView() const { return m_pages; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ZoomMode { Custom, FitWidth, FitPage };

    void buildToolBar();
    void addZoomTools();
    void addPageTools();
    QAction* addPageAction(QStyle::StandardPixmap icon, const QString& text);
    void printAfterAsking();
    void setZoomMode(ZoomMode mode);
    void applyZoom(double zoom);
    void refit();
    void scrollToCurrentPage();
    void followScrolling();
    void showPageNumber();
    void takePageNumber();
    void showPageTotal();
    void showLastPage();
    void takeNewPages();

    QPrinter* m_printer;
    Printing m_printing;
    ReportPageView* m_pages;
    QScrollArea* m_scroll;
    QToolBar* m_toolBar;
    QSpinBox* m_zoomBox = nullptr;
    QLineEdit* m_pageField = nullptr;
    QIntValidator* m_pageRange = nullptr;
    QLabel* m_pageTotal = nullptr;
    ZoomMode m_zoomMode = ZoomMode::FitPage;
    double m_zoomApplied = 0; // the view's zoom when the page in view was last scrolled to
    int m_currentPage = 1;
    bool m_movingToPage = false;
};

} // namespace mv
