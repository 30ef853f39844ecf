#pragma once

#include "backlog/StoryBrowse.h"
#include "db/DBConnect.h"
#include "framework/sql/Session.h"
#include "framework/ui/TopWindow.h"
#include "impediments/ImpedimentBrowse.h"
#include "layouts/MainWindowLayout.h"
#include "sprints/SprintBrowse.h"

#include <QMenuBar>
#include <QStatusBar>

#include <string>
#include <utility>
#include <vector>

// The program's window: the product selector, the four work tabs and the menus. It
// owns the database session and the connection dialog used at start-up.
class MainWindow : public WithMainWindowLayout<mv::TopWindow> {
    Q_OBJECT
public:
    static constexpr int ExitCode = 9999;

    MainWindow();
    ~MainWindow() override;

    // Start-up: asks for the connection, opens the database, makes sure its schema is
    // current, loads the current login and fills the product selector.
    bool OpenDatabase();
    std::string GetConnectString();

    void ProductChanged();
    void TabChanged();
    void Exit();
    // The About box: the About template filled with the version and the homepage link.
    void About();

    // The window's placement, the connection fields, the lists' layouts and the
    // editors' blocks, in the settings file (both directions).
    void Serialize(mv::SerialStream& stream);

    mv::Session session;
    QMenuBar menu_bar;
    QStatusBar status_bar;
    DBConnect db_connect;
    SprintBrowse sprint_list;
    StoryBrowse product_backlog_list;
    StoryBrowse all_stories_list;
    ImpedimentBrowse impediment_list;
    std::string user_name;

private:
    void MainMenu(QMenuBar& bar);
    void FileMenu(QMenu& menu);
    // The administration dialogs (MainWindowBasicData.cpp).
    void AddBasicDataMenu(QMenuBar& bar);
    void BasicDataMenu(QMenu& menu);
    void ManageProducts();
    using ProductEntries = std::vector<std::pair<mv::Value, mv::Value>>;
    ProductEntries productEntries() const;
    void putBackProductEntries(const ProductEntries& entries);
    void ManageTags();
    void ManageMilestones();
    void ManageLogins();
    // The About box (MainWindowHelp.cpp).
    void AddHelpMenu(QMenuBar& bar);
    void HelpMenu(QMenu& menu);
    void LoadCurrentPage();
};
