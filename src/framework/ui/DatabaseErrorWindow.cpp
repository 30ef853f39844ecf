/*
 * Builds a dialog with the error icon, the message as plain text, the server's error text, the
 * failed statement in a read-only fixed-width view, and an OK button. report shows that dialog
 * modally over the active window, unless a TestSeam is alive; then it only adds the report to the
 * innermost seam. Seams form a stack: each one remembers the seam that was innermost when it was
 * made. installDatabaseErrorWindow routes the SQL layer's failures through report.
 */
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/OpenerActivation.h"

#include "framework/core/Qtf.h"
#include "framework/core/Translation.h"
#include "framework/sql/TransactionReport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mv {

namespace {
DatabaseErrorWindow::TestSeam*& innermostSeam()
{
    // A function-local static is set up at first use, so the pointer is null before any seam
    // exists.
    static DatabaseErrorWindow::TestSeam* seam = nullptr;
    return seam;
}

QLabel* selectableLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps markup-like characters in the server's text from being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Mouse selection lets the user copy the message or error text.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* ownerWindow()
{
    // An open modal dialog is preferred as the owner so the error window stacks over it. Otherwise
    // the active window is used, which may be null.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
} // namespace

DatabaseErrorWindow::TestSeam::TestSeam()
    : m_outer(innermostSeam())
{
    // The seam becomes the innermost one, and the destructor restores its predecessor, so seams
    // must end in reverse order of creation, as scoped objects do.
    innermostSeam() = this;
}

DatabaseErrorWindow::TestSeam::~TestSeam()
{
    innermostSeam() = m_outer;
}

DatabaseErrorWindow::TestSeam* DatabaseErrorWindow::TestSeam::active()
{
    return innermostSeam();
}

DatabaseErrorWindow::DatabaseErrorWindow(
    const QString& message, const QString& errorText, const QString& statement, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("mvDatabaseErrorWindow"));
    setWindowTitle(tr_("Database error"));
    setMinimumWidth(480);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    m_message = selectableLabel(qtfToPlainText(message), this);
    m_errorText = selectableLabel(errorText, this);
    m_errorText->setAccessibleName(tr_("Error"));

    auto* statementLabel = new QLabel(tr_("Statement:"), this);
    m_statement = new QPlainTextEdit(statement, this);
    m_statement->setReadOnly(true);
    // A fixed-width font keeps the statement's columns aligned, and lines wrap at the view's width
    // rather than scrolling sideways.
    m_statement->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_statement->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    statementLabel->setBuddy(m_statement);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_message);
    texts->addWidget(m_errorText);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    // The texts take the spare width beside the icon; the statement view below takes the spare
    // height.
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(statementLabel);
    layout->addWidget(m_statement, 1);
    layout->addWidget(buttons);
    // With the focus on OK, Enter or Space closes the window at once.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

QString DatabaseErrorWindow::shownMessage() const
{
    return m_message->text();
}

QString DatabaseErrorWindow::shownErrorText() const
{
    return m_errorText->text();
}

QString DatabaseErrorWindow::shownStatement() const
{
    return m_statement->toPlainText();
}

void DatabaseErrorWindow::report(const QString& message, const QString& errorText, const QString& statement)
{
    // While any seam lives, the report is only recorded and no window opens.
    if (TestSeam* seam = TestSeam::active()) {
        seam->m_reports.append(TestSeam::Report { message, errorText, statement });
        return;
    }
    const OpenerActivation keyboardBack;
    DatabaseErrorWindow window(message, errorText, statement, ownerWindow());
    // Application modality blocks every window of the program until OK is pressed.
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}

void showDatabaseError(const QString& message, const QString& errorText, const QString& statement)
{
    DatabaseErrorWindow::report(message, errorText, statement);
}

void installDatabaseErrorWindow()
{
    setDatabaseErrorReporter(&DatabaseErrorWindow::report);
}

} // namespace mv
