#pragma once

#include <QString>

namespace mv {

enum class PromptKind { Warning, Information, OkCancel, YesNoCancel };

// The button a box was closed with. Esc and the window's close button count as
// Cancel where the box has one, and as OK where OK is its only button.
enum class PromptAnswer { Ok, Cancel, Yes, No };

// Modal message boxes, captioned with the application title. Texts are given in
// the rich-text form (QtfParser: "&" paragraph, "&&" empty line, back-quote escape,
// formats and links); a server's error text must be passed through qtfEscape first.
// A link in a box opens through UrlLauncher.
// While a PromptSeam is alive no box opens: the seam answers.
class Prompt {
public:
    // Exclamation icon, OK.
    static void warning(const QString& text);
    // Information icon, OK.
    static void information(const QString& text);
    // Question with OK and Cancel: true for OK.
    static bool okCancel(const QString& text);
    // Question with Yes, No and Cancel: Yes, No or Cancel (also for Esc and the close button).
    static PromptAnswer yesNoCancel(const QString& text);

    // The text as a box displays it, as plain text.
    static QString displayText(const QString& text);

private:
    static PromptAnswer ask(PromptKind kind, const QString& text);
    static PromptAnswer runBox(PromptKind kind, const QString& caption, const QString& text);
};

} // namespace mv
