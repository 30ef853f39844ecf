/*
 * Keeps an ordered table of named byte blocks and moves it to and from a SerialStream. Owners
 * reach their block by name, either raw through block and setBlock or framed through loadBlock and
 * storeBlock, which hand the bytes to FramedBlock. serialize writes every entry after running the
 * before-store hook. On loading it collects the entries into a separate list and applies them only
 * after the closing magic word has been checked.
 */
#include "framework/serial/SettingsBlocks.h"

#include "framework/serial/FramedBlock.h"

#include <algorithm>

namespace mv {

SettingsBlocks::SettingsBlocks()
{
    // The colour selector's names come first in every file, whatever order the
    // program's own registrations run in.
    registerName(QStringLiteral("PalCtrl"));
    registerName(QStringLiteral("DlgSelectColor"));
}

SettingsBlocks& SettingsBlocks::global()
{
    // Built on first use, so registrations from static initialisers find it ready.
    static SettingsBlocks table;
    return table;
}

void SettingsBlocks::registerName(const QString& name)
{
    // Entries keep their registration order, which is the order store writes them in.
    if (!isRegistered(name))
        m_entries.push_back({ name, {} });
}

bool SettingsBlocks::isRegistered(const QString& name) const
{
    return find(name) != nullptr;
}

QStringList SettingsBlocks::names() const
{
    QStringList result;
    for (const Entry& entry : m_entries)
        result.append(entry.name);
    return result;
}

QByteArray SettingsBlocks::block(const QString& name) const
{
    const Entry* entry = find(name);
    return entry ? entry->block : QByteArray();
}

void SettingsBlocks::setBlock(const QString& name, const QByteArray& bytes)
{
    if (Entry* entry = find(name))
        entry->block = bytes;
}

bool SettingsBlocks::loadBlock(const QString& name, const SerializeFunction& serialize) const
{
    return FramedBlock::loadWithBackup(block(name), serialize);
}

void SettingsBlocks::storeBlock(const QString& name, const SerializeFunction& serialize)
{
    if (Entry* entry = find(name))
        entry->block = FramedBlock::store(serialize);
}

void SettingsBlocks::setBeforeStore(std::function<void()> refresh)
{
    m_beforeStore = std::move(refresh);
}

void SettingsBlocks::serialize(SerialStream& stream)
{
    // Written as count 1; the version read back is not inspected.
    stream.version(0);
    if (stream.isStoring()) {
        store(stream);
        stream.magic();
        return;
    }
    // The entries go into a separate list, so a fault anywhere, the magic word included, leaves
    // every block unchanged.
    const std::vector<Entry> read = readEntries(stream);
    stream.magic();
    if (stream.isError())
        return;
    for (const Entry& entry : read)
        setBlock(entry.name, entry.block);
}

void SettingsBlocks::store(SerialStream& stream)
{
    if (m_beforeStore)
        m_beforeStore();
    // Written as size + 1, and readEntries treats anything below 1 as a fault. Example: the two
    // default entries give count 3.
    std::int32_t countPlusOne = static_cast<std::int32_t>(m_entries.size()) + 1;
    stream.count(countPlusOne);
    for (Entry& entry : m_entries) {
        stream.text(entry.name);
        stream.text(entry.block);
    }
}

std::vector<SettingsBlocks::Entry> SettingsBlocks::readEntries(SerialStream& stream) const
{
    std::int32_t countPlusOne = 0;
    stream.count(countPlusOne);
    if (!stream.isError() && countPlusOne < 1)
        stream.setError();
    std::vector<Entry> read;
    for (std::int32_t i = 1; i < countPlusOne && !stream.isError(); ++i) {
        Entry entry;
        stream.text(entry.name);
        stream.text(entry.block);
        // An entry with an unknown name is still read in full, which keeps the stream aligned for
        // the next entry, and is then dropped.
        if (!stream.isError() && isRegistered(entry.name))
            read.push_back(std::move(entry));
    }
    return read;
}

SettingsBlocks::Entry* SettingsBlocks::find(const QString& name)
{
    auto found
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
    return found == m_entries.end() ? nullptr : &*found;
}

const SettingsBlocks::Entry* SettingsBlocks::find(const QString& name) const
{
    // Shares the search with the non-const overload and returns the result as const.
    return const_cast<SettingsBlocks*>(this)->find(name);
}

void RegisterEditorConfig(const QString& name)
{
    SettingsBlocks::global().registerName(name);
}

} // namespace mv
