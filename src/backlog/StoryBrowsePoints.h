#pragma once

#include <QString>

// The texts of the story list's selected-points label.

// A number the way the label and the story cards write it: at most six digits
// after the decimal separator, trailing zeros and a bare separator dropped, with
// the current language's decimal separator and digit grouping ("1,234.5").
QString GroupedNumberText(double value);

// "Selected: %nl points of %d stories" for a positive sum, an empty text otherwise.
QString SelectedPointsText(double pointsSum, int storyCount);
