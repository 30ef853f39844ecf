/*
 * A list widget turned into a popup window serves as the field's drop-down. drop marks the entry
 * matching the current text, sizes the list to the field and opens it below the field. A click or
 * activation reads the entry's row, hides the list and hands the row to the chosen callback.
 */
#include "framework/ui/ChoicePopup.h"

#include "framework/core/Translation.h"
#include "framework/ui/NumberText.h"
#include "framework/ui/WithDropChoice.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

namespace mv {

namespace {

constexpr int MostRowsShown = 12;

} // namespace

QString dropChoiceText(const Value& value)
{
    // A null value shows as an empty entry; doubles are written through doubleText, other kinds as
    // their text.
    if (value.isNull())
        return {};
    return value.kind() == ValueKind::Double ? doubleText(value.toDouble()) : value.toQString();
}

ChoicePopup::ChoicePopup(QLineEdit& field, std::function<void(int index)> chosen)
    : QObject(&field)
    , m_field(field)
    , m_list(new QListWidget(&field))
    , m_chosen(std::move(chosen))
{
    // A Qt::Popup is a top-level window that closes when the user clicks outside it.
    m_list->setWindowFlags(Qt::Popup);
    QAction* drop
        = field.addAction(field.style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(tr_("Choices"));
    connect(drop, &QAction::triggered, this, [this] { this->drop(currentText()); });
    const auto choose = [this](QListWidgetItem* item) {
        // The row is read first; the list is then hidden before the callback runs, so the field
        // acts with the popup closed.
        const int index = m_list->row(item);
        close();
        m_chosen(index);
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    connect(m_list, &QListWidget::itemActivated, this, choose);
}

ChoicePopup::~ChoicePopup() = default;

void ChoicePopup::addText(const QString& text)
{
    m_list->addItem(text);
}

void ChoicePopup::clear()
{
    m_list->clear();
}

int ChoicePopup::count() const
{
    return m_list->count();
}

QString ChoicePopup::textAt(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->text() : QString();
}

void ChoicePopup::drop(const QString& current)
{
    if (count() == 0)
        return;
    int row = 0;
    // When texts repeat, the last matching row wins; no match leaves the first row current.
    for (int i = 0; i < count(); ++i)
        if (textAt(i) == current)
            row = i;
    m_list->setCurrentRow(row);
    // The height is row 0's height times at most 12 rows, plus the frame at both edges. For
    // example, 20-pixel rows and 30 entries give 240 pixels plus the frames; the rest scroll.
    const int rowHeight = m_list->sizeHintForRow(0);
    m_list->resize(m_field.width(), rowHeight * qMin(count(), MostRowsShown) + 2 * m_list->frameWidth());
    // Being a top-level window, the list is placed in global coordinates at the field's
    // bottom-left corner.
    m_list->move(m_field.mapToGlobal(QPoint(0, m_field.height())));
    m_list->show();
    // The focus moves to the list so arrows and Enter act on its entries.
    m_list->setFocus();
}

bool ChoicePopup::isShown() const
{
    return m_list->isVisible();
}

void ChoicePopup::close()
{
    m_list->hide();
}

bool ChoicePopup::handleKey(const QKeyEvent& event)
{
    // Only Alt by itself counts; Alt+Shift+Down is left to the field.
    if (event.key() != Qt::Key_Down || event.modifiers() != Qt::AltModifier)
        return false;
    drop(currentText());
    return true;
}

QString ChoicePopup::currentText() const
{
    return m_current ? m_current() : m_field.text();
}

} // namespace mv
