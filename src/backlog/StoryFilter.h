#pragma once

#include "common/TagDisplay.h"
#include "framework/core/Value.h"
#include "framework/sql/SqlBool.h"
#include "framework/ui/EditString.h"
#include "framework/ui/ValueButton.h"
#include "layouts/StoryFilterLayout.h"

#include <QWidget>

#include <functional>
#include <string>

// The filter above the product backlog and all stories: a mode and its value (the
// chosen tags, or a text the story name begins with or contains), turned into a
// condition for the story list's select. The panel loads nothing itself; whenever
// the stories are to be read again it calls WhenShow.
class StoryFilter : public WithStoryFilterLayout<QWidget> {
    Q_OBJECT
public:
    // The keys of the modes in m_filter_by.
    enum FilterBy { AllStories = 0, ByTags = 1, ByName = 2, ByContainedText = 3 };

    explicit StoryFilter(QWidget* parent = nullptr);
    ~StoryFilter() override;

    // The condition of the mode and its value; true while there is no value.
    mv::SqlBool GetWhere() const;
    // Whether the mode has a value: chosen tags, or a text for the name modes.
    bool HasValue() const;
    int GetFilterBy() const;
    // The product whose tags are offered; nothing is reloaded, mode and values stay.
    void SetProductId(const mv::Value& id);

    // A mode chosen by the user: the value control it needs, and a reload where the
    // mode filters at once.
    void OnFilterBy();
    // The action of the tag chips button: where the tag picker runs on product_id and
    // the chosen tags, and a confirmed pick goes to OnTagsPicked.
    void PickFilterTags();
    // A confirmed pick: the chips drawn afresh (tags may have been added or renamed
    // in the picker), the new list taken and the stories read again.
    void OnTagsPicked(const std::string& tagIds);

    std::function<void()> WhenShow;
    mv::EditString name_edit;
    mv::Value product_id;
    mv::ValueButton tag_pusher;
    TagDisplay tag_display;

protected:
    // The release of a plain Enter that no child took reloads. The text field takes
    // every key itself, so its Enter release is caught on its way in.
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CallWhenShow() const;
    // Whether the key event is the release of Enter without a modifier; it then reloads.
    bool ShowOnEnterRelease(const QKeyEvent& key) const;
    void HostValueControl(QWidget* control);
    std::string TagIds() const;
    std::string NamePattern(const char* before, const char* after) const;

    QWidget* hosted = nullptr;
};
