#pragma once

#include "framework/ui/ValueControl.h"

#include <QComboBox>

#include <functional>
#include <vector>

namespace mv {

// A drop-down list of entries, each a key and a label; the control's value is the key
// of the selected entry, Null while nothing is selected. The label is shown through
// the display converter when one is set, else as its text.
class DropList : public QComboBox, public ValueControl {
    Q_OBJECT
public:
    using Converter = std::function<QString(const Value&)>;

    explicit DropList(QWidget* parent = nullptr);

    void add(const Value& key, const Value& label);
    void add(const Value& key) { add(key, key); }
    // Removes every entry; the value becomes Null (a change, so it marks the control when it had one).
    void clearEntries();
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    const Value& keyAt(int index) const;
    const Value& labelAt(int index) const;
    int findKey(const Value& key) const;

    // Selected entry, -1 for none. Setting it by program marks only when it changes.
    int index() const { return currentIndex(); }
    void setIndex(int index);

    // Shows the labels converted; applies to the entries already there as well.
    void setConverter(Converter converter);

    Value getData() const override;
    // Selects the entry with this key; an unknown key or Null selects nothing.
    void setData(const Value& key) override;

private:
    struct Entry {
        Value key;
        Value label;
    };
    QString display(const Value& label) const;
    void selectByProgram(int index);

    std::vector<Entry> m_entries;
    Converter m_converter;
    int m_lastIndex = -1;
};

} // namespace mv
