#pragma once

#include "framework/core/Value.h"

#include <QWidget>

// The "Sprints" tab: the product's sprints. Its list arrives with the sprint screens;
// until then the panel only keeps the product it was loaded for.
class SprintBrowse : public QWidget {
    Q_OBJECT
public:
    explicit SprintBrowse(QWidget* parent = nullptr);

    bool LoadData(const mv::Value& productId);
    const mv::Value& LoadedProduct() const { return product_id; }

private:
    mv::Value product_id;
};
