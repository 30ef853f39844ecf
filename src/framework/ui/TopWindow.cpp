#include "framework/ui/TopWindow.h"

#include "framework/ui/Acceptor.h"
#include "framework/ui/AnchorLayout.h"
#include "framework/ui/OpenerActivation.h"
#include "framework/ui/ScreenArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>

#include <utility>

namespace mv {

namespace {

AnchorLayout& anchorLayoutOf(QWidget& window)
{
    if (!window.layout())
        return *new AnchorLayout(&window);
    auto* anchors = qobject_cast<AnchorLayout*>(window.layout());
    Q_ASSERT_X(anchors, "TopWindow", "bars are attached to an anchored layout only");
    return *anchors;
}

bool desktopPutsOkLast(const QStyle& style)
{
    const int order = style.styleHint(QStyle::SH_DialogButtonLayout);
    return order == QDialogButtonBox::GnomeLayout || order == QDialogButtonBox::MacLayout;
}

} // namespace

TopWindow::TopWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    updateWindowFlags();
}

TopWindow::~TopWindow()
{
    if (m_loop)
        m_loop->exit(IdCancel);
}

void TopWindow::updateWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_maximizeBox && m_sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TopWindow::setSizeable(bool sizeable)
{
    m_sizeable = sizeable;
    updateWindowFlags();
    applySizeConstraint();
}

void TopWindow::applySizeConstraint()
{
    if (QLayout* placement = layout()) {
        // Not the layout's fixed size: that would hold the window at the layout's size
        // even where the screen is smaller (fitIntoScreen).
        placement->setSizeConstraint(m_sizeable ? QLayout::SetDefaultConstraint : QLayout::SetNoConstraint);
        if (m_sizeable)
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        else
            setFixedSize(placement->totalSizeHint());
        return;
    }
    if (m_sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void TopWindow::setMinimizeBox(bool shown)
{
    m_minimizeBox = shown;
    updateWindowFlags();
}

void TopWindow::setMaximizeBox(bool shown)
{
    m_maximizeBox = shown;
    updateWindowFlags();
}

int TopWindow::run()
{
    Q_ASSERT_X(!m_loop, "TopWindow::run", "the window is already running");
    if (windowModality() != Qt::ApplicationModal) {
        // Modality takes effect on showing; a window already open is shown again.
        const bool wasVisible = isVisible();
        hide();
        setWindowModality(Qt::ApplicationModal);
        if (wasVisible)
            show();
    }
    if (QWidget* current = OpenerActivation::currentWindow(); current && current != this)
        m_opener = current;
    applySizeConstraint();
    fitIntoScreen();
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    const QPointer<TopWindow> alive(this);
    const int code = loop.exec(QEventLoop::DialogExec);
    if (alive)
        m_loop = nullptr;
    return code;
}

// The screen the window opens on: its owner's, as dialogs do.
const QScreen* TopWindow::openingScreen() const
{
    const QWidget* owner = ownerWindow();
    return owner ? owner->screen() : screen();
}

// A window with a place of its own (restored, or left there by the user) stays on the
// screen that place is on; only a place on no screen any more falls back to the owner's.
const QScreen* TopWindow::screenOfPlace() const
{
    const QScreen* there = QGuiApplication::screenAt(geometry().center());
    return there ? there : openingScreen();
}

const QWidget* TopWindow::ownerWindow() const
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    return owner != this ? owner : nullptr;
}

// A window opens whole on its screen's work area, frame included: never larger than
// that (its layout scrolls inside instead), and moved inside when it lay partly out.
// Its size is the one its layout asks for, or one restored from the settings; a window
// that has no place yet (none restored, none set by the program, none left by the user
// in an earlier run) opens centred over the window it belongs to, as dialogs do.
// Without this, a desktop without a window manager's placement puts every dialog in the
// screen's corner, and a layout zoomed for a large font runs off a small screen.
void TopWindow::fitIntoScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const bool hasPlace = testAttribute(Qt::WA_Moved);
    const QRect available = workAreaOf(hasPlace ? screenOfPlace() : openingScreen());
    const QRect usable = available.marginsRemoved(windowFrameMargins(*this));
    QRect fitted(hasPlace ? geometry().topLeft() : QPoint(), fittedSize(usable.size()));
    if (!hasPlace) {
        const QWidget* owner = ownerWindow();
        fitted.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : available.center());
    }
    fitted.moveLeft(qBound(usable.left(), fitted.left(), usable.x() + usable.width() - fitted.width()));
    fitted.moveTop(qBound(usable.top(), fitted.top(), usable.y() + usable.height() - fitted.height()));
    if (minimumSize().boundedTo(fitted.size()) != minimumSize())
        setMinimumSize(minimumSize().boundedTo(fitted.size()));
    if (!m_sizeable)
        setFixedSize(fitted.size());
    if (!hasPlace || fitted != geometry())
        setGeometry(fitted);
}

QSize TopWindow::fittedSize(const QSize& largest) const
{
    const QSize wanted = size();
    QSize fitted = wanted.boundedTo(largest);
    if (!qobject_cast<AnchorLayout*>(layout()))
        return fitted;
    // A side cut short scrolls, and its scroll bar takes room from the other side:
    // the window gives that room back where the screen has it, so that side needs no bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (fitted.width() < wanted.width())
        fitted.setHeight(qMin(wanted.height() + bar, largest.height()));
    if (fitted.height() < wanted.height())
        fitted.setWidth(qMin(wanted.width() + bar, largest.width()));
    return fitted;
}

void TopWindow::closeWindow()
{
    // Without a window manager (or for a window with no parent) nothing hands the keyboard
    // back: the window the user came from takes it again, its focus where it was.
    const bool hadKeyboard = isActiveWindow() || !QApplication::activeWindow();
    hide();
    if (hadKeyboard && m_opener && m_opener->isVisible())
        m_opener->activateWindow();
}

void TopWindow::breakLoop(int code)
{
    // The first break decides the code; the run is over from here on, even though the
    // loop returns only after the events already under way.
    if (m_loop)
        std::exchange(m_loop, nullptr)->exit(code);
}

void TopWindow::acceptBreak(int code)
{
    if (accept())
        breakLoop(code);
}

void TopWindow::rejectBreak(int code)
{
    reject();
    breakLoop(code);
}

bool TopWindow::accept()
{
    return acceptWidgetTree(*this);
}

void TopWindow::makeAcceptButton(QAbstractButton* button, int code)
{
    connect(button, &QAbstractButton::clicked, this, [this, code] { acceptBreak(code); });
}

void TopWindow::makeRejectButton(QAbstractButton* button, int code)
{
    connect(button, &QAbstractButton::clicked, this, [this, code] { rejectBreak(code); });
}

void TopWindow::setDefaultButton(QAbstractButton* button)
{
    if (auto* previous = qobject_cast<QPushButton*>(m_defaultButton.data()))
        previous->setDefault(false);
    m_defaultButton = button;
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true); // only the look: Enter is routed by handleStandardKey
}

void TopWindow::setCancelButton(QAbstractButton* button)
{
    m_cancelButton = button;
}

void TopWindow::setOkCancel(QAbstractButton* ok, QAbstractButton* cancel)
{
    makeAcceptButton(ok, IdOk);
    setDefaultButton(ok);
    makeRejectButton(cancel, IdCancel);
    setCancelButton(cancel);
    auto* anchors = qobject_cast<AnchorLayout*>(layout());
    if (!anchors || !desktopPutsOkLast(*style()))
        return;
    const QSize area = anchors->declaredSize();
    if (anchors->controlRect(ok).place(area).x() < anchors->controlRect(cancel).place(area).x())
        anchors->swapPlacement(ok, cancel);
}

void TopWindow::attachMenuBar(QMenuBar* menuBar)
{
    // Inside the window on every desktop, so the anchors below it measure the same everywhere.
    menuBar->setNativeMenuBar(false);
    anchorLayoutOf(*this).setMenuBar(menuBar);
    // The items have no access keys and the style may ignore a lone Alt: F10 opens the
    // first menu, so a user without a mouse reaches every menu with the arrow keys.
    auto* openMenu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenu, &QShortcut::activated, menuBar, [menuBar] { openFirstMenu(*menuBar); });
}

void TopWindow::highlightFirstItem(QMenu& menu)
{
    const QList<QAction*> items = menu.actions();
    for (QAction* item : items) {
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            menu.setActiveAction(item);
            return;
        }
    }
}

void TopWindow::openFirstMenu(QMenuBar& menuBar)
{
    const QList<QAction*> items = menuBar.actions();
    for (QAction* item : items) {
        if (item->menu() && item->isVisible() && item->isEnabled()) {
            // Opening fills the menu; its first item is highlighted, so Enter runs it.
            menuBar.setActiveAction(item);
            highlightFirstItem(*item->menu());
            return;
        }
    }
}

void TopWindow::attachStatusBar(QStatusBar* statusBar)
{
    statusBar->setSizeGripEnabled(m_sizeable);
    anchorLayoutOf(*this).setBottomBar(statusBar);
    m_statusBar = statusBar;
}

bool TopWindow::isPlainEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool TopWindow::isCtrlEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool TopWindow::handleKey(QKeyEvent& key)
{
    // An arrow key the focused control left moves the focus as Tab and Shift+Tab do:
    // down or right to the next control, up or left to the one before.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return moveFocus(true);
    case Qt::Key_Up:
    case Qt::Key_Left:
        return moveFocus(false);
    default:
        return false;
    }
}

bool TopWindow::pressButton(QAbstractButton* button)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool TopWindow::handleStandardKey(const QKeyEvent& key)
{
    if (isPlainEnter(key))
        return pressButton(m_defaultButton);
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier)
        return pressButton(m_cancelButton);
    return false;
}

void TopWindow::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(*event) || handleStandardKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TopWindow::closeRequested()
{
    if (m_cancelButton)
        m_cancelButton->click();
    else
        acceptBreak(IdOk);
}

void TopWindow::closeEvent(QCloseEvent* event)
{
    if (!isRunning()) {
        QWidget::closeEvent(event);
        return;
    }
    // The run decides whether the window goes; closeWindow() hides it once the caller is done.
    event->ignore();
    closeRequested();
}

bool TopWindow::event(QEvent* event)
{
    // Before the first showing places the controls: a window's controls keep the size
    // they were drawn at, and a window smaller than its layout scrolls over them.
    if (event->type() == QEvent::Polish)
        if (auto* anchors = qobject_cast<AnchorLayout*>(layout()))
            anchors->setKeepsDeclaredSize();
    if (event->type() == QEvent::StatusTip && m_statusBar) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            m_statusBar->clearMessage();
        else
            m_statusBar->showMessage(tip);
        return true;
    }
    return QWidget::event(event);
}

} // namespace mv
