#pragma once

#include "framework/core/Value.h"
#include "framework/serial/ListHeaderState.h"
#include "framework/ui/Acceptor.h"

#include <QWidget>

namespace mv {
class SerialStream;
}

// A list of stories: the product backlog or all stories of a product, chosen once by
// the Init calls. The list itself arrives with the story screens; until then the
// panel keeps its view and the product it was loaded for, and has nothing unsaved.
class StoryBrowse : public QWidget, public mv::Acceptor {
    Q_OBJECT
public:
    enum class View { None, ProductBacklog, AllStories };

    explicit StoryBrowse(QWidget* parent = nullptr);

    void InitProductBacklog();
    void InitAllStories();
    bool ShowProductBacklog(const mv::Value& productId);
    bool ShowAllStories(const mv::Value& productId);

    // The leave check: false when the user chose to stay.
    bool Accept();
    bool acceptCheck() override { return Accept(); }

    View CurrentView() const { return view; }
    const mv::Value& LoadedProduct() const { return product_id; }

    // The list's layout and sort in the settings (both directions).
    void Serialize(mv::SerialStream& stream);

private:
    mv::ListHeaderState list_settings;
    View view = View::None;
    mv::Value product_id;
};
