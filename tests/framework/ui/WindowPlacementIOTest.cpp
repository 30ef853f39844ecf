#include "framework/ui/WindowPlacementIO.h"

#include "framework/serial/SerialStream.h"
#include "framework/serial/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace mv;

namespace {

// A stored placement read into a window that was never shown, on a desktop of two
// screens side by side (the ui tests run once more on one; on a single screen these
// cases skip).
struct StoredPlaceCase {
    const char* name;
    QRect stored;
    bool maximized;
    const char* screen; // the screen the window comes back on
    QRect expected; // empty: anywhere on that screen
    QRect normal = {}; // the rectangle a maximized window returns to, when not `stored`
};

void PrintTo(const StoredPlaceCase& placeCase, std::ostream* out)
{
    *out << placeCase.name;
}

QByteArray placementBytes(const QRect& rect, const QRect& normal, bool maximized)
{
    WindowPlacement placement;
    placement.current = rect;
    placement.normal = normal.isEmpty() ? rect : normal;
    placement.maximized = maximized;
    SerialStream stream = SerialStream::forStoring();
    placement.serialize(stream);
    return stream.bytes();
}

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

class WindowPlacementIOOnTwoScreens : public ::testing::TestWithParam<StoredPlaceCase> { };

TEST_P(WindowPlacementIOOnTwoScreens, AStoredPlaceComesBackOnItsOwnScreen)
{
    if (QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "needs a desktop of two screens";
    QScreen* const expectedScreen = screenNamed(QString::fromLatin1(GetParam().screen));
    ASSERT_NE(expectedScreen, nullptr);
    QWidget window;
    window.setGeometry(100, 100, 300, 200);

    SerialStream stream = SerialStream::forLoading(
        placementBytes(GetParam().stored, GetParam().normal, GetParam().maximized));
    serializeWindowPlacement(stream, window);

    ASSERT_FALSE(stream.isError());
    EXPECT_EQ(QGuiApplication::screenAt(window.geometry().center()), expectedScreen);
    if (!GetParam().expected.isEmpty()) {
        EXPECT_EQ(window.geometry(), GetParam().expected);
    }
    EXPECT_EQ(window.isMaximized(), GetParam().maximized);
}

INSTANTIATE_TEST_SUITE_P(Places, WindowPlacementIOOnTwoScreens,
    ::testing::Values(StoredPlaceCase { "OnTheOtherScreen", { 1300, 200, 400, 300 }, false, "right",
                          { 1300, 200, 400, 300 } },
        StoredPlaceCase {
            "MaximizedOnTheOtherScreen", { 1300, 200, 400, 300 }, true, "right", { 1300, 200, 400, 300 } },
        StoredPlaceCase { "OnTheFirstScreen", { 300, 250, 400, 300 }, false, "left", { 300, 250, 400, 300 } },
        StoredPlaceCase { "OnNoScreen", { 5000, 200, 400, 300 }, false, "left", {} },
        // Maximized on the other screen after it was last restored on the first one: it
        // comes back maximized there, and a restore keeps it there.
        StoredPlaceCase { "MaximizedOnTheOtherScreenRestoringToTheFirst", { 1024, 0, 1024, 768 }, true,
            "right", {}, { 300, 250, 400, 300 } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
