#pragma once

#include "framework/core/QtfFormat.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTextCursor>

class QTextDocument;
class QTextTable;

namespace mv {

// Builds a QTextDocument from the program's rich-text form: the subset that its
// templates, tag boxes and messages use. The codes and their units are fixed in
// QtfCodeReader; the structure is read here:
//
//   [codes text]   a bracket: its codes format the text inside it and every paragraph
//                  that ends inside it; brackets nest; the end of the text closes any
//                  still open
//   [codes $$n,m#uuid:Name]   defines paragraph style n (m, the style of a next
//                  paragraph, and the uuid are for editors and are not kept); style 0
//                  is the plain default until the text defines it
//   &              ends a paragraph ("&&" leaves an empty one); a paragraph takes the
//                  codes in effect at its last text; one without text those at its
//                  "&", or else at the last bracket opened in it
//   `c             the character c itself, whatever it would mean otherwise
//   {{ratios codes cell::codes cell ...}}   a table; the cells fill its rows left to right
//   a line feed    a line break inside the paragraph; a carriage return is dropped
//
// A table stands in the text flow on its own: an empty paragraph before it gives
// way to it, and a "&" right after it ends nothing (the table ended the paragraph).
// Properties Qt has no layout for are left on the formats (RichTextProperties.h).
class QtfParser {
public:
    // Replaces the document's content. False, with the reason and its position in
    // `error`, when the text uses anything outside the subset; the document then
    // holds what was read before the fault.
    static bool parse(const QString& qtf, QTextDocument& document, QString* error = nullptr);

private:
    struct OpenTable {
        QTextTable* table = nullptr;
        QtfTableFormat format;
        QtfCellFormat cellFormat;
        QList<QtfCellFormat> cells; // by row, then column
        int row = 0;
        int column = 0;
        qsizetype bracketDepth = 0;
    };

    QtfParser(const QString& qtf, QTextDocument& document);

    bool run();
    bool step();
    bool openBracket();
    bool readStyleDefinition(const QtfTextFormat& format);
    bool closeBracket();
    bool openTable();
    bool nextCell();
    bool closeTable();
    bool finishCell();
    void applyCellFormats(OpenTable& open);
    void moveToCell(OpenTable& open);

    void addText(QChar c);
    void flushText();
    void endParagraph();
    void finishParagraph();
    void collapseEmptyParagraph();
    void startParagraph();
    void noteParagraphFormat();
    bool blockIsEmpty() const;
    const QtfTextFormat& current() const { return m_brackets.last(); }
    bool fail(const QString& message);

    const QString& m_text;
    QTextDocument& m_document;
    QTextCursor m_cursor;
    qsizetype m_position = 0;
    QString m_error;

    QList<QtfTextFormat> m_brackets;
    QHash<int, QtfTextFormat> m_styles;
    QList<OpenTable> m_tables;
    QString m_pendingText;
    QtfTextFormat m_paragraphFormat; // what the current paragraph will take
    bool m_afterTable = false;
    bool m_paragraphHasText = false;
};

} // namespace mv
