#include "app/MainWindow.h"

#include "framework/core/Translation.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

using mv::tr_;

MainWindow::MainWindow()
{
    setTitle(QStringLiteral("Marvolane"));
    setSizeable(true);
    setMinimizeBox(true);
    setMaximizeBox(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry().adjusted(90, 90, -90, -90));

    attachMenuBar(&menu_bar);
    attachStatusBar(&status_bar);
    MainMenu(menu_bar);

    m_product_id.setChangeAction([this] { ProductChanged(); });

    product_backlog_list.InitProductBacklog();
    all_stories_list.InitAllStories();
    for (QWidget* panel : std::initializer_list<QWidget*> {
             &sprint_list, &product_backlog_list, &all_stories_list, &impediment_list })
        panel->setContentsMargins(4, 4, 4, 4);
}

MainWindow::~MainWindow()
{
    // The panels are members and go before the tab control that shows them; each going
    // page would change the current tab and run the leave check and a reload on
    // half-destroyed panels. The leave check belongs to Exit and the close button.
    m_tab.setChangeAction({});
    m_tab.removeAll();
    if (&mv::Session::defaultSession() == &session)
        mv::Session::setDefault(nullptr);
}

// The top level is built once; each sub-menu anew whenever it opens, with fresh
// actions, so its conditions are those of that moment.
void MainWindow::MainMenu(QMenuBar& bar)
{
    QMenu* file = bar.addMenu(tr_("File"));
    connect(file, &QMenu::aboutToShow, this, [this, file] {
        file->clear();
        FileMenu(*file);
    });
    FileMenu(*file);
    AddBasicDataMenu(bar);
    AddHelpMenu(bar);
}

void MainWindow::FileMenu(QMenu& menu)
{
    QAction* exit = menu.addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), tr_("Exit"));
    exit->setStatusTip(tr_("Finish editing and close this window"));
    connect(exit, &QAction::triggered, this, [this] { Exit(); });
}

void MainWindow::Exit()
{
    acceptBreak(ExitCode);
}

void MainWindow::ProductChanged()
{
    m_tab.removeAll();
    if (m_product_id.getData().isNull())
        return;
    m_tab.addPage(&sprint_list, tr_("Sprints"));
    m_tab.addPage(&product_backlog_list, tr_("Product Backlog"));
    m_tab.addPage(&all_stories_list, tr_("All Stories"));
    m_tab.addPage(&impediment_list, tr_("Impediments"));
    m_tab.setChangeAction([this] { TabChanged(); });
    TabChanged();
    m_tab.setAcceptCurrent(true);
}

void MainWindow::TabChanged()
{
    // Switching back to a panel whose leave check refused changes the tab once more;
    // that change is swallowed here.
    static bool switchingBack = false;
    if (switchingBack) {
        switchingBack = false;
        return;
    }
    if (m_tab.pageCount() > 0) {
        if (m_tab.currentPage() != &product_backlog_list && !product_backlog_list.Accept()) {
            switchingBack = true;
            m_tab.setCurrentIndex(m_tab.indexOf(&product_backlog_list));
            return;
        }
        if (m_tab.currentPage() != &impediment_list && !impediment_list.Accept()) {
            switchingBack = true;
            m_tab.setCurrentIndex(m_tab.indexOf(&impediment_list));
            return;
        }
    }
    LoadCurrentPage();
}

// The window is never hidden while it runs, so a page is loaded whenever its tab
// becomes current, during start-up too.
void MainWindow::LoadCurrentPage()
{
    const mv::Value product = m_product_id.getData();
    QWidget* page = m_tab.currentPage();
    if (page == &sprint_list)
        sprint_list.LoadData(product);
    else if (page == &product_backlog_list)
        product_backlog_list.ShowProductBacklog(product);
    else if (page == &all_stories_list)
        all_stories_list.ShowAllStories(product);
    else if (page == &impediment_list)
        impediment_list.Load(product);
}
