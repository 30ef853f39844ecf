#pragma once

#include "framework/ui/ChoicePopup.h"
#include "framework/ui/ValueControl.h"

#include <QKeyEvent>

#include <vector>

class QListWidget;

namespace mv {

// The text a suggested value shows and puts into its field: a number as number
// fields show it, Null as the empty text.
QString dropChoiceText(const Value& value);

// A one-line field (text or number, Null when empty) with a drop-down of
// suggested values, opened by its button or Alt+Down: choosing one puts it into
// the field as the user's change; any other value the field takes may still be
// typed.
template <class Field> class WithDropChoice : public Field {
public:
    // Our mark, not QLineEdit's (which the program's own setText clears).
    using ValueControl::isModified;

    explicit WithDropChoice(QWidget* parent = nullptr)
        : Field(parent)
        , m_popup(new ChoicePopup(*this, [this](int index) { choose(index); }))
    {
        m_popup->setCurrentText([this] { return dropChoiceText(this->getData()); });
    }

    // A Null choice shows as an empty entry and empties the field.
    void addChoice(const Value& value)
    {
        m_choices.push_back(value);
        m_popup->addText(dropChoiceText(value));
    }
    void clearChoices()
    {
        m_choices.clear();
        m_popup->clear();
    }
    int choiceCount() const { return static_cast<int>(m_choices.size()); }
    const Value& choiceAt(int index) const { return m_choices.at(static_cast<std::size_t>(index)); }

    void dropChoices() { m_popup->drop(dropChoiceText(this->getData())); }
    bool isDropShown() const { return m_popup->isShown(); }
    // The drop-down's list; a click or Enter on an entry chooses it.
    QListWidget& choiceList() { return m_popup->list(); }
    // Chooses the entry as the user does.
    void choose(int index)
    {
        m_popup->close();
        if (index < 0 || index >= choiceCount())
            return;
        this->setText(dropChoiceText(choiceAt(index)));
        this->userChanged();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_popup->handleKey(*event))
            Field::keyPressEvent(event);
    }

private:
    std::vector<Value> m_choices;
    ChoicePopup* m_popup;
};

} // namespace mv
