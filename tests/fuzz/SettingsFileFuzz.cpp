// libFuzzer target: the settings file as the program reads it at start. Each input is the
// whole file; it goes through SettingsFile::load into the program's own main window, the
// way RunGuiMain loads it. Besides the sanitizers' reports, a refused file must leave every
// setting as it was: the window's stored state must equal the one it had before.
//
// That state is the one a window has after reading its own settings once: the refused file
// is undone by reading back what was stored before it, and reading a list whose sort column
// is "none" sorts it by its first sortable column, as every load does. A window just made
// has no sort column yet, so next to one of those every refused file would look like a change.
#include "app/EditorConfigs.h"
#include "app/MainWindow.h"
#include "framework/serial/FramedBlock.h"
#include "framework/serial/SettingsBlocks.h"
#include "framework/serial/SettingsFile.h"
#include "framework/ui/PromptSeam.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Harness {
    QTemporaryDir folder;
    // The tab panels of a window without a database report their load errors here.
    mv::PromptSeam prompts;
    std::unique_ptr<MainWindow> window;
    QByteArray defaults;
    QStringList blockNames;

    Harness()
    {
        RegisterEditorConfigs();
        blockNames = mv::SettingsBlocks::global().names();
        renew();
        defaults = state();
    }

    QString filePath() const { return folder.filePath(QStringLiteral("Marvolane.cfg")); }

    mv::SerializeFunction serializer()
    {
        return [this](mv::SerialStream& stream) { window->Serialize(stream); };
    }

    QByteArray state() { return mv::FramedBlock::store(serializer()); }

    // A window as the program makes it, after one reading of its own settings, and editor
    // blocks as they start.
    void renew()
    {
        window.reset();
        for (const QString& name : std::as_const(blockNames))
            mv::SettingsBlocks::global().setBlock(name, {});
        window = std::make_unique<MainWindow>();
        mv::FramedBlock::load(state(), serializer());
    }

    bool writeFile(const std::uint8_t* data, std::size_t size) const
    {
        QFile file(filePath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
            == static_cast<qint64>(size);
    }
};

Harness* harness = nullptr;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Neither is ever destroyed: the fuzzer ends the process with exit(), when Qt's own
    // globals go before any static of ours, and a widget destroyed after them crashes.
    new QApplication(*argc, *argv);
    harness = new Harness;
    if (!harness->folder.isValid())
        fail("no temporary folder for the settings file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!harness->writeFile(data, size))
        fail("the settings file could not be written");
    const mv::SettingsFile file(harness->filePath());
    const bool accepted = file.load(harness->serializer());
    if (!harness->prompts.shown().isEmpty())
        fail("reading the settings file showed a message box");
    if (accepted) {
        // An accepted file changed the settings; the next input starts from a new window.
        harness->renew();
        return 0;
    }
    if (const QByteArray now = harness->state(); now != harness->defaults) {
        std::fprintf(stderr, "settings fuzz: stored before: %s\nsettings fuzz: stored after:  %s\n",
            harness->defaults.toHex(' ').constData(), now.toHex(' ').constData());
        fail("a refused settings file changed the settings");
    }
    return 0;
}
