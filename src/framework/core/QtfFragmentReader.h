#pragma once

#include "framework/core/QtfFormat.h"

#include <QList>
#include <QString>
#include <QTextLayout>

namespace mv {

// Reads a piece of rich text that stands inside a paragraph of a larger text (a
// filled-in field) into the paragraphs it continues and starts, with the same
// characters and formats that QtfParser gives the same text in that place. It takes
// characters, back-quote escapes, line feeds, "&" and brackets whose codes change
// only the character format; anything else (tables, style definitions, paragraph
// codes, a bracket left open or one closed that it did not open) is refused, and
// the caller parses the whole text instead.
class QtfFragmentReader {
public:
    struct Paragraph {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        // The format QtfParser gives the paragraph itself: the one at its last text,
        // or without text the one in effect where it began or at its last bracket.
        QTextCharFormat paragraphFormat;
        bool hasText = false;
    };

    // `paragraphs` must hold at least the paragraph the fragment continues;
    // `context` is the format in effect where the fragment stands.
    QtfFragmentReader(QList<Paragraph>& paragraphs, const QtfTextFormat& context);

    bool read(const QString& fragment);

    // Adds text of the surrounding text, in its own format.
    void addText(QStringView text, const QTextCharFormat& format);

private:
    void addFragmentText(QChar c);
    bool step(const QString& fragment, qsizetype& position);
    bool openBracket(const QString& fragment, qsizetype& position);
    void endParagraph();

    QList<Paragraph>& m_paragraphs;
    QList<QtfTextFormat> m_brackets;
    // The last range has the innermost bracket's format, so text in it extends it.
    bool m_inLastRange = false;
};

} // namespace mv
