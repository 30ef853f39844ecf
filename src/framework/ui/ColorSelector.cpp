#include "framework/ui/ColorSelector.h"
#include "framework/ui/OpenerActivation.h"

#include "framework/serial/SerialStream.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/ui/WindowPlacementIO.h"

#include <QColorDialog>

#include <cstdint>

namespace mv {

namespace {

const QString PaletteBlock = QStringLiteral("PalCtrl");
const QString DialogBlock = QStringLiteral("DlgSelectColor");

// Takes the palette the settings hold, once per run: at the first use of the
// selector, or when the settings are stored before any use. Only a palette that was
// there counts: the settings file makes a backup of the blocks, through the store
// below, before it reads them, and a block taken while still empty would leave the
// file's palette unread and overwritten at the end of the run.
void takePaletteBlock()
{
    static bool taken = false;
    if (!taken)
        taken = SettingsBlocks::global().loadBlock(PaletteBlock, &ColorSelector::serializePalette);
}

// The settings always carry the selector's current palette: it is handed back to
// them right before they are stored, whether the selector was used in this run or not.
void refreshPaletteBlock()
{
    takePaletteBlock();
    SettingsBlocks::global().storeBlock(PaletteBlock, &ColorSelector::serializePalette);
}

const bool paletteRefreshInstalled = [] {
    SettingsBlocks::global().setBeforeStore(&refreshPaletteBlock);
    return true;
}();

void serializeDialog(SerialStream& stream, QColorDialog& dialog)
{
    stream.version(0);
    serializeWindowPlacement(stream, dialog);
}

} // namespace

std::optional<QColor> ColorSelector::choose(QWidget* parent, const QColor& initial)
{
    takePaletteBlock();
    const OpenerActivation keyboardBack;
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::white), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const auto serialize = [&dialog](SerialStream& stream) { serializeDialog(stream, dialog); };
    SettingsBlocks::global().loadBlock(DialogBlock, serialize);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    SettingsBlocks::global().storeBlock(DialogBlock, serialize);
    if (!chosen)
        return std::nullopt;
    return dialog.selectedColor();
}

void ColorSelector::serializePalette(SerialStream& stream)
{
    stream.version(0);
    std::int32_t count = QColorDialog::customCount();
    stream.count(count);
    for (std::int32_t i = 0; i < count && !stream.isError(); ++i) {
        std::int32_t rgba = static_cast<std::int32_t>(QColorDialog::customColor(i).rgba());
        stream.int32(rgba);
        // A palette of another size fills what this dialog has and drops the rest.
        if (stream.isLoading() && !stream.isError() && i < QColorDialog::customCount())
            QColorDialog::setCustomColor(i, QColor::fromRgba(static_cast<QRgb>(rgba)));
    }
}

} // namespace mv
