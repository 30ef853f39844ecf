#pragma once

#include <QTemporaryDir>

#include <optional>
#include <string>

namespace mv::test {

// A C library locale named "comma" whose numbers are written with a decimal comma,
// built with localedef into a temporary folder (machines often have no such locale
// installed). While it exists the C library finds it by that name; it does not
// change the C library's current locale.
class CommaLocale {
public:
    static constexpr const char* name = "comma";

    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when localedef could not build it here; the test is then skipped.
    bool built() const { return m_built; }

private:
    QTemporaryDir m_folder;
    std::optional<std::string> m_oldPath;
    bool m_built = false;
};

} // namespace mv::test
