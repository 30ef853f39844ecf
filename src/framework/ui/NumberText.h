#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace mv {

// How number fields read and show their text. Reading accepts the current language's
// separators and the C locale's, so a value typed either way is taken; blanks around
// the number are ignored. Nothing is read from an empty or partly numeric text.
std::optional<std::int64_t> readInteger(const QString& text);
std::optional<double> readDouble(const QString& text);
// A double as the user would type it: the language's decimal separator, no grouping,
// the shortest digits that read back as the same value, without an exponent unless
// the number is tiny or huge.
QString doubleText(double value);

} // namespace mv
