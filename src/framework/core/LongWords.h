#pragma once

#include <QString>

namespace mv {

// Qt breaks a word too long for its line only after trying each of its characters as
// the end of the line, which takes time growing with the square of the word's length:
// a megabyte without a blank, pasted or written by another program, held the program
// for minutes. Words up to this length are laid out as usual.
inline constexpr int longestWordWrappedAtBoundaries = 2000;

// Whether the text holds a run of more than `limit` characters without a blank.
bool holdsWordLongerThan(const QString& text, int limit = longestWordWrappedAtBoundaries);

// The text with an invisible break opportunity (a zero-width space) in every longer
// word after every few characters, so that Qt finds its lines in time;
// text without such a word comes back unchanged.
QString withBreaksInLongWords(const QString& text);

} // namespace mv
