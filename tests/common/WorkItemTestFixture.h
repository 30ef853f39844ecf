#pragma once

#include "common/WorkItemPanel.h"
#include "framework/sql/Session.h"
#include "framework/ui/DatabaseErrorWindow.h"
#include "framework/ui/ProgressWindow.h"
#include "framework/ui/PromptSeam.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The impediment list's features, as the panel's tests use them.
WorkItemFeatures impedimentTestFeatures();

// A work list over IMPEDIMENT with the columns "Name", "Importance" and a hidden
// "Notes"; its editor is whatever the test makes of onEdit and onAdd, and every
// call is recorded.
class TestImpedimentPanel : public WorkItemPanel {
    Q_OBJECT
public:
    explicit TestImpedimentPanel(WorkItemFeatures features = impedimentTestFeatures());

    std::function<bool(const mv::Value& key)> onEdit = [](const mv::Value&) { return false; };
    std::function<mv::Value(double importance)> onAdd = [](double) { return mv::Value(); };
    std::vector<int> editedKeys;
    std::vector<double> addedImportances;

    using WorkItemPanel::placeRowButton;
    using WorkItemPanel::setListTopMargin;

protected:
    bool editRecord(const mv::Value& key) override;
    mv::Value addRecord(double importance) override;
};

// A database of the suite's own with the program's schema, made through the
// script runner; each test starts with no impediments, a fresh default session
// and the seams of message boxes, progress and database-error windows in place.
class WorkItemDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Through a connection of the test's own, as another user would.
    void exec(const std::string& sql) { m_database->exec(sql); }
    std::string scalar(const std::string& sql) { return m_database->scalar(sql); }
    // Impediments with these importances, ids 1, 2, ... in the given order, named a, b, ...
    void insertImpediments(const std::vector<double>& importances);
    // "id:importance" of every impediment, by id.
    std::string storedImportances();
    // Makes every statement of the kind ("update", "delete") on the impediment with the id fail.
    void refuse(const std::string& operation, int id);

    mv::Session& session() { return m_session; }

    mv::PromptSeam prompts;
    mv::ProgressWindow::TestSeam progressSeam;
    mv::DatabaseErrorWindow::TestSeam errorReports;

private:
    static inline std::unique_ptr<TestDatabase> m_database;
    mv::Session m_session;
};
