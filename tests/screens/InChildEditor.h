#pragma once

#include "support/ScriptedModalRuns.h"

#include <QWidget>

#include <functional>
#include <vector>

// The editors of one kind opened below a host (a list or a dialog).
template <class Editor> class InChildEditor : public ScriptedModalRuns<Editor> {
public:
    InChildEditor(QWidget& host, std::vector<std::function<void(Editor&)>> steps)
        : ScriptedModalRuns<Editor>([&host] { return host.findChild<Editor*>(); }, std::move(steps))
    {
    }
};
