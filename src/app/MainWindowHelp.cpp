/*
 * Builds the Help menu and shows the About box, filling the About help topic's template with the
 * program's version and its homepage.
 */
#include "app/MainWindow.h"

#include "common/PlaceholderTemplate.h"
#include "framework/core/Translation.h"
#include "framework/help/HelpTopicStore.h"
#include "framework/ui/Prompt.h"
#include "topics/RegisterHelpTopics.h"

using mv::tr_;

namespace {
const QString version = QStringLiteral("0.08");
const QString homepage = QStringLiteral("https://www.example.org/marvolane");
} // namespace

void MainWindow::AddHelpMenu(QMenuBar& bar)
{
    QMenu* help = bar.addMenu(tr_("Help"));
    connect(help, &QMenu::aboutToShow, this, [this, help] {
        // The old actions are cleared first, so each opening shows one fresh About item.
        help->clear();
        HelpMenu(*help);
    });
    HelpMenu(*help);
}

void MainWindow::HelpMenu(QMenu& menu)
{
    QAction* about = menu.addAction(tr_("About"));
    about->setStatusTip(tr_("Information about the program, version, developer and license"));
    connect(about, &QAction::triggered, this, [this] { About(); });
}

void MainWindow::About()
{
    PlaceholderTemplate about;
    about.Parse(mv::HelpTopicStore::text(AboutTemplateTopic));
    PlaceholderValues values;
    values.insert(QStringLiteral("VERSION"), version);
    // The homepage serves as both the target and the shown text of a link in the prompt's markup.
    values.insert(
        QStringLiteral("HOMEPAGE"), QStringLiteral("[^") + homepage + QStringLiteral("^ ") + homepage + u']');
    QString text;
    about.Fill(values, text);
    mv::Prompt::information(text);
}
