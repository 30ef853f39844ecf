#pragma once

#include "framework/sql/SqlId.h"

#include <QSize>
#include <QString>

#include <functional>

// What sets one work list apart from the others within their shared shape. The
// texts are given translated.
struct WorkItemFeatures {
    mv::SqlId table;
    mv::SqlId key;
    // The importance column; none for a list that is not ordered by drag and drop.
    mv::SqlId importance;
    // The sort every load sets; none for a list whose load keeps the user's sort.
    mv::SqlId defaultSort;
    bool defaultSortDescending = true;
    bool enterEdits = true;
    // Whether a hosting dialog may gate the list's changes (before_change / after_change).
    bool changeGate = false;

    QString dragRefusalText;
    // A drop writes the new order at once; otherwise it waits for "Save Importances".
    bool saveAfterDrop = false;
    QString saveImportancesErrorText;
    // Cancel in the progress window of a save rolls it back; otherwise it is not looked at.
    bool cancelSavingRollsBack = false;
    // The question of the leave check; empty: the list has no leave check.
    QString leaveCheckText;
    QString copyItemText;

    QString deleteErrorText;
    std::function<QString(int leftover)> deleteLeftoverText;
    // After a delete, put the cursor below the deleted rows once none is selected.
    bool deleteRestoresCursor = false;

    // Where "Save Importances" continues the bottom button row; negative: no such button.
    int saveImportancesX = -1;
    int saveImportancesWidth = 104;
    // The size the panel's layout was drawn for.
    QSize designSize { 520, 272 };
};
