#pragma once

#include "framework/ui/EditDouble.h"

#include <vector>

class QListWidget;

namespace mv {

// A decimal number field (Null when empty) with a drop-down of suggested values,
// opened by its button or Alt+Down: choosing one puts it into the field as the
// user's change; any other number within the range may still be typed.
class EditDoubleChoices : public EditDouble {
    Q_OBJECT
public:
    // Our mark, not QLineEdit's (which the program's own setText clears).
    using ValueControl::isModified;

    explicit EditDoubleChoices(QWidget* parent = nullptr);
    ~EditDoubleChoices() override;

    // A Null choice shows as an empty entry and empties the field.
    void addChoice(const Value& value);
    void clearChoices();
    int choiceCount() const { return static_cast<int>(m_choices.size()); }
    const Value& choiceAt(int index) const { return m_choices.at(static_cast<std::size_t>(index)); }

    void dropChoices();
    bool isDropShown() const;
    // The drop-down's list; a click or Enter on an entry chooses it.
    QListWidget& choiceList() { return *m_list; }
    // Chooses the entry as the user does.
    void choose(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<Value> m_choices;
    QListWidget* m_list;
};

} // namespace mv
