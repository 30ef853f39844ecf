#include "app/MainWindow.h"

#include "admin/LoginBrowse.h"
#include "admin/MilestoneBrowse.h"
#include "admin/ProductBrowse.h"
#include "admin/TagBrowse.h"
#include "common/LookupLoaders.h"
#include "framework/core/Translation.h"

#include <QMenu>

using mv::tr_;

namespace {

// The menu's dialogs edit a row on a double click; a dialog opened elsewhere (the
// tag picker) does not.
template <class Browse> void EditOnDoubleClick(Browse& dialog)
{
    dialog.m_array.setOnDoubleClick([&dialog] { dialog.Edit(); });
}

} // namespace

// Built anew whenever it opens, so "Tags" and "Milestones" follow the product selector.
void MainWindow::AddBasicDataMenu(QMenuBar& bar)
{
    QMenu* basicData = bar.addMenu(tr_("Basic Data"));
    connect(basicData, &QMenu::aboutToShow, this, [this, basicData] {
        basicData->clear();
        BasicDataMenu(*basicData);
    });
    BasicDataMenu(*basicData);
}

void MainWindow::BasicDataMenu(QMenu& menu)
{
    const auto addItem
        = [this, &menu](const QString& text, const QString& help, void (MainWindow::*action)()) {
              QAction* item = menu.addAction(text);
              item->setStatusTip(help);
              connect(item, &QAction::triggered, this, [this, action] { (this->*action)(); });
          };
    addItem(tr_("Products"), tr_("Manage products"), &MainWindow::ManageProducts);
    if (!m_product_id.getData().isNull()) {
        addItem(tr_("Tags"), tr_("Manage tags"), &MainWindow::ManageTags);
        addItem(tr_("Milestones"), tr_("Manage milestones"), &MainWindow::ManageMilestones);
    }
    addItem(tr_("Logins"), tr_("Manage logins"), &MainWindow::ManageLogins);
}

// The selector lists a new or renamed product at once, but keeps its choice and
// signals no change: the tabs go on showing the product they were loaded for.
// Only a chosen product that was deleted changes the product: its tabs go, or work
// added there would belong to no product any list shows. A list that could not be
// read says nothing of that, and the tabs stay.
void MainWindow::ManageProducts()
{
    {
        ProductBrowse dialog(this);
        EditOnDoubleClick(dialog);
        dialog.Run();
    }
    const mv::Value product = m_product_id.getData();
    const ProductEntries before = productEntries();
    const bool listed = LoadProductList(m_product_id);
    // An unread list would leave the selector empty under tabs still showing their
    // product, and work added there would be saved for no product at all.
    if (!listed)
        putBackProductEntries(before);
    m_product_id.setData(product);
    if (listed && !product.isNull() && m_product_id.getData().isNull())
        ProductChanged();
}

MainWindow::ProductEntries MainWindow::productEntries() const
{
    ProductEntries entries;
    for (int index = 0; index < m_product_id.entryCount(); ++index)
        entries.emplace_back(m_product_id.keyAt(index), m_product_id.labelAt(index));
    return entries;
}

void MainWindow::putBackProductEntries(const ProductEntries& entries)
{
    m_product_id.clearEntries();
    for (const auto& [key, label] : entries)
        m_product_id.add(key, label);
}

void MainWindow::ManageTags()
{
    TagBrowse dialog(this);
    EditOnDoubleClick(dialog);
    dialog.Run(m_product_id.getData());
}

void MainWindow::ManageMilestones()
{
    MilestoneBrowse dialog(this);
    EditOnDoubleClick(dialog);
    dialog.Run(m_product_id.getData());
}

void MainWindow::ManageLogins()
{
    LoginBrowse dialog(this);
    EditOnDoubleClick(dialog);
    dialog.Run();
}
