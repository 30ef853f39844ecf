/*
 * A dialog that previews a report and prints it, with a tool bar for printing, zoom and page
 * navigation above a scroll area that holds a ReportPageView. Every zoom change goes through
 * applyZoom, which sets the view, shows the result in the zoom box with its signals blocked, and
 * scrolls back to the current page. In the two fit modes, each resize of the viewport fits the
 * zoom again. Scrolling by the user sets the current page, while scrolls made by the code raise
 * m_movingToPage so that followScrolling ignores them. Pages the view makes later come in through
 * takeNewPages, which updates the total and the page field's range.
 */
#include "framework/report/ReportPreview.h"

#include "framework/core/Translation.h"
#include "framework/report/ReportPageView.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv {

namespace {
// Zooming in multiplies by this and zooming out divides, so 100% goes to 125% and then 156%. The
// view clamps the result to its limits.
constexpr double zoomStep = 1.25;
} // namespace

ReportPreview::ReportPreview(const Report& report, QPrinter& printer, Printing printing, QWidget* parent)
    : QDialog(parent)
    , m_printer(&printer)
    , m_printing(std::move(printing))
    , m_pages(new ReportPageView(report, printer.pageLayout()))
    , m_scroll(new QScrollArea)
    , m_toolBar(new QToolBar)
{
    m_scroll->setWidget(m_pages);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The desk goes on beside the pages when the window is wider than they are.
    QPalette desk = m_scroll->palette();
    desk.setColor(QPalette::Dark, ReportPageView::deskColor());
    m_scroll->setPalette(desk);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Always there, so that fitting the width never makes the bar come and go.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Viewport resizes reach eventFilter, which fits the zoom again unless the zoom mode is
    // Custom.
    m_scroll->viewport()->installEventFilter(this);
    // Moving the bar by hand makes the most visible page the current one.
    QObject::connect(
        m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScrolling(); });
    m_pages->whenPagesAdded([this] { takeNewPages(); });
    buildToolBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        // Wide enough for the whole tool bar, where the screen allows.
        const int width
            = std::min(room.width(), std::max(room.width() * 3 / 4, m_toolBar->sizeHint().width()));
        // For example, an available area of 1920×1080 with a narrower tool bar gives 1440×810.
        resize(width, room.height() * 3 / 4);
    }
    // The page field exists only after buildToolBar, so the number is shown here.
    showPageNumber();
    // The keys scroll the pages, rather than change the zoom in the first field.
    m_scroll->setFocus();
}

void ReportPreview::print()
{
    // Printing makes every page: the view shows them all from then on.
    m_pages->makeAllPages();
    // The callback receives the printer with whatever the print dialog set on it.
    m_printing(*m_printer);
}

int ReportPreview::pageCount() const
{
    return m_pages->pageCount();
}

double ReportPreview::zoomFactor() const
{
    return m_pages->zoomFactor();
}

void ReportPreview::setCurrentPage(int page)
{
    // Making the pages first lets a page beyond those made so far be reached; only then is the
    // request clamped, so a request for page 0 or for one past the end stays in range.
    m_pages->makePages(page);
    if (pageCount() == 0)
        return;
    m_currentPage = std::clamp(page, 1, pageCount());
    scrollToCurrentPage();
    showPageNumber();
}

void ReportPreview::setZoomFactor(double zoom)
{
    // A zoom chosen by hand leaves the fit modes, so later resizes keep it.
    setZoomMode(ZoomMode::Custom);
    applyZoom(zoom);
}

void ReportPreview::zoomIn()
{
    setZoomFactor(zoomFactor() * zoomStep);
}

void ReportPreview::zoomOut()
{
    setZoomFactor(zoomFactor() / zoomStep);
}

void ReportPreview::fitToWidth()
{
    setZoomMode(ZoomMode::FitWidth);
    refit();
}

void ReportPreview::fitInView()
{
    setZoomMode(ZoomMode::FitPage);
    refit();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The event still goes on to the base class, so the viewport handles its resize as usual.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        refit();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::buildToolBar()
{
    // Actions without an icon show their text.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction* printAction = m_toolBar->addAction(tr_("Print"));
    QObject::connect(printAction, &QAction::triggered, this, [this] { printAfterAsking(); });
    m_toolBar->addSeparator();
    addZoomTools();
    m_toolBar->addSeparator();
    addPageTools();
}

void ReportPreview::addZoomTools()
{
    QObject::connect(m_toolBar->addAction(tr_("Zoom out")), &QAction::triggered, this, [this] { zoomOut(); });
    m_zoomBox = new QSpinBox;
    m_zoomBox->setRange(
        qRound(ReportPageView::smallestZoom() * 100), qRound(ReportPageView::largestZoom() * 100));
    m_zoomBox->setSuffix(QStringLiteral("%"));
    // The zoom is applied on Enter or when focus leaves the box, not once per digit typed.
    m_zoomBox->setKeyboardTracking(false);
    m_zoomBox->setAccessibleName(tr_("Zoom"));
    m_toolBar->addWidget(m_zoomBox);
    // Only the user's changes reach this, because the code sets the box under a QSignalBlocker.
    QObject::connect(
        m_zoomBox, &QSpinBox::valueChanged, this, [this](int percent) { setZoomFactor(percent / 100.0); });
    QObject::connect(m_toolBar->addAction(tr_("Zoom in")), &QAction::triggered, this, [this] { zoomIn(); });
    QObject::connect(
        m_toolBar->addAction(tr_("Fit width")), &QAction::triggered, this, [this] { fitToWidth(); });
    QObject::connect(
        m_toolBar->addAction(tr_("Fit page")), &QAction::triggered, this, [this] { fitInView(); });
}

void ReportPreview::addPageTools()
{
    // Previous on page 1 asks for page 0, which setCurrentPage clamps back to 1.
    QObject::connect(addPageAction(QStyle::SP_MediaSkipBackward, tr_("First page")), &QAction::triggered,
        this, [this] { setCurrentPage(1); });
    QObject::connect(addPageAction(QStyle::SP_ArrowLeft, tr_("Previous page")), &QAction::triggered, this,
        [this] { setCurrentPage(m_currentPage - 1); });
    m_pageField = new QLineEdit;
    m_pageRange = new QIntValidator(m_pageField);
    m_pageField->setValidator(m_pageRange);
    m_pageField->setAlignment(Qt::AlignRight);
    m_pageField->setAccessibleName(tr_("Page"));
    QObject::connect(m_pageField, &QLineEdit::editingFinished, this, [this] { takePageNumber(); });
    m_toolBar->addWidget(m_pageField);
    m_pageTotal = new QLabel;
    m_toolBar->addWidget(m_pageTotal);
    showPageTotal();
    QObject::connect(addPageAction(QStyle::SP_ArrowRight, tr_("Next page")), &QAction::triggered, this,
        [this] { setCurrentPage(m_currentPage + 1); });
    QObject::connect(addPageAction(QStyle::SP_MediaSkipForward, tr_("Last page")), &QAction::triggered, this,
        [this] { showLastPage(); });
}

void ReportPreview::showPageTotal()
{
    // At least 1, so the validator's range and the field's width stay sensible for a report
    // without pages.
    const int total = std::max(1, pageCount());
    // While pages are still coming, a page beyond them may be asked for.
    m_pageRange->setRange(1, m_pages->allPagesMade() ? total : std::numeric_limits<int>::max());
    const int digits = int(QString::number(total).size());
    // The field is wide enough for two more digits than the total has: 250 pages give room for
    // five zeros.
    m_pageField->setFixedWidth(
        m_pageField->fontMetrics().horizontalAdvance(QString(digits + 2, QLatin1Char('0'))));
    // The label shows the real count, which may be 0.
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(pageCount()));
}

void ReportPreview::showLastPage()
{
    // The last page is known only once every page is made.
    m_pages->makeAllPages();
    setCurrentPage(pageCount());
}

void ReportPreview::takeNewPages()
{
    showPageTotal();
    // More pages may have lowered the zoom the view can have, often by less than the
    // zoom box shows; the pages then move, and the page that was in view goes with them.
    if (zoomFactor() != m_zoomApplied) {
        m_zoomApplied = zoomFactor();
        const QSignalBlocker quiet(m_zoomBox);
        // Blocked, so showing the lowered zoom does not switch the dialog into Custom mode.
        m_zoomBox->setValue(qRound(zoomFactor() * 100));
        scrollToCurrentPage();
    }
}

QAction* ReportPreview::addPageAction(QStyle::StandardPixmap icon, const QString& text)
{
    QAction* action = m_toolBar->addAction(style()->standardIcon(icon), text);
    action->setToolTip(text);
    return action;
}

void ReportPreview::printAfterAsking()
{
    QPrintDialog dialog(m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print();
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
}

void ReportPreview::applyZoom(double zoom)
{
    // Shrinking the pages pulls the scroll bar back when it was lower than the new end;
    // that is no move of the user's to another page.
    m_movingToPage = true;
    m_pages->setZoomFactor(zoom);
    m_movingToPage = false;
    m_zoomApplied = m_pages->zoomFactor();
    const QSignalBlocker quiet(m_zoomBox);
    m_zoomBox->setValue(qRound(m_pages->zoomFactor() * 100));
    // The page that was in view stays in view.
    scrollToCurrentPage();
}

void ReportPreview::refit()
{
    if (m_zoomMode == ZoomMode::Custom)
        return;
    // FitPage also limits the zoom by the viewport's height, while FitWidth uses only its width.
    applyZoom(m_pages->zoomToFit(m_scroll->viewport()->size(), m_zoomMode == ZoomMode::FitPage));
}

void ReportPreview::scrollToCurrentPage()
{
    if (pageCount() == 0)
        return;
    m_movingToPage = true;
    // pageRect's top is the gap plus the index times the stride, so removing the gap puts page 1
    // at 0 and leaves each page with its gap above it.
    m_scroll->verticalScrollBar()->setValue(
        m_pages->pageRect(m_currentPage - 1).top() - ReportPageView::gap());
    m_movingToPage = false;
}

void ReportPreview::followScrolling()
{
    if (m_movingToPage || pageCount() == 0)
        return;
    // The bar's value is the view's vertical offset, so this rectangle is the viewport in the
    // view's own coordinates.
    const QRect visible(QPoint(0, m_scroll->verticalScrollBar()->value()), m_scroll->viewport()->size());
    m_currentPage = m_pages->mostVisiblePage(visible) + 1;
    showPageNumber();
}

void ReportPreview::showPageNumber()
{
    // Without pages the field shows 0 rather than a current page that does not exist.
    m_pageField->setText(QString::number(pageCount() == 0 ? 0 : m_currentPage));
}

void ReportPreview::takePageNumber()
{
    bool isNumber = false;
    const int page = m_pageField->text().toInt(&isNumber);
    // Text that is not a number puts the current page back in the field; a number goes to
    // setCurrentPage, which clamps it.
    if (isNumber)
        setCurrentPage(page);
    else
        showPageNumber();
}

} // namespace mv
