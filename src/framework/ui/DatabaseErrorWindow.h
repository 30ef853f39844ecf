#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace mv {

// The window that reports a failed statement: the caller's message (message
// rich-text form), the server's error text and the statement that failed.
class DatabaseErrorWindow : public QDialog {
    Q_OBJECT
public:
    DatabaseErrorWindow(const QString& message, const QString& errorText, const QString& statement,
        QWidget* parent = nullptr);

    QString shownMessage() const;
    QString shownErrorText() const;
    QString shownStatement() const;

    // Shows the window modally until OK is pressed; under a TestSeam it only records.
    static void report(const QString& message, const QString& errorText, const QString& statement);

    // For tests: while one lives, reports are recorded and no window opens.
    class TestSeam {
    public:
        struct Report {
            QString message; // as given, in message rich-text form
            QString errorText;
            QString statement;
        };

        TestSeam();
        ~TestSeam();
        TestSeam(const TestSeam&) = delete;
        TestSeam& operator=(const TestSeam&) = delete;

        // Reading the reports counts as having looked at them (see notLookedAt).
        const QList<Report>& reports() const
        {
            m_lookedAt = m_reports.size();
            return m_reports;
        }
        // The reports made after the test last read them.
        QList<Report> notLookedAt() const { return m_reports.mid(m_lookedAt); }
        void clear()
        {
            m_reports.clear();
            m_lookedAt = 0;
        }

        static TestSeam* active();

    private:
        friend class DatabaseErrorWindow;
        TestSeam* m_outer = nullptr;
        QList<Report> m_reports;
        mutable qsizetype m_lookedAt = 0;
    };

private:
    QLabel* m_message = nullptr;
    QLabel* m_errorText = nullptr;
    QPlainTextEdit* m_statement = nullptr;
};

// DatabaseErrorWindow::report as a plain function.
void showDatabaseError(const QString& message, const QString& errorText, const QString& statement);

// Makes the SQL layer report its failures through DatabaseErrorWindow.
void installDatabaseErrorWindow();

} // namespace mv
