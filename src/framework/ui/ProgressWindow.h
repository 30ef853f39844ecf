#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace mv {

// A modal window with a text, a bar and a Cancel button for work that runs on the
// GUI thread. Unless open() is called it opens by itself only once the work has
// lasted long enough (openAfter), so quick work never flashes a window.
// Cancel (the button, Esc or the close button) is remembered for the window's
// lifetime; the work asks for it through gate() or setPosCanceled().
class ProgressWindow {
public:
    static constexpr int defaultOpenDelayMs = 250;

    explicit ProgressWindow(const QString& text = QString(), int total = 0);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setTitle(const QString& title);
    QString title() const { return m_title; }

    // 0 means the total is unknown: the bar only shows that work goes on.
    void setTotal(int total);
    int total() const { return m_total; }
    void setPos(int pos);
    int pos() const { return m_pos; }
    void step(int by = 1);

    // Shows the window now.
    void open();
    // Shows the window at the first position update once this much time has passed
    // since construction or this call; the default delay is defaultOpenDelayMs.
    void openAfter(int milliseconds);
    // Hides the window; it does not open by itself again.
    void close();
    bool isOpen() const { return m_open; }

    bool canceled() const { return m_canceled; }
    // The stop gate of long work: sets the bar to offset out of length, serves
    // pending events (so Cancel can be pressed) and answers whether Cancel was pressed.
    bool gate(int offset, int length);
    bool setPosCanceled(int pos, int total);
    // gate() as a function for runners that take a stop gate; valid while this window lives.
    std::function<bool(int, int)> gateFunction();

    // The real window, for tests that look at or click it.
    QDialog* widget() const { return m_window.get(); }

    // For tests: while one lives, progress windows never show. The seam records
    // what each window made under it showed and can press Cancel at the Nth gate
    // question (counted over every window made while the seam lives).
    class TestSeam {
    public:
        struct Window {
            QString title;
            QStringList texts; // every text it was given, in order
            int total = 0;
            int pos = 0;
            int gateCalls = 0;
            bool opened = false; // it would have been shown
            bool closed = false;
            bool canceled = false;
        };

        TestSeam();
        ~TestSeam();
        TestSeam(const TestSeam&) = delete;
        TestSeam& operator=(const TestSeam&) = delete;

        // 1 for the first gate question; 0 never cancels.
        void cancelAtGate(int n) { m_cancelAt = n; }
        int gateCalls() const { return m_gateCalls; }
        const QList<Window>& windows() const { return m_windows; }

        static TestSeam* active();

    private:
        friend class ProgressWindow;
        TestSeam* m_outer = nullptr;
        quint64 m_serial = 0;
        int m_cancelAt = 0;
        int m_gateCalls = 0;
        QList<Window> m_windows;
    };

private:
    void build();
    void updateBar();
    void recordBar();
    void openWhenSlow();
    void showWindow();
    void cancelRequested();
    TestSeam* liveSeam() const;
    TestSeam::Window* record();

    std::unique_ptr<QDialog> m_window;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_text;
    QString m_title;
    int m_total = 0;
    int m_pos = 0;
    bool m_open = false;
    bool m_closed = false;
    bool m_canceled = false;
    QElapsedTimer m_started;
    // Since the open window last showed a position and served events.
    QElapsedTimer m_refreshed;
    static constexpr int RefreshMs = 40;
    int m_openDelayMs = defaultOpenDelayMs;
    // The seam this window was made under; its serial tells a later seam at the same address apart.
    TestSeam* m_seam = nullptr;
    quint64 m_seamSerial = 0;
    qsizetype m_seamIndex = -1;
};

} // namespace mv
