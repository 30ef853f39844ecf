/*
 * Adds a popup list of suggested numbers under a decimal field. The list widget and m_choices are
 * filled in step. The arrow action or Alt+Down drops the list on the row matching the current
 * text, and a click or activation writes that choice into the field as the user's change.
 */
#include "framework/ui/EditDoubleChoices.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>

namespace mv {

namespace {

// Empty for the double Null, so a Null choice matches an empty field.
QString choiceText(const Value& value)
{
    const double number = value.toDouble();
    return isNullDouble(number) ? QString() : doubleText(number);
}

} // namespace

EditDoubleChoices::EditDoubleChoices(QWidget* parent)
    : EditDouble(parent)
    , m_list(new QListWidget(this))
{
    m_list->setWindowFlags(Qt::Popup);
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(tr_("Choices"));
    connect(drop, &QAction::triggered, this, [this] { dropChoices(); });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { choose(m_list->row(item)); });
}

EditDoubleChoices::~EditDoubleChoices() = default;

void EditDoubleChoices::addChoice(const Value& value)
{
    m_choices.push_back(value);
    m_list->addItem(choiceText(value));
}

void EditDoubleChoices::clearChoices()
{
    m_choices.clear();
    m_list->clear();
}

void EditDoubleChoices::dropChoices()
{
    if (m_choices.empty())
        return;
    const QString current = choiceText(getData());
    int row = 0;
    // Compares shown texts, not doubles; without a match row 0 is selected, and with repeated
    // texts the last row wins.
    for (int i = 0; i < choiceCount(); ++i)
        if (choiceText(choiceAt(i)) == current)
            row = i;
    m_list->setCurrentRow(row);
    const int rowHeight = m_list->sizeHintForRow(0);
    // At most 12 rows high; 3 choices of 20-pixel rows with a 1-pixel frame give 62 pixels.
    m_list->resize(width(), rowHeight * qMin(choiceCount(), 12) + 2 * m_list->frameWidth());
    m_list->move(mapToGlobal(QPoint(0, height())));
    m_list->show();
    m_list->setFocus();
}

bool EditDoubleChoices::isDropShown() const
{
    return m_list->isVisible();
}

void EditDoubleChoices::choose(int index)
{
    m_list->hide();
    // A row outside the choices only closes the list.
    if (index < 0 || index >= choiceCount())
        return;
    setText(choiceText(choiceAt(index)));
    userChanged();
}

void EditDoubleChoices::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        dropChoices();
        return;
    }
    EditDouble::keyPressEvent(event);
}

} // namespace mv
