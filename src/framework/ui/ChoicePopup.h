#pragma once

// moc runs with the compiler's default language level, at which <compare> (pulled in by
// Value.h) does not parse; moc needs nothing from it.
#ifndef Q_MOC_RUN
#include "framework/core/Value.h"
#endif

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QListWidget;

namespace mv {

// The drop-down list of a one-line field's suggested entries, opened by the
// field's arrow button or Alt+Down. A click or Enter on an entry closes the list
// and hands the entry's position to the field, which puts the entry in as the
// user's change; any other text may still be typed.
class ChoicePopup : public QObject {
    Q_OBJECT
public:
    ChoicePopup(QLineEdit& field, std::function<void(int index)> chosen);
    ~ChoicePopup() override;

    void addText(const QString& text);
    void clear();
    int count() const;
    QString textAt(int index) const;

    // Opens below the field with the entry showing the given text current (the
    // first entry when none does); an empty list does not open.
    void drop(const QString& current);
    bool isShown() const;
    void close();
    QListWidget& list() { return *m_list; }

    // True when the key is Alt+Down, which opens the list.
    bool handleKey(const QKeyEvent& event);

    // The text whose entry the button and Alt+Down make current; the field's text
    // unless set (a number field compares its value as the entries show it).
    void setCurrentText(std::function<QString()> current) { m_current = std::move(current); }

private:
    QString currentText() const;

    QLineEdit& m_field;
    QListWidget* m_list;
    std::function<void(int)> m_chosen;
    std::function<QString()> m_current;
};

} // namespace mv
