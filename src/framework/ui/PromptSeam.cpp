/*
 * Keeps a stack of seams that stand in for message boxes in tests. The innermost seam is held in a
 * function-local static, and each seam links to the one below it through m_outer. Constructing a
 * seam pushes it and destroying it pops it, so seams must die in reverse order of creation. When a
 * seam is active, Prompt calls answer(), which takes the next queued answer, checks it against the
 * box's buttons and records the box. shown() and unexpectedNotLookedAt() share a read mark.
 */
#include "framework/ui/PromptSeam.h"

namespace mv {

namespace {
PromptSeam*& innermost()
{
    static PromptSeam* seam = nullptr;
    return seam;
}

bool fits(PromptKind kind, PromptAnswer answer)
{
    switch (kind) {
    case PromptKind::Warning:
    case PromptKind::Information:
        return answer == PromptAnswer::Ok;
    case PromptKind::OkCancel:
        return answer == PromptAnswer::Ok || answer == PromptAnswer::Cancel;
    case PromptKind::YesNoCancel:
        return answer == PromptAnswer::Yes || answer == PromptAnswer::No || answer == PromptAnswer::Cancel;
    }
    return false;
}

// Gives the same answer that answerFor in Prompt gives for Esc or the close button: Ok where Ok is
// the only button, Cancel otherwise.
PromptAnswer safeDefault(PromptKind kind)
{
    return kind == PromptKind::Warning || kind == PromptKind::Information ? PromptAnswer::Ok
                                                                          : PromptAnswer::Cancel;
}
} // namespace

PromptSeam::PromptSeam()
    : m_outer(innermost())
{
    innermost() = this;
}

PromptSeam::~PromptSeam()
{
    innermost() = m_outer;
}

PromptSeam* PromptSeam::active()
{
    return innermost();
}

void PromptSeam::queue(PromptAnswer answer)
{
    m_queue.append(answer);
}

void PromptSeam::queue(std::initializer_list<PromptAnswer> answers)
{
    for (PromptAnswer answer : answers)
        queue(answer);
}

const QList<PromptSeam::Shown>& PromptSeam::shown() const
{
    // Updated through the mutable member even though this is const. For example, after three boxes
    // a read sets the mark to 3, and only boxes from the fourth on can be reported.
    m_lookedAt = m_shown.size();
    return m_shown;
}

QStringList PromptSeam::shownTexts() const
{
    QStringList texts;
    for (const Shown& box : shown())
        texts.append(box.text);
    return texts;
}

QList<PromptSeam::Shown> PromptSeam::unexpectedNotLookedAt() const
{
    QList<Shown> boxes;
    for (qsizetype i = m_lookedAt; i < m_shown.size(); ++i)
        if (!m_shown[i].expected)
            boxes.append(m_shown[i]);
    return boxes;
}

void PromptSeam::clear()
{
    // The read mark is reset with the list, since an index into the cleared list would point past
    // its end.
    m_queue.clear();
    m_shown.clear();
    m_lookedAt = 0;
    m_unexpected = false;
}

PromptAnswer PromptSeam::answer(PromptKind kind, const QString& caption, const QString& text)
{
    // A queued answer that does not fit is consumed anyway: the test's script of
    // answers is out of step, and later boxes should not silently take it.
    const bool queued = !m_queue.isEmpty();
    // Example: with Yes queued for an OkCancel box, Yes is taken off the queue, fits rejects it,
    // and the box gets Cancel and is marked unexpected.
    const PromptAnswer next = queued ? m_queue.takeFirst() : safeDefault(kind);
    const bool expected = queued && fits(kind, next);
    const PromptAnswer given = expected ? next : safeDefault(kind);
    if (!expected)
        m_unexpected = true;
    m_shown.append(Shown { kind, caption, text, given, expected });
    // The handler runs after the append, so the box is already in m_shown; it does not move the
    // read mark.
    if (!expected && m_onUnexpected)
        m_onUnexpected(m_shown.last());
    return given;
}

} // namespace mv
