/*
 * Splits a script into statements and runs them. ScriptReader walks the text with one offset: it
 * skips bytes 1 to 32, gathers text up to an unquoted semicolon, and copies quoted parts whole so
 * their semicolons stay inside. runScript reads a statement, asks the gate, runs it and then steps
 * over the semicolon. The gate is asked with the offset reached after the statement was read, not
 * where it began.
 */
#include "framework/sql/ScriptRunner.h"

#include <string>

namespace mv {

namespace {

class ScriptReader {
public:
    // Cutting at the first NUL makes length() and every read stop there, so a NUL ends the script.
    explicit ScriptReader(std::string_view script)
        : m_script(script.substr(0, script.find('\0')))
    {
    }

    unsigned char at(std::size_t offset) const
    {
        // Past the end reads as 0, the byte every loop treats as the end, so no loop needs a size
        // check.
        return offset < m_script.size() ? static_cast<unsigned char>(m_script[offset]) : 0;
    }
    unsigned char current() const { return at(m_offset); }
    std::size_t offset() const { return m_offset; }
    int length() const { return static_cast<int>(m_script.size()); }

    void skipBlanks()
    {
        while (current() >= 1 && current() <= 32)
            ++m_offset;
    }

    // Everything up to the next ";" or the end that is not inside a quoted part.
    std::string statement()
    {
        std::string text;
        while (current() != 0 && current() != ';') {
            if (current() == '\'' || current() == '"')
                appendQuoted(text);
            else
                take(text);
        }
        return text;
    }

    void stepOverSemicolon()
    {
        if (current() == ';')
            ++m_offset;
    }

private:
    void take(std::string& text) { text += static_cast<char>(m_script[m_offset++]); }

    // Two apostrophes become one whichever quote opened the part, and a backslash
    // carries the byte after it; the scripts this runs rely on nothing more.
    void appendQuoted(std::string& text)
    {
        const unsigned char quote = current();
        take(text);
        while (current() != 0) {
            // Checked before the closing quote, so in 'it''s' the pair is written as one
            // apostrophe and the part stays open.
            if (current() == '\'' && at(m_offset + 1) == '\'') {
                text += '\'';
                m_offset += 2;
            } else if (current() == quote) {
                take(text);
                return;
            } else if (current() == '\\') {
                // A backslash as the last byte is kept alone, and the part then runs unclosed to
                // the end.
                take(text);
                if (current() != 0)
                    take(text);
            } else {
                take(text);
            }
        }
    }

    std::string_view m_script;
    std::size_t m_offset = 0;
};

} // namespace

bool runScript(std::string_view script, StatementExecutor& executor, const ScriptStopGate& stop)
{
    ScriptReader reader(script);
    for (;;) {
        reader.skipBlanks();
        if (reader.current() == 0)
            return true;
        const std::string statement = reader.statement();
        if (stop && stop(static_cast<int>(reader.offset()), reader.length()))
            return false;
        if (!executor.execute(statement))
            return false;
        reader.stepOverSemicolon();
    }
}

} // namespace mv
