#pragma once

#include "framework/ui/EditField.h"

class QAction;
class QCalendarWidget;
class QFrame;

namespace mv {

// A date field: ISO text (YYYY-MM-DD), empty for Null, with a calendar that drops
// down from its button or on Alt+Down. Like every one-line field, a value the
// program puts in marks it; a day picked in the calendar is the user's change.
class EditDate : public EditField {
    Q_OBJECT
public:
    // Our mark, not QLineEdit's (which the program's own setText clears).
    using ValueControl::isModified;

    explicit EditDate(QWidget* parent = nullptr);
    ~EditDate() override;

    // The date, or the Null date when the field is empty or its text is no valid date.
    Value getData() const override;
    void setData(const Value& value) override;
    // An empty field passes; a text that is not a valid ISO date refuses.
    bool acceptCheck() override;
    QString refusalReason() const override;

    // Opens the calendar below the field, on the field's date (today when it has none);
    // not while the field is read-only.
    void dropCalendar();
    bool isCalendarShown() const;
    // The drop-down's calendar; a click or Enter on a day puts that day into the field.
    QCalendarWidget& calendar();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QDate& date);

    QAction* m_drop = nullptr;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace mv
