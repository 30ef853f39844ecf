#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

class QEventLoop;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QScreen;

namespace mv {

// A top-level window that runs modally in a loop of its own and ends it with a code.
//
// The window handles Enter itself instead of leaving it to QDialog, which would press
// the default button on a Return in any line edit: a key that no control took reaches
// handleKey() (arrow keys move the focus; edit dialogs add Enter as Tab and Ctrl+Enter); what that leaves
// goes to the standard keys (Enter presses the default button, Esc the cancel button).
//
// The close button: with a cancel button it rejects with the cancel code; without one
// it runs the acceptance check and ends with the OK code.
class TopWindow : public QWidget {
    Q_OBJECT
public:
    // Result codes of a run.
    static constexpr int IdOk = 1;
    static constexpr int IdCancel = 2;
    static constexpr int IdAbort = 3;
    static constexpr int IdRetry = 4;
    static constexpr int IdIgnore = 5;
    static constexpr int IdYes = 6;
    static constexpr int IdNo = 7;
    static constexpr int IdClose = 8;
    static constexpr int IdHelp = 9;

    explicit TopWindow(QWidget* parent = nullptr);
    ~TopWindow() override;

    void setTitle(const QString& title) { setWindowTitle(title); }
    QString title() const { return windowTitle(); }
    // Not sizeable: the window keeps its layout's declared size (or its present size).
    void setSizeable(bool sizeable = true);
    bool isSizeable() const { return m_sizeable; }
    void setMinimizeBox(bool shown = true);
    void setMaximizeBox(bool shown = true);

    // Shows the window (application-modal), whole on its screen, and runs until a break;
    // returns the break's code.
    // The window stays open afterwards, so a caller may run it again; closeWindow() hides it.
    int run();
    bool isRunning() const { return m_loop != nullptr; }
    void closeWindow();
    // Ends the run with the code, without any check.
    void breakLoop(int code);
    // The acceptance check; when it passes, the run ends with the code.
    void acceptBreak(int code);
    // The rejection hook, then the run ends with the code.
    void rejectBreak(int code);

    // The acceptance check: every child control that is an Acceptor, in order; the first
    // refusal focuses that control and the check fails. Edit dialogs add their own checks.
    virtual bool accept();
    // Runs when the window is rejected (Cancel, Esc, close button with a cancel button).
    virtual void reject() { }

    // A click on the button runs acceptBreak / rejectBreak with the code.
    void makeAcceptButton(QAbstractButton* button, int code = IdOk);
    void makeRejectButton(QAbstractButton* button, int code = IdCancel);
    // The button that Enter presses when nothing else took the key.
    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* defaultButton() const { return m_defaultButton; }
    // The button that Esc and the close button press.
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const { return m_cancelButton; }
    // OK accepts with IdOk and is the default button; Cancel rejects with IdCancel and is
    // the cancel button; the two change places when the desktop puts OK last.
    void setOkCancel(QAbstractButton* ok, QAbstractButton* cancel);

    // The menu bar along the top and the status bar along the bottom, outside the area
    // the layout's anchors measure from. The status bar shows the help line (status tip)
    // of the highlighted menu item. Both need the window's AnchorLayout to be set first.
    void attachMenuBar(QMenuBar* menuBar);
    void attachStatusBar(QStatusBar* statusBar);
    QStatusBar* statusBar() const { return m_statusBar; }

    static bool isPlainEnter(const QKeyEvent& key);
    static bool isCtrlEnter(const QKeyEvent& key);

protected:
    // A key no control took. Return true when handled. The base moves the focus on
    // the arrow keys; the rest go to the standard keys. Edit dialogs add to it.
    virtual bool handleKey(QKeyEvent& key);
    // Enter presses the default button, Esc the cancel button.
    bool handleStandardKey(const QKeyEvent& key);
    // Moves the focus as Tab (forward) or Shift+Tab does.
    bool moveFocus(bool forward) { return focusNextPrevChild(forward); }
    // What the window's close button does (see the class comment).
    virtual void closeRequested();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateWindowFlags();
    void applySizeConstraint();
    void fitIntoScreen();
    // The window's size cut to the largest it may have.
    QSize fittedSize(const QSize& largest) const;
    const QScreen* screenOfPlace() const;
    const QScreen* openingScreen() const;
    // The window this one belongs to (its parent's window, or the active one), if any.
    const QWidget* ownerWindow() const;
    static bool pressButton(QAbstractButton* button);
    static void openFirstMenu(QMenuBar& menuBar);
    static void highlightFirstItem(QMenu& menu);

    QEventLoop* m_loop = nullptr;
    bool m_sizeable = false;
    bool m_minimizeBox = false;
    bool m_maximizeBox = false;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QStatusBar> m_statusBar;
    // The window that was active when the run began; it gets the keyboard back on closing.
    QPointer<QWidget> m_opener;
};

} // namespace mv
