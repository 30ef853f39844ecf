#include "framework/ui/Prompt.h"
#include "framework/ui/OpenerActivation.h"

#include "framework/core/Qtf.h"
#include "framework/core/QtfParser.h"
#include "framework/core/Translation.h"
#include "framework/ui/PromptSeam.h"
#include "framework/ui/UrlLauncher.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace mv {

namespace {
QMessageBox::Icon iconFor(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Information:
        return QMessageBox::Information;
    case PromptKind::OkCancel:
    case PromptKind::YesNoCancel:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Warning:
    case PromptKind::Information:
        return QMessageBox::Ok;
    case PromptKind::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptKind::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton defaultButtonFor(PromptKind kind)
{
    return kind == PromptKind::YesNoCancel ? QMessageBox::Yes : QMessageBox::Ok;
}

PromptAnswer answerFor(int clicked, PromptKind kind)
{
    switch (clicked) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        // Esc or the close button on a box without a Cancel of its own closes it as OK.
        return kind == PromptKind::Warning || kind == PromptKind::Information ? PromptAnswer::Ok
                                                                              : PromptAnswer::Cancel;
    }
}

// Links go through the launcher, which opens web addresses only.
void routeLinks(QMessageBox& box)
{
    QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->setOpenExternalLinks(false);
    QObject::connect(
        label, &QLabel::linkActivated, &box, [](const QString& link) { UrlLauncher::open(link); });
}

// Boxes belong to the window the user is working in, so they stay above it.
QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
} // namespace

void Prompt::warning(const QString& text)
{
    ask(PromptKind::Warning, text);
}

void Prompt::information(const QString& text)
{
    ask(PromptKind::Information, text);
}

bool Prompt::okCancel(const QString& text)
{
    return ask(PromptKind::OkCancel, text) == PromptAnswer::Ok;
}

PromptAnswer Prompt::yesNoCancel(const QString& text)
{
    return ask(PromptKind::YesNoCancel, text);
}

QString Prompt::displayText(const QString& text)
{
    QTextDocument document;
    // A text outside the rich-text subset (a stray back-quote at the end) is still
    // shown, in its plain reading.
    return QtfParser::parse(text, document) ? document.toPlainText() : qtfToPlainText(text);
}

PromptAnswer Prompt::ask(PromptKind kind, const QString& text)
{
    const QString caption = applicationTitle();
    if (PromptSeam* seam = PromptSeam::active())
        return seam->answer(kind, caption, text);
    return runBox(kind, caption, text);
}

PromptAnswer Prompt::runBox(PromptKind kind, const QString& caption, const QString& text)
{
    // QMessageBox presents itself to accessibility tools as an alert whose text is a label.
    const OpenerActivation keyboardBack;
    QMessageBox box(iconFor(kind), caption, QString(), buttonsFor(kind), ownerWindow());
    box.setObjectName(QStringLiteral("mvPrompt"));
    QTextDocument document;
    if (QtfParser::parse(text, document)) {
        document.setDefaultFont(box.font());
        box.setTextFormat(Qt::RichText);
        box.setText(document.toHtml());
        box.setTextInteractionFlags(Qt::TextBrowserInteraction);
        routeLinks(box);
    } else {
        box.setTextFormat(Qt::PlainText);
        box.setText(qtfToPlainText(text));
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    box.setDefaultButton(defaultButtonFor(kind));
    box.setWindowModality(Qt::ApplicationModal);
    return answerFor(box.exec(), kind);
}

} // namespace mv
