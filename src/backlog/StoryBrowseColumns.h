#pragma once

class MapConvert;

namespace mv {
class ListControl;
}

// The three views of the story list, numbered as the list's view mode counts them.
enum class StoryView { None = 0, ProductBacklog = 1, SprintBacklog = 2, AllStories = 3 };

// The id-to-name converters the columns show their ids through. The list owns
// them and refills them on every load; the columns keep referring to them.
struct StoryColumnConverters {
    const MapConvert& sprints;
    const MapConvert& logins;
    const MapConvert& milestones;
};

// Adds the story columns after the list's key: the sprint (a column in all
// stories, a hidden index elsewhere), code, tags as chips, name, importance,
// logins, points, task hours, state, date done, planned, milestone, notes and how
// to demo, each hidden at start where the view does not show it. The headers can
// then be dragged into another order and every column sorts on a header click.
void SetupStoryColumns(mv::ListControl& list, StoryView view, const StoryColumnConverters& converters);
