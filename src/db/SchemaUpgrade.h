#pragma once

namespace mv {
class ProgressWindow;
}

// Each step is one transaction: the version stamp, its data conversion and its
// script are committed together or not at all. A failure is reported in the
// database-error window, a Cancel in the progress window with a warning; both
// roll the step back and give false. A database at another version is left
// alone and gives true, and so is one that another copy of the program brought
// past the step while this one waited for it.

// Version 1 to 2: the importance columns of TASK and IMPEDIMENT.
bool UpgradeToV2(mv::ProgressWindow& progress);
// Version 2 to 3: STORYTAG rows built from every story's tag list, and the
// index names version 1 cut short replaced.
bool UpgradeToV3(mv::ProgressWindow& progress);
