/*
 * Turns the mode combo and its value control into a condition for the story select, and asks for a
 * reload through WhenShow whenever the stories should be read again. A mode change goes through
 * OnFilterBy, which swaps the one value control hosted in m_parent: tag_pusher for tags, name_edit
 * for the name modes. A tag pick goes from PickFilterTags to OnTagsPicked, which stores the tag id
 * text as tag_pusher's data and reloads. GetWhere reads the mode and value as they stand when it
 * is called.
 */
#include "backlog/StoryFilter.h"

#include "admin/TagBrowse.h"
#include "common/TagIdList.h"
#include "db/SchemaIds.h"
#include "framework/core/Translation.h"
#include "framework/ui/TabOrder.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <set>

using namespace mv;

StoryFilter::StoryFilter(QWidget* parent)
{
    if (parent)
        setParent(parent);
    m_filter.setToolTip(tr_("Show or refresh stories"));
    m_filter.setAction([this] { CallWhenShow(); });
    m_filter_by.add(AllStories, tr_("All stories"));
    m_filter_by.add(ByTags, tr_("Filter by tags"));
    m_filter_by.add(ByName, tr_("Filter by name"));
    m_filter_by.add(ByContainedText, tr_("Filter by contained text in name"));
    // The panel starts in AllStories with no value control hosted, so GetWhere yields the true
    // condition until another mode is chosen.
    m_filter_by.setData(AllStories);
    // Only a choice of the user's switches the mode's control and reloads.
    connect(&m_filter_by, &QComboBox::activated, this, [this] { OnFilterBy(); });

    // This layout is the slot HostValueControl fills and empties; it holds at most one value
    // control at a time.
    auto* fill = new QVBoxLayout(&m_parent);
    fill->setContentsMargins(0, 0, 0, 0);
    // The chips come from tag_display, drawn in the button text colour on a transparent
    // background, so tag_display must already hold the product's tags; OnFilterBy and OnTagsPicked
    // load them before the button is used.
    tag_pusher.setPainter([this](QPainter& painter, const QRect& face, const Value& value) {
        tag_display.Paint(painter, face, value, palette().color(QPalette::ButtonText), Qt::transparent);
    });
    tag_pusher.setAction([this] { PickFilterTags(); });
    // Both value controls start hidden and unhosted; the event filter lets name_edit's Enter
    // release reach ShowOnEnterRelease.
    name_edit.hide();
    name_edit.installEventFilter(this);
    tag_pusher.hide();
}

StoryFilter::~StoryFilter() = default;

void StoryFilter::CallWhenShow() const
{
    // With no WhenShow set, reload requests are dropped.
    if (WhenShow)
        WhenShow();
}

int StoryFilter::GetFilterBy() const
{
    // A Null combo value counts as AllStories.
    const Value mode = m_filter_by.getData();
    return mode.isNull() ? AllStories : mode.toInt();
}

void StoryFilter::SetProductId(const Value& id)
{
    product_id = id;
}

std::string StoryFilter::TagIds() const
{
    const Value tags = tag_pusher.getData();
    // Null data means no tags chosen and gives the empty text, which HasValue treats as no value.
    return tags.isNull() ? std::string() : tags.toString();
}

bool StoryFilter::HasValue() const
{
    switch (GetFilterBy()) {
    case ByTags:
        return !TagIds().empty();
    case ByName:
    case ByContainedText:
        return !name_edit.text().isEmpty();
    default:
        return false;
    }
}

// The text goes into the pattern as typed: "%", "_" and "\" keep their meaning in
// the match, and the whole pattern reaches the server as an escaped literal.
std::string StoryFilter::NamePattern(const char* before, const char* after) const
{
    return before + name_edit.text().toStdString() + after;
}

SqlBool StoryFilter::GetWhere() const
{
    // Without a value every mode matches all stories, e.g. ByTags with no tag chosen or ByName
    // with an empty field.
    if (!HasValue())
        return SqlBool::trueCondition();
    switch (GetFilterBy()) {
    case ByTags: {
        // Duplicate ids are collapsed first, so "3,5,3" gives the set {3,5}; a story carrying both
        // chosen tags meets the join through two STORYTAG rows.
        const std::vector<int> listed = TagIdList(TagIds());
        SqlSet ids;
        for (int id : std::set<int>(listed.begin(), listed.end()))
            ids.add(id);
        return in(STORYTAG_TAG_ID, ids) && sqlEqual(STORY_ID, STORYTAG_STORY_ID);
    }
    case ByName:
        // A typed "bug" becomes "bug%" here (the name begins with it) and "%bug%" for
        // ByContainedText, both matched without regard to case.
        return ilike(STORY_NAME, NamePattern("", "%"));
    case ByContainedText:
        return ilike(STORY_NAME, NamePattern("%", "%"));
    default:
        return SqlBool::falseCondition();
    }
}

void StoryFilter::HostValueControl(QWidget* control)
{
    // The previous control leaves the layout and is hidden; it is not destroyed, since it is a
    // member of the panel and can be hosted again.
    if (hosted) {
        m_parent.layout()->removeWidget(hosted);
        hosted->setParent(nullptr);
        hosted->hide();
    }
    hosted = control;
    // Null only empties the slot, as OnFilterBy does before each mode.
    if (!control)
        return;
    m_parent.layout()->addWidget(control);
    control->show();
    // A control hosted later joins the tab order at the panel's end; Tab goes from the
    // mode to its value and on to "Show", as they stand.
    placeInTabOrderAfter(m_filter_by, m_parent);
}

void StoryFilter::OnFilterBy()
{
    // Clearing first means that switching from tags to a name mode leaves only name_edit shown.
    HostValueControl(nullptr);
    switch (GetFilterBy()) {
    case AllStories:
        CallWhenShow();
        break;
    case ByTags:
        // The tags are loaded for the current product_id each time this mode is chosen, and the
        // reload runs at once with any tags tag_pusher still holds.
        LoadProductTags(tag_display, product_id);
        HostValueControl(&tag_pusher);
        CallWhenShow();
        tag_pusher.setFocus(Qt::OtherFocusReason);
        break;
    case ByName:
    case ByContainedText:
        // Read only once the text is typed: on Enter or "Show".
        HostValueControl(&name_edit);
        name_edit.setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void StoryFilter::PickFilterTags()
{
    QString tags = QString::fromStdString(TagIds());
    // The picker edits the tag text in place; a cancelled pick leaves the chosen tags and the list
    // as they were.
    if (!TagBrowse(this).Select(product_id.toInt(), tags))
        return;
    OnTagsPicked(tags.toStdString());
}

void StoryFilter::OnTagsPicked(const std::string& tagIds)
{
    LoadProductTags(tag_display, product_id);
    tag_pusher.setData(Value(tagIds));
    CallWhenShow();
}

bool StoryFilter::ShowOnEnterRelease(const QKeyEvent& key) const
{
    // Return and keypad Enter both count, and the keypad flag is masked out so that keypad Enter
    // still has no modifier. Auto-repeat releases are skipped, so a held Enter reloads once.
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier || key.isAutoRepeat())
        return false;
    CallWhenShow();
    return true;
}

void StoryFilter::keyReleaseEvent(QKeyEvent* event)
{
    if (ShowOnEnterRelease(*event))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

bool StoryFilter::eventFilter(QObject* watched, QEvent* event)
{
    // True for a plain Enter release stops it at name_edit; other keys and events pass on as
    // usual.
    if (watched == &name_edit && event->type() == QEvent::KeyRelease)
        return ShowOnEnterRelease(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}
