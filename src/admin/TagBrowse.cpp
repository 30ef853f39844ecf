/*
 * Lists one product's tags and doubles as the tag picker. Load fills the list and the shared tag
 * map from the product's tags in name order, and TableBrowse runs the buttons, the menu, the modal
 * run and the add, edit and delete steps, calling Load again after each save. In the picker,
 * Select adds the tick column before the first load, and GetSelected and SetSelected carry the
 * ticks across every reload. Once a load has failed, m_loadFailed makes Select refuse the OK.
 */
#include "admin/TagBrowse.h"

#include "admin/TagEdit.h"
#include "common/TagDisplay.h"
#include "common/TagIdList.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"

#include <QKeyEvent>

#include <unordered_set>
#include <vector>

using namespace mv;

TagBrowse::TagBrowse(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    browse.setUpDialog(tr_("Tags"), *this);
    browse.keepAcrossReload(
        [this] { return GetSelected(); }, [this](const QString& ids) { SetSelected(ids); });
    m_array.addIndex(TAG_ID);
    const int name = m_array.addColumn(TAG_ID, tr_("Name"), 20);
    // The Name column is bound to TAG_ID, so the tag display's painter draws each cell from the
    // tag's id.
    m_array.listModel().setColumnPainter(name, GetTagDisplay().CellPainter());
    m_array.addIndex(TAG_NAME);
}

TagBrowse::~TagBrowse() = default;

int TagBrowse::Run(const Value& productId)
{
    product_id = productId;
    // A failed load has already been reported, so the dialog is not shown and the result is the
    // cancel code.
    return Load() ? browse.runUnsorted() : TopWindow::IdCancel;
}

bool TagBrowse::Select(int productId, QString& tagIds)
{
    product_id = productId;
    // The tick column is added on each call, and IsPicker tests for it, which is why Select runs
    // only once per object.
    const int tick = m_array.addColumn(OPTION_COLUMN, tr_("Select"), 3);
    m_array.listModel().setColumnDisplay(tick, ListDisplayKind::Check);
    m_array.installEventFilter(this);
    if (!Load())
        return false;
    SetSelected(tagIds);
    // Even an OK is refused once any load in this run failed, because the ticks of the lost rows
    // cannot be restored.
    if (browse.runUnsorted() != TopWindow::IdOk || m_loadFailed)
        return false;
    tagIds = GetSelected();
    return true;
}

// The tick boxes are no controls of their own that Tab could reach: Space on the cursor
// row ticks or unticks it, so tags are picked without a mouse.
bool TagBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_array && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && m_array.hasCursor()) {
            const int row = m_array.cursorRow();
            // Flips the tick of the cursor row; consuming the key keeps Space from reaching the
            // list itself.
            m_array.set(row, OPTION_COLUMN, Value(!m_array.get(row, OPTION_COLUMN).toBool()));
            return true;
        }
    }
    return TopWindow::eventFilter(watched, event);
}

bool TagBrowse::IsPicker() const
{
    return m_array.listModel().columnOf(OPTION_COLUMN) >= 0;
}

void TagBrowse::SetSelected(const QString& tagIds)
{
    if (!IsPicker())
        return;
    // For the text "3,7", rows keyed 3 and 7 are ticked and all other rows unticked; an id such as
    // 9 that matches no row is simply dropped.
    const std::vector<int> listed = TagIdList(tagIds.toStdString());
    const std::unordered_set<int> ticked(listed.begin(), listed.end());
    ListModel& model = m_array.listModel();
    model.fillIndex(model.indexOf(OPTION_COLUMN),
        [&](int row) { return Value(ticked.contains(m_array.key(row).toInt())); });
}

QString TagBrowse::GetSelected() const
{
    QString ids;
    if (!IsPicker())
        return ids;
    for (int row = 0; row < m_array.rowCount(); ++row) {
        if (!m_array.get(row, OPTION_COLUMN).toBool())
            continue;
        if (!ids.isEmpty())
            ids += u',';
        // The ids follow the row order, which is by name: ticks on the rows keyed 7 and 3, in that
        // order, give "7,3".
        ids += QString::number(m_array.key(row).toInt64());
    }
    return ids;
}

// The shared map is refilled from the same rows, so it holds exactly this product's
// tags, in name order, as the story lists will show them.
bool TagBrowse::Load()
{
    // Rows gathered before a failure are still appended; the failure is then flagged and reported.
    m_array.clear();
    std::vector<ListModel::Row> rows;
    const bool loaded
        = LoadProductTagsByName(GetTagDisplay().Map(), product_id, [&rows](int id, const TagText& tag) {
              rows.push_back({ Value(id), Value(tag.name) });
          });
    m_array.appendRows(std::move(rows));
    if (!loaded) {
        // The flag is never reset, so a later load that works does not clear it.
        m_loadFailed = true;
        TableBrowse::reportLoadFailure();
    }
    return loaded;
}

void TagBrowse::MenuBar(QMenu& bar)
{
    browse.contextMenu(bar);
}

void TagBrowse::Insert()
{
    // Add returns the new id or Null, and TableBrowse reloads and moves the cursor only when an id
    // came back.
    browse.insert([this] { return TagEdit(this).Add(product_id); });
}

void TagBrowse::Edit()
{
    browse.edit([this](const Value& id) { return TagEdit(this).Edit(id); });
}

void TagBrowse::Delete()
{
    // No mayDelete check is passed, so every tag may be offered for deletion.
    browse.remove(TAG);
}
