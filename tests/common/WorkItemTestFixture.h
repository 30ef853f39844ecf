#pragma once

#include "common/WorkItemPanel.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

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
class WorkItemDatabaseTest : public DatabaseFixture {
protected:
    WorkItemDatabaseTest();
    void SetUp() override;

    // Impediments with these importances, ids 1, 2, ... in the given order, named a, b, ...
    static void insertImpediments(const std::vector<double>& importances);
    // "id:importance" of every impediment, by id.
    static std::string storedImportances();
    // Makes every statement of the kind ("update", "delete") on the impediment with the id fail.
    static void refuse(const std::string& operation, int id);
};
