#pragma once

#include "framework/ui/Prompt.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

namespace mv {

// For tests: while one of these lives, message boxes do not open. Each box takes
// the next queued answer and is recorded as it was asked. A box that finds no
// queued answer, or one that is not among its buttons, gets its safe default
// (OK for warnings and information, Cancel for questions) and marks the seam as
// having met an unexpected box, so a test can assert that nothing else was asked.
// Seams nest: the innermost one answers.
class PromptSeam {
public:
    struct Shown {
        PromptKind kind;
        QString caption;
        QString text; // as given, in message rich-text form
        PromptAnswer answer;
        bool expected; // a fitting answer was queued for it
    };

    PromptSeam();
    ~PromptSeam();
    PromptSeam(const PromptSeam&) = delete;
    PromptSeam& operator=(const PromptSeam&) = delete;

    void queue(PromptAnswer answer);
    void queue(std::initializer_list<PromptAnswer> answers);

    // Reading what was shown counts as having looked at it (see unexpectedNotLookedAt).
    const QList<Shown>& shown() const;
    // The texts of the boxes shown, in order.
    QStringList shownTexts() const;
    // The boxes that found no fitting queued answer and were shown after the test last
    // read what was shown: boxes the test neither answered nor checked.
    QList<Shown> unexpectedNotLookedAt() const;
    qsizetype pendingAnswers() const { return m_queue.size(); }
    // True once a box appeared without a fitting queued answer.
    bool metUnexpectedBox() const { return m_unexpected; }
    void clear();
    // Told of each box that found no fitting queued answer, once it is recorded: a test
    // fixture can fail the test there, where the box appeared.
    void setUnexpectedBoxHandler(std::function<void(const Shown&)> handler)
    {
        m_onUnexpected = std::move(handler);
    }

    static PromptSeam* active();

private:
    friend class Prompt;
    PromptAnswer answer(PromptKind kind, const QString& caption, const QString& text);

    QList<PromptAnswer> m_queue;
    QList<Shown> m_shown;
    mutable qsizetype m_lookedAt = 0;
    bool m_unexpected = false;
    std::function<void(const Shown&)> m_onUnexpected;
    PromptSeam* m_outer = nullptr;
};

} // namespace mv
