#include "framework/ui/TopWindow.h"

#include "framework/ui/Acceptor.h"
#include "framework/ui/AnchorLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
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
        placement->setSizeConstraint(m_sizeable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
        if (m_sizeable)
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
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
    applySizeConstraint();
    placeOverOwner();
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

// A window opens centred over the window it belongs to, as dialogs do, unless it
// already has a place: one restored from the settings, set by the program, or
// where the user left it in an earlier run. Without this, a desktop without a
// window manager's placement puts every dialog in the screen's corner.
void TopWindow::placeOverOwner()
{
    if (testAttribute(Qt::WA_Moved))
        return;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    const QScreen* onScreen = owner && owner != this ? owner->screen() : screen();
    if (!onScreen)
        return;
    const QRect available = onScreen->availableGeometry();
    const QRect area = owner && owner != this && owner->isVisible() ? owner->frameGeometry() : available;
    QRect frame(QPoint(), size());
    frame.moveCenter(area.center());
    frame.moveLeft(
        qMax(available.left(), qMin(frame.left(), available.x() + available.width() - frame.width())));
    frame.moveTop(
        qMax(available.top(), qMin(frame.top(), available.y() + available.height() - frame.height())));
    move(frame.topLeft());
}

void TopWindow::closeWindow()
{
    hide();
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

bool TopWindow::handleKey(QKeyEvent&)
{
    return false;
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
