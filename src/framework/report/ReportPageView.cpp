#include "framework/report/ReportPageView.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mv {

namespace {
constexpr double pointsPerInch = 72.0;
// Enough for the pages of a screen or two at any zoom, little enough not to hoard memory.
constexpr qsizetype imageCacheBytes = 96 * 1024 * 1024;
// A page is drawn at no finer a resolution than fits this, so that two fit in the cache:
// at the largest zooms it is scaled up on screen rather than take a gigabyte.
constexpr double largestPageImageBytes = 48.0 * 1024 * 1024;
// Pages are made in slices this long, so that the view answers the user meanwhile.
constexpr int makingSliceMs = 10;
constexpr int shadowOffset = 3;
const QColor shadowColor(0x5a, 0x5a, 0x5a);
const QColor frameColor(0x30, 0x30, 0x30);
} // namespace

ReportPageView::ReportPageView(const Report& report, const QPageLayout& sheet, QWidget* parent)
    : QWidget(parent)
    , m_report(report)
    , m_sheet(sheet)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_making.setSingleShot(true);
    m_making.setInterval(0);
    QObject::connect(&m_making, &QTimer::timeout, this, [this] { makeMorePagesWhileIdle(); });
    // The first page is there when the view first shows.
    m_report.makePages(1);
    m_pagesShown = pageCount();
    m_allPagesShown = allPagesMade();
    resize(sizeHint());
}

void ReportPageView::makePages(int count)
{
    m_report.makePages(count);
    takeNewPages();
}

void ReportPageView::makeMorePagesWhileIdle()
{
    QElapsedTimer slice;
    slice.start();
    while (m_report.makeMorePages() && slice.elapsed() < makingSliceMs) { }
    takeNewPages();
    if (!allPagesMade())
        m_making.start();
}

void ReportPageView::takeNewPages()
{
    if (pageCount() == m_pagesShown && allPagesMade() == m_allPagesShown)
        return;
    m_pagesShown = pageCount();
    m_allPagesShown = allPagesMade();
    // More pages may lower the largest zoom the view can have.
    if (m_zoom > largestZoomForLength())
        setZoomFactor(m_zoom);
    else
        resize(sizeHint());
    if (m_pagesAdded)
        m_pagesAdded();
}

void ReportPageView::setZoomFactor(double zoom)
{
    zoom = std::clamp(zoom, smallestZoom(), largestZoomForLength());
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    m_images.clear();
    m_imageOrder.clear();
    resize(sizeHint());
    update();
}

double ReportPageView::largestZoomForLength() const
{
    // A widget cannot be taller than QWIDGETSIZE_MAX, so a long report caps the zoom;
    // each sheet's height is rounded to whole pixels, which may add one to each.
    const double sheetHeight = sheetSizeAtFullZoom().height();
    const int pages = std::max(1, pageCount());
    const double tallest = (double(QWIDGETSIZE_MAX) - (gap() + 1) * (pages + 1)) / (pages * sheetHeight);
    return std::max(smallestZoom(), std::min(largestZoom(), tallest));
}

QSizeF ReportPageView::sheetSizeAtFullZoom() const
{
    const QSizeF points = m_sheet.fullRectPoints().size();
    return QSizeF(
        points.width() / pointsPerInch * logicalDpiX(), points.height() / pointsPerInch * logicalDpiY());
}

QSize ReportPageView::sheetSize() const
{
    const QSizeF full = sheetSizeAtFullZoom() * m_zoom;
    return QSize(std::max(1, qRound(full.width())), std::max(1, qRound(full.height())));
}

QSize ReportPageView::contentSize() const
{
    const QSize sheet = sheetSize();
    return QSize(sheet.width() + 2 * gap(), pageCount() * pageStride() + gap());
}

QSize ReportPageView::sizeHint() const
{
    return contentSize();
}

QRect ReportPageView::pageRect(int index) const
{
    const QSize sheet = sheetSize();
    const int left = std::max(gap(), (width() - sheet.width()) / 2);
    return QRect(QPoint(left, gap() + index * pageStride()), sheet);
}

double ReportPageView::zoomToFit(const QSize& area, bool wholePage) const
{
    const QSizeF full = sheetSizeAtFullZoom();
    double zoom = (area.width() - 2.0 * gap()) / full.width();
    if (wholePage)
        zoom = std::min(zoom, (area.height() - 2.0 * gap()) / full.height());
    return zoom;
}

int ReportPageView::mostVisiblePage(const QRect& visible) const
{
    if (pageCount() == 0)
        return 0;
    const int first = std::clamp((visible.top() - gap()) / pageStride(), 0, pageCount() - 1);
    int best = first;
    int bestHeight = -1;
    for (int index = first; index < pageCount(); ++index) {
        const QRect shown = pageRect(index).intersected(visible);
        if (pageRect(index).top() > visible.bottom())
            break;
        if (shown.height() > bestHeight) {
            best = index;
            bestHeight = shown.height();
        }
    }
    return best;
}

void ReportPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect().intersected(visibleRegion().boundingRect());
    painter.fillRect(event->rect(), deskColor());
    if (pageCount() > 0 && !area.isEmpty())
        drawSheetsIn(painter, area);
    // What is in view is on screen now: its pages, or only the desk where none reaches
    // (a report without pages is on screen once its desk is).
    if (m_firstPainted && (!area.isEmpty() || pageCount() == 0))
        std::exchange(m_firstPainted, nullptr)();
    // The pages still to come are made once the first ones are on screen.
    if (!allPagesMade() && !m_making.isActive())
        m_making.start();
}

void ReportPageView::drawSheetsIn(QPainter& painter, const QRect& area)
{
    const int first = std::clamp((area.top() - gap()) / pageStride(), 0, pageCount() - 1);
    for (int index = first; index < pageCount() && pageRect(index).top() <= area.bottom(); ++index) {
        if (pageRect(index).adjusted(0, 0, shadowOffset, shadowOffset).intersects(area))
            drawSheet(painter, index);
    }
}

void ReportPageView::drawSheet(QPainter& painter, int index)
{
    const QRect sheet = pageRect(index);
    painter.fillRect(sheet.translated(shadowOffset, shadowOffset), shadowColor);
    painter.drawImage(sheet, pageImage(index));
    painter.setPen(frameColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
}

const QImage& ReportPageView::pageImage(int index)
{
    m_imageOrder.removeOne(index);
    m_imageOrder.append(index);
    auto found = m_images.find(index);
    if (found != m_images.end())
        return *found;
    qsizetype bytes = 0;
    for (const QImage& image : std::as_const(m_images))
        bytes += image.sizeInBytes();
    const QImage rendered = renderPage(index);
    while (m_imageOrder.size() > 1 && bytes + rendered.sizeInBytes() > imageCacheBytes) {
        const int oldest = m_imageOrder.takeFirst();
        bytes -= m_images.take(oldest).sizeInBytes();
    }
    return *m_images.insert(index, rendered);
}

QImage ReportPageView::renderPage(int index) const
{
    const QSize sheet = sheetSize();
    const qreal ratio = devicePixelRatioF();
    // The share of the screen's resolution the page is drawn at.
    double detail = 1.0;
    const double bytes = 4.0 * sheet.width() * ratio * sheet.height() * ratio;
    if (bytes > largestPageImageBytes)
        detail = std::sqrt(largestPageImageBytes / bytes);
    QImage image(QSize(std::max(1, int(sheet.width() * ratio * detail)),
                     std::max(1, int(sheet.height() * ratio * detail))),
        QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(detail, detail);
    // As a printer places it.
    const double pixelsPerPoint = m_zoom / pointsPerInch;
    const QRectF printable = m_sheet.paintRectPoints();
    const QRectF printableInPixels(printable.left() * pixelsPerPoint * logicalDpiX(),
        printable.top() * pixelsPerPoint * logicalDpiY(), printable.width() * pixelsPerPoint * logicalDpiX(),
        printable.height() * pixelsPerPoint * logicalDpiY());
    m_report.renderPage(index, painter, printableInPixels, m_zoom * logicalDpiX() / Report::dotsPerInch,
        m_zoom * logicalDpiY() / Report::dotsPerInch);
    return image;
}

} // namespace mv
