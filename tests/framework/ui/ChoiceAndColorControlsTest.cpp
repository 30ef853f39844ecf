/*
 * Tests ColorButton and ColorSelector, which open Qt's colour dialog and keep its palette and its
 * placement in settings blocks. Also tests WithDropChoice, an edit field with a drop-down list of
 * suggestions. ColorDialogAnswer plays the user: its timer polls for the active modal colour
 * dialog, records how the dialog opened and then accepts or cancels it. The dialog's own modal
 * loop is therefore answered from inside, and the call that opened the dialog returns to the test.
 */
#include "framework/serial/FramedBlock.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/ColorSelector.h"
#include "framework/ui/EditString.h"
#include "framework/ui/WithDropChoice.h"

#include <QApplication>
#include <QColorDialog>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace mv;
using namespace Qt::StringLiterals;

namespace {

// Answers the next colour dialog as a user would: what it opened on is kept, and
// the dialog is closed with the colour, or cancelled when there is none.
class ColorDialogAnswer {
public:
    explicit ColorDialogAnswer(std::optional<QColor> answer)
        : m_answer(std::move(answer))
    {
        // A 0 ms timer fires whenever the event loop runs, including the nested loop of a modal
        // dialog, so poll sees the dialog once it is up.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(0);
    }

    bool opened() const { return m_opened; }
    QColor openedOn() const { return m_openedOn; }
    bool wasNative() const { return m_native; }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // Only the first dialog is answered; later ticks, and ticks before any dialog shows,
        // return at once.
        if (!dialog || m_opened)
            return;
        m_opened = true;
        m_openedOn = dialog->currentColor();
        // The option says whether the dialog was told to use Qt's own dialog rather than the
        // platform's.
        m_native = !dialog->testOption(QColorDialog::DontUseNativeDialog);
        if (m_answer) {
            dialog->setCurrentColor(*m_answer);
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    std::optional<QColor> m_answer;
    QTimer m_timer;
    bool m_opened = false;
    QColor m_openedOn;
    bool m_native = true;
};

TEST(ColorButton, OpensQtsOwnSelectorOnItsColourAndKeepsItOnCancel)
{
    ColorButton button;
    button.show();
    EXPECT_FALSE(button.color().isValid()) << "a new button has no colour";
    // Renders the button once while it has no colour; the grab at the end renders it once more
    // after the colour is cleared.
    button.grab();
    {
        ColorDialogAnswer red(QColor(255, 0, 0));
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_TRUE(red.opened());
        EXPECT_FALSE(red.wasNative());
        EXPECT_EQ(red.openedOn(), QColor(Qt::white)) << "no colour opens on white";
    }
    EXPECT_EQ(button.color(), QColor(255, 0, 0));
    // The accessible description gives the colour as #rrggbb.
    EXPECT_EQ(button.accessibleDescription(), u"#ff0000"_s);
    {
        ColorDialogAnswer cancel(std::nullopt);
        button.selectColor();
        EXPECT_TRUE(cancel.opened());
        EXPECT_EQ(cancel.openedOn(), QColor(255, 0, 0));
    }
    EXPECT_EQ(button.color(), QColor(255, 0, 0));
    button.setColor(QColor());
    EXPECT_FALSE(button.color().isValid());
    button.grab();
}

TEST(ColorSelector, KeepsItsPaletteAndItsDialogInTheirSettingsBlocks)
{
    const QColor custom(12, 34, 56);
    // Slot 3 is set, stored into a framed block and overwritten with white; loading the block then
    // brings the custom colour back.
    QColorDialog::setCustomColor(3, custom);
    const QByteArray palette = FramedBlock::store(&ColorSelector::serializePalette);
    QColorDialog::setCustomColor(3, Qt::white);
    ASSERT_TRUE(FramedBlock::loadWithBackup(palette, &ColorSelector::serializePalette));
    EXPECT_EQ(QColorDialog::customColor(3), custom);
    // Dropping the last 9 bytes damages the block, so the load fails and leaves slot 3 as the good
    // load set it.
    EXPECT_FALSE(
        FramedBlock::loadWithBackup(palette.left(palette.size() - 9), &ColorSelector::serializePalette));
    EXPECT_EQ(QColorDialog::customColor(3), custom) << "a damaged block changes nothing";

    SettingsBlocks& blocks = SettingsBlocks::global();
    // The placement block is emptied first, so that the check after choose shows the dialog
    // writing it.
    blocks.setBlock(u"DlgSelectColor"_s, {});
    {
        ColorDialogAnswer cancel(std::nullopt);
        // Cancelling gives no colour at all, not the colour the dialog opened on.
        EXPECT_FALSE(ColorSelector::choose(nullptr, QColor(1, 2, 3)).has_value());
        EXPECT_EQ(cancel.openedOn(), QColor(1, 2, 3));
    }
    EXPECT_FALSE(blocks.block(u"DlgSelectColor"_s).isEmpty()) << "the dialog's placement is kept";

    // Once the selector was used, storing the settings refreshes the palette block.
    QColorDialog::setCustomColor(5, QColor(200, 100, 0));
    // Emptied, so that serialize must write the palette block afresh for the load below to find
    // colour 5 in it.
    blocks.setBlock(u"PalCtrl"_s, {});
    SerialStream store = SerialStream::forStoring();
    blocks.serialize(store);
    QColorDialog::setCustomColor(5, Qt::white);
    ASSERT_TRUE(FramedBlock::loadWithBackup(blocks.block(u"PalCtrl"_s), &ColorSelector::serializePalette));
    EXPECT_EQ(QColorDialog::customColor(5), QColor(200, 100, 0));
}

TEST(ColorSelector, StoringTheSettingsAlwaysWritesItsPalette)
{
    SettingsBlocks& blocks = SettingsBlocks::global();
    blocks.setBlock(u"PalCtrl"_s, {});
    QColorDialog::setCustomColor(7, QColor(9, 8, 7));
    SerialStream store = SerialStream::forStoring();
    blocks.serialize(store);
    // The block that serialize wrote matches a fresh store of the current palette, slot 7
    // included.
    EXPECT_EQ(blocks.block(u"PalCtrl"_s), FramedBlock::store(&ColorSelector::serializePalette))
        << "also in a run that never opened the selector";
}

TEST(WithDropChoice, OffersItsSuggestionsAndTakesAnyTypedText)
{
    QWidget window;
    auto* name = new WithDropChoice<EditString>(&window);
    window.show();
    int actions = 0;
    // Counts how often the field reports a change, to show that picking from the list counts as
    // exactly one.
    name->setChangeAction([&] { ++actions; });
    name->dropChoices();
    EXPECT_FALSE(name->isDropShown()) << "no suggestions, no list";
    for (const QString& role : { u"postgres"_s, u"ann"_s, u"bob"_s })
        name->addChoice(role);

    name->setFocus();
    // Alt+Down opens the suggestion list from the keyboard.
    QTest::keyClick(name, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(name->isDropShown());
    // Row 1 is ann. Return takes it into the field as an edit: the field is marked modified and
    // runs the change action once.
    name->choiceList().setCurrentRow(1);
    QTest::keyClick(&name->choiceList(), Qt::Key_Return);
    EXPECT_FALSE(name->isDropShown());
    EXPECT_EQ(name->getData(), Value("ann"));
    EXPECT_TRUE(name->isModified());
    EXPECT_EQ(actions, 1);

    name->dropChoices();
    EXPECT_EQ(name->choiceList().currentRow(), 1) << "the list opens on the field's text";
    // Picks row 2, bob, from the program without opening the list.
    name->choose(2);
    EXPECT_EQ(name->text(), u"bob"_s);

    name->clear();
    // Typed text that is not among the suggestions is kept as it is.
    QTest::keyClicks(name, u"carol"_s);
    EXPECT_EQ(name->getData(), Value("carol"));
    name->clearChoices();
    EXPECT_EQ(name->choiceCount(), 0);
}

} // namespace
