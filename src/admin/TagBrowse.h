#pragma once

#include "admin/TableBrowse.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlId.h"
#include "framework/ui/TopWindow.h"
#include "layouts/TableBrowseDlgLayout.h"

#include <QString>

class QMenu;

// The tick-box column of the tag picker.
inline constexpr mv::SqlId OPTION_COLUMN { "OPTION_COLUMN" };

// The tags of one product, drawn as their chips in the order of their names, where
// tags are added, edited and deleted. Its load refills the shared tag map the story
// lists draw their chips from.
//
// It is also the tag picker: Select adds a tick-box column, ticks the caller's tags
// and, on OK, gives back the ticked ones. The ticks survive adding and editing tags
// inside the picker.
class TagBrowse : public WithTableBrowseDlgLayout<mv::TopWindow> {
    Q_OBJECT
public:
    // The parent only makes the dialog stay above it; it is a window of its own.
    explicit TagBrowse(QWidget* parent = nullptr);
    ~TagBrowse() override;

    // Shows the product's tags with no current row; the run's result code. A list
    // that cannot be loaded is reported and the dialog does not open (cancel code).
    int Run(const mv::Value& productId);
    // The picker, run once per object. tagIds: the caller's tag-id text ("3,7"),
    // replaced on OK by the ticked ids in the list's order (by name); ids that are
    // no tags of the product are dropped. False, and tagIds untouched, on Cancel,
    // and when the tags cannot be loaded (reported), so an OK over a list that
    // failed to load, at the start or after an add, edit or delete, can never
    // empty the caller's tags.
    bool Select(int productId, QString& tagIds);
    // Ticks exactly the rows whose id is in the text; nothing outside the picker.
    void SetSelected(const QString& tagIds);
    // The ticked ids joined by ","; empty outside the picker.
    QString GetSelected() const;

    bool Load();
    void MenuBar(QMenu& bar);
    void Insert();
    void Edit();
    void Delete();

    // The product whose tags are shown; Null until Run or Select sets it.
    mv::Value product_id;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsPicker() const;

    // A load failed during this run: the ticks of the rows it lost are gone, also
    // after a later load that works, so the picker's OK can no longer be taken.
    bool m_loadFailed = false;

    TableBrowse browse { *this, m_array };
};
