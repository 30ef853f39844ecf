#pragma once

namespace mv {
class DropList;
}

// Fills the product selector with every product, in the order the server returns them.
// A failing select leaves it empty.
void LoadProductList(mv::DropList& list);
