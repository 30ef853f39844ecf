#include "framework/ui/DropList.h"

namespace mv {

DropList::DropList(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    // activated comes from the user only (mouse, keys, wheel); the program's changes go
    // through selectByProgram and neither run the change action nor pass through here.
    // Picking the entry already shown is no change to save, but still the user's choice:
    // editors act on it (choosing Done again stamps the date again).
    connect(this, &QComboBox::activated, this, [this](int chosen) {
        if (chosen == m_lastIndex) {
            runChangeAction();
            return;
        }
        m_lastIndex = chosen;
        userChanged();
    });
}

QString DropList::display(const Value& label) const
{
    return m_converter ? m_converter(label) : label.toQString();
}

void DropList::add(const Value& key, const Value& label)
{
    m_entries.push_back({ key, label });
    const QSignalBlocker quiet(this);
    addItem(display(label));
    // QComboBox selects the first entry it gets; a drop list starts without a value.
    setCurrentIndex(m_lastIndex);
}

void DropList::clearEntries()
{
    const bool hadValue = m_lastIndex >= 0;
    m_entries.clear();
    {
        const QSignalBlocker quiet(this);
        clear();
    }
    m_lastIndex = -1;
    if (hadValue)
        setModify();
}

const Value& DropList::keyAt(int index) const
{
    return m_entries.at(static_cast<std::size_t>(index)).key;
}

const Value& DropList::labelAt(int index) const
{
    return m_entries.at(static_cast<std::size_t>(index)).label;
}

int DropList::findKey(const Value& key) const
{
    if (key.isNull())
        return -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void DropList::selectByProgram(int index)
{
    if (index < -1 || index >= entryCount())
        index = -1;
    if (index == m_lastIndex)
        return;
    m_lastIndex = index;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    setModify();
}

void DropList::setIndex(int index)
{
    selectByProgram(index);
}

void DropList::setConverter(Converter converter)
{
    m_converter = std::move(converter);
    for (int i = 0; i < entryCount(); ++i)
        setItemText(i, display(labelAt(i)));
}

Value DropList::getData() const
{
    return m_lastIndex >= 0 ? keyAt(m_lastIndex) : Value();
}

void DropList::setData(const Value& key)
{
    selectByProgram(findKey(key));
}

} // namespace mv
