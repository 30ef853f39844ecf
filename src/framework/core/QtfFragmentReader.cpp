/*
 * Appends a fragment's characters to the caller's paragraph list, one character per step, while
 * keeping a stack of bracket formats whose bottom entry is the context format given to the
 * constructor. step dispatches each character; openBracket reads codes through QtfCodeReader and
 * refuses any bracket that would change the paragraph format or define a style; endParagraph
 * starts a fresh Paragraph. Plain characters go through addFragmentText, which grows the last
 * format range directly while m_inLastRange holds. On any refusal read returns false and leaves
 * the paragraphs as far as they were filled.
 */
#include "framework/core/QtfFragmentReader.h"

#include "framework/core/QtfCodeReader.h"

#include <QHash>

namespace mv {

QtfFragmentReader::QtfFragmentReader(QList<Paragraph>& paragraphs, const QtfTextFormat& context)
    : m_paragraphs(paragraphs)
    , m_brackets { context }
{
}

bool QtfFragmentReader::read(const QString& fragment)
{
    // A local cursor into the fragment, advanced by step and by the code reader it lends itself
    // to.
    qsizetype position = 0;
    while (position < fragment.size()) {
        if (!step(fragment, position))
            return false;
    }
    // A bracket left open would format the surrounding text after the fragment.
    return m_brackets.size() == 1;
}

void QtfFragmentReader::addText(QStringView text, const QTextCharFormat& format)
{
    if (text.isEmpty())
        return;
    Paragraph& paragraph = m_paragraphs.last();
    // Neighbouring text of equal formats is one range, as in a document, where it is
    // one fragment: the shaping runs over it unbroken.
    if (!paragraph.formats.isEmpty() && paragraph.formats.last().format == format)
        paragraph.formats.last().length += int(text.size());
    else
        paragraph.formats.append({ int(paragraph.text.size()), int(text.size()), format });
    paragraph.text += text;
    // The paragraph follows the format of its last text, as QtfParser gives it.
    paragraph.paragraphFormat = format;
    paragraph.hasText = true;
    // Surrounding text may differ from the innermost bracket, so the next fragment character must
    // not extend this range blindly.
    m_inLastRange = false;
}

void QtfFragmentReader::addFragmentText(QChar c)
{
    if (!m_inLastRange) {
        // After a format change, the first character goes through addText, which merges it into an
        // equal previous range or starts a new one. Later characters then extend that range
        // directly.
        addText(QStringView(&c, 1), m_brackets.last().character);
        m_inLastRange = true;
        return;
    }
    Paragraph& paragraph = m_paragraphs.last();
    paragraph.text += c;
    ++paragraph.formats.last().length;
}

bool QtfFragmentReader::step(const QString& fragment, qsizetype& position)
{
    const QChar c = fragment.at(position++);
    const QChar next = position < fragment.size() ? fragment.at(position) : QChar();
    switch (c.unicode()) {
    case u'`':
        // A back-quote with nothing after it escapes nothing and is refused.
        if (next.isNull())
            return false;
        ++position;
        addFragmentText(next);
        return true;
    case u'&':
        endParagraph();
        return true;
    case u'[':
        return openBracket(fragment, position);
    case u']':
        // The bottom entry is the context; a ']' that would remove it closes a bracket the
        // fragment did not open.
        if (m_brackets.size() <= 1)
            return false;
        m_brackets.removeLast();
        m_inLastRange = false;
        return true;
    case u'\r':
        return true;
    case u'\n':
        addFragmentText(QChar::LineSeparator);
        return true;
    case u'{':
    case u'}':
    case u':':
        // "{{", "}}" and "::" are table syntax and are refused; a single one of these characters
        // is plain text.
        if (next == c)
            return false;
        break;
    default:
        break;
    }
    addFragmentText(c);
    return true;
}

bool QtfFragmentReader::openBracket(const QString& fragment, qsizetype& position)
{
    QtfTextFormat format = m_brackets.last();
    const QHash<int, QtfTextFormat> noStyles;
    QtfCodeReader reader(fragment, position);
    // "$$" after the codes would make the bracket a style definition, which is refused.
    if (!reader.readTextCodes(format, noStyles) || QStringView(fragment).mid(position, 2) == u"$$")
        return false;
    // The paragraph's own format would change with the codes at its last text.
    if (format.paragraph != m_brackets.last().paragraph)
        return false;
    m_brackets.append(format);
    m_inLastRange = false;
    if (!m_paragraphs.last().hasText)
        m_paragraphs.last().paragraphFormat = format.character;
    return true;
}

void QtfFragmentReader::endParagraph()
{
    Paragraph& ending = m_paragraphs.last();
    if (!ending.hasText)
        ending.paragraphFormat = m_brackets.last().character;
    m_paragraphs.append(Paragraph { {}, {}, m_brackets.last().character, false });
    m_inLastRange = false;
}

} // namespace mv
