#pragma once

namespace mv {

// Makes every refused field check tell the user why: a warning box with the
// field's reason (naming what the field takes), after which the focus is on that
// field. Installed once at program start; without it a refusal only moves the focus.
void installRefusalWarnings();

} // namespace mv
