#pragma once

// The resident memory of this process, from /proc/self/status, in KiB (0 when unreadable).
long ResidentKiB();
// The resident high-water mark: the most this process has ever held at once.
long PeakResidentKiB();
// Lowers the high-water mark to what is resident now (Linux 4.0 and later), so that
// the next reading tells the peak of what follows; false where the kernel refuses.
bool ResetPeakResident();
