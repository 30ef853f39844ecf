#include "sprints/SprintBrowseDlg.h"

#include "framework/core/Translation.h"

#include <QVBoxLayout>

SprintBrowseDlg::SprintBrowseDlg(QWidget* parent)
{
    if (parent)
        setParent(parent, windowFlags());
    setTitle(mv::tr_("Select Sprint"));
    setOkCancel(&ok, &cancel);
    auto* fill = new QVBoxLayout(&m_browse_parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(&browse);
    setSizeable(true);

    // Picking: a double click ends the run with OK without the acceptance check,
    // and Enter is left to the default button.
    browse.enter_edits = false;
    browse.m_array.setOnDoubleClick([this] { breakLoop(IdOk); });
}

SprintBrowseDlg::~SprintBrowseDlg() = default;

mv::Value SprintBrowseDlg::Run(const mv::Value& productId)
{
    browse.LoadData(productId);
    const int result = run();
    closeWindow();
    if (result != IdOk || !browse.m_array.hasCursor())
        return mv::Value();
    return browse.m_array.key(browse.m_array.cursorRow());
}
