#include "framework/ui/EditDate.h"

#include "framework/core/Translation.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace mv {

namespace {

std::optional<QDate> readDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    // Qt reads the date at the start and ignores what follows it: "2024-03-01 to
    // 2024-03-14" would be taken as the first date without a word.
    constexpr qsizetype IsoDateLength = 10;
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (trimmed.size() != IsoDateLength || !date.isValid())
        return std::nullopt;
    return date;
}

// The style's arrow, made once per style: making it reads the style's image files,
// about half a millisecond for each date field of every dialog opened.
QIcon dropArrow(QStyle& style)
{
    static QPointer<QStyle> madeBy;
    static QIcon arrow;
    if (madeBy != &style) {
        arrow = style.standardIcon(QStyle::SP_ArrowDown);
        madeBy = &style;
    }
    return arrow;
}

} // namespace

EditDate::EditDate(QWidget* parent)
    : EditField(parent)
{
    setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_drop = addAction(dropArrow(*style()), QLineEdit::TrailingPosition);
    m_drop->setToolTip(tr_("Calendar"));
    connect(m_drop, &QAction::triggered, this, [this] { dropCalendar(); });
}

QCalendarWidget& EditDate::calendar()
{
    // Built when first needed: a calendar costs more than the rest of the field, and a
    // dialog with several dates would otherwise build them all on every opening.
    if (m_calendar)
        return *m_calendar;
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar = new QCalendarWidget(m_popup);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) { pick(date); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) { pick(date); });
    return *m_calendar;
}

EditDate::~EditDate() = default;

Value EditDate::getData() const
{
    const auto date = readDate(text());
    return Value(date ? Date::fromQDate(*date) : Date());
}

void EditDate::setData(const Value& value)
{
    setTextByProgram(QString::fromStdString(value.toDate().toIso()));
}

bool EditDate::acceptCheck()
{
    return refusalReason().isEmpty();
}

QString EditDate::refusalReason() const
{
    return readDate(text()) ? QString() : tr_("Invalid date!");
}

void EditDate::dropCalendar()
{
    // A read-only date is the program's to set; its calendar must not change it.
    if (isReadOnly())
        return;
    const auto date = readDate(text());
    calendar().setSelectedDate(date && date->isValid() ? *date : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

bool EditDate::isCalendarShown() const
{
    return m_popup && m_popup->isVisible();
}

void EditDate::pick(const QDate& date)
{
    m_popup->hide();
    const QString picked = date.toString(Qt::ISODate);
    if (picked != text())
        setText(picked);
    userChanged();
}

void EditDate::changeEvent(QEvent* event)
{
    // A read-only date offers no calendar button, and its whole text fits.
    if (event->type() == QEvent::ReadOnlyChange)
        m_drop->setVisible(!isReadOnly());
    EditField::changeEvent(event);
}

void EditDate::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        dropCalendar();
        return;
    }
    EditField::keyPressEvent(event);
}

} // namespace mv
