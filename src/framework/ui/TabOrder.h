#pragma once

class QWidget;

namespace mv {

// Puts the widgets inside `container` that take the focus by Tab into the tab order
// right after `previous`, in their own order. A panel built apart and placed into a
// window afterwards joins the tab order at the window's end, behind the dialog's
// buttons; this puts it back where it is shown.
void placeInTabOrderAfter(QWidget& previous, QWidget& container);

} // namespace mv
