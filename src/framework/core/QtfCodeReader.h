#pragma once

#include "framework/core/QtfFormat.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

#include <functional>

namespace mv {

// Reads the format codes of the rich-text form: the codes that open a bracket,
// a table or a cell. This is the one place where each accepted code and the unit
// of its number are fixed; any other code is an error, never guessed at.
//
// Lengths are dots of 1/600 inch, font heights too; they reach Qt as pixels of
// 1/96 inch and as points (72 per inch), so they keep their size on any device. A number may be closed by
// ';', which is needed where a digit would otherwise continue it.
class QtfCodeReader {
public:
    QtfCodeReader(const QString& text, qsizetype& position);

    // The codes of a bracket, up to the blank that ends them (which is taken) or
    // up to the next bracket. `styles` are the style sheet's entries by number.
    bool readTextCodes(QtfTextFormat& format, const QHash<int, QtfTextFormat>& styles);
    // After "{{": the column ratios, the table's codes and the first cell's codes, up to the blank.
    bool readTableCodes(QtfTableFormat& table, QtfCellFormat& cell);
    // After "::": the codes of the next cell, up to the blank.
    bool readCellCodes(QtfCellFormat& cell);

    QString error() const { return m_error; }

    // The font of text that no code sizes: sans-serif, 84 dots (10 points). It is
    // the document's default font, so that a message box can put its own in place.
    static QFont defaultFont();
    // A font height in dots as a point size.
    static qreal pointsForDots(int dots) { return dots * 72.0 / 600.0; }
    // A length in dots as Qt's pixels of 1/96 inch, which its layout scales to the device.
    static qreal pixelsForDots(int dots) { return dots * 96.0 / 600.0; }

private:
    bool readTextCode(QChar code, QtfTextFormat& format, const QHash<int, QtfTextFormat>& styles);
    bool readTableCode(QChar code, QtfTableFormat& table);
    bool readCellCode(QChar code, QtfCellFormat& cell);
    bool readCellSide(QtfCellFormat& cell, QtfCellFormat::Side side);
    bool readCodesToBlank(const std::function<bool(QChar)>& readCode);

    bool atEnd() const { return m_position >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_position); }
    bool peekDigit() const { return !atEnd() && peek().isDigit() && peek().unicode() < 128; }
    bool readNumber(int& number);
    bool readColor(QColor& color);
    bool readLink(QString& address);
    bool readLanguage();
    bool readCharset();
    void skipNumberEnd();
    bool fail(const QString& message);

    const QString& m_text;
    qsizetype& m_position;
    QString m_error;
};

} // namespace mv
