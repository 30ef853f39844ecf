/*
 * Runs a modal progress dialog that opens only once the work has lasted past a delay. It redraws
 * the bar at most about every RefreshMs and turns Esc, the close button and Cancel into a canceled
 * flag that the work polls through gate. Test seams form a stack of recorders: a window made while
 * one is active records its state there instead of showing, and later finds that seam again by
 * address and serial.
 */
#include "framework/ui/ProgressWindow.h"

#include "framework/core/Translation.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv {

namespace {
// A plain QDialog hides itself on Esc and on its close button; here they only ask
// the work to stop, and the window stays until the work closes it.
class CancelOnlyDialog : public QDialog {
public:
    explicit CancelOnlyDialog(std::function<void()> onCancel)
        : m_onCancel(std::move(onCancel))
    {
    }
    void reject() override { m_onCancel(); }

private:
    std::function<void()> m_onCancel;
};

// The top of the seam stack; each seam links to the one it covers through m_outer.
ProgressWindow::TestSeam*& innermostSeam()
{
    static ProgressWindow::TestSeam* seam = nullptr;
    return seam;
}

// Serials tell a new seam apart from an old one that lived at the same address.
quint64 nextSeamSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

ProgressWindow::TestSeam::TestSeam()
    : m_outer(innermostSeam())
    , m_serial(nextSeamSerial())
{
    innermostSeam() = this;
}

ProgressWindow::TestSeam::~TestSeam()
{
    // Restores the covered seam; the stack stays right only when seams end in the reverse order of
    // their making.
    innermostSeam() = m_outer;
}

ProgressWindow::TestSeam* ProgressWindow::TestSeam::active()
{
    return innermostSeam();
}

ProgressWindow::ProgressWindow(const QString& text, int total)
{
    if (TestSeam* seam = TestSeam::active()) {
        m_seam = seam;
        m_seamSerial = seam->m_serial;
        m_seamIndex = seam->m_windows.size();
        seam->m_windows.append(TestSeam::Window {});
    }
    build();
    setTitle(QString());
    if (!text.isEmpty())
        setText(text);
    setTotal(total);
    m_started.start();
}

ProgressWindow::~ProgressWindow()
{
    if (m_open)
        close();
}

void ProgressWindow::build()
{
    m_window = std::make_unique<CancelOnlyDialog>([this] { cancelRequested(); });
    m_window->setObjectName(QStringLiteral("mvProgressWindow"));
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumWidth(360);

    m_label = new QLabel(m_window.get());
    m_label->setWordWrap(true);
    m_bar = new QProgressBar(m_window.get());
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(tr_("Cancel"), m_window.get());
    // Not made the default button, so Enter in the dialog does not cancel the work.
    m_cancel->setAutoDefault(false);
    QObject::connect(m_cancel, &QPushButton::clicked, m_window.get(), [this] { cancelRequested(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
}

ProgressWindow::TestSeam* ProgressWindow::liveSeam() const
{
    // Walks the stack from the top. A window whose seam is gone, or whose seam's address now holds
    // a newer seam, gets null.
    for (TestSeam* seam = TestSeam::active(); seam; seam = seam->m_outer) {
        if (seam == m_seam && seam->m_serial == m_seamSerial)
            return seam;
    }
    return nullptr;
}

ProgressWindow::TestSeam::Window* ProgressWindow::record()
{
    TestSeam* seam = liveSeam();
    return seam ? &seam->m_windows[m_seamIndex] : nullptr;
}

void ProgressWindow::setText(const QString& text)
{
    m_text = text;
    m_label->setText(text);
    m_bar->setAccessibleName(text);
    if (TestSeam::Window* shown = record())
        shown->texts.append(text);
}

void ProgressWindow::setTitle(const QString& title)
{
    m_title = title;
    m_window->setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    if (TestSeam::Window* shown = record())
        shown->title = title;
}

void ProgressWindow::setTotal(int total)
{
    // A negative total becomes 0, which updateBar shows as a busy bar with no position.
    m_total = qMax(0, total);
    updateBar();
}

void ProgressWindow::setPos(int pos)
{
    m_pos = qMax(0, pos);
    const bool wasOpen = m_open;
    openWhenSlow();
    // Work that steps once per row steps thousands of times a second; drawing the
    // bar and serving events each time took longer than deleting the rows. The
    // window follows as often as an eye can tell, and shows the end when it comes.
    const bool due = !wasOpen || !m_refreshed.isValid() || m_refreshed.elapsed() >= RefreshMs
        || (m_total > 0 && m_pos >= m_total);
    // When a redraw is not due, only the seam record follows the position. The first step after
    // opening and the step reaching the total (pos 100 of 100) are always drawn.
    if (!due) {
        recordBar();
        return;
    }
    updateBar();
    m_refreshed.start();
    // Events are served only while the window shows.
    if (m_open)
        QCoreApplication::processEvents();
}

void ProgressWindow::step(int by)
{
    setPos(m_pos + by);
}

void ProgressWindow::updateBar()
{
    if (m_total <= 0) {
        m_bar->setRange(0, 0);
    } else {
        m_bar->setRange(0, m_total);
        m_bar->setValue(qMin(m_pos, m_total));
    }
    recordBar();
}

void ProgressWindow::recordBar()
{
    if (TestSeam::Window* shown = record()) {
        shown->total = m_total;
        shown->pos = m_pos;
    }
}

void ProgressWindow::open()
{
    // Clears an earlier close, so a closed window can be shown again; openWhenSlow never reopens
    // it by itself.
    m_closed = false;
    showWindow();
}

void ProgressWindow::openAfter(int milliseconds)
{
    // Restarts the clock, so the delay counts from this call rather than from construction.
    m_openDelayMs = qMax(0, milliseconds);
    m_started.restart();
}

void ProgressWindow::openWhenSlow()
{
    if (!m_open && !m_closed && m_started.elapsed() >= m_openDelayMs)
        showWindow();
}

void ProgressWindow::showWindow()
{
    m_open = true;
    // Under a live seam the opening is only recorded, and the dialog never shows.
    if (TestSeam::Window* shown = record()) {
        shown->opened = true;
        shown->closed = false;
        return;
    }
    if (m_seam)
        return; // made under a seam that is gone: still never pops up mid-test
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    QCoreApplication::processEvents();
}

void ProgressWindow::close()
{
    m_open = false;
    m_closed = true;
    m_window->hide();
    if (TestSeam::Window* shown = record())
        shown->closed = true;
}

void ProgressWindow::cancelRequested()
{
    m_canceled = true;
    m_cancel->setEnabled(false);
    if (TestSeam::Window* shown = record())
        shown->canceled = true;
}

bool ProgressWindow::gate(int offset, int length)
{
    if (TestSeam* seam = liveSeam()) {
        // Counts gate calls per window and in total; at the m_cancelAt-th call overall it cancels
        // as a user would.
        ++seam->m_windows[m_seamIndex].gateCalls;
        if (++seam->m_gateCalls == seam->m_cancelAt)
            cancelRequested();
    }
    // The length replaces the total directly, so the bar's range changes only when setPos finds a
    // redraw due.
    m_total = qMax(0, length);
    setPos(offset);
    // Events are served on every call, even when setPos did not draw, so a Cancel click is seen.
    QCoreApplication::processEvents();
    return m_canceled;
}

bool ProgressWindow::setPosCanceled(int pos, int total)
{
    return gate(pos, total);
}

std::function<bool(int, int)> ProgressWindow::gateFunction()
{
    // The function holds this window by pointer and must not be called after the window is
    // destroyed.
    return [this](int offset, int length) { return gate(offset, length); };
}

} // namespace mv
