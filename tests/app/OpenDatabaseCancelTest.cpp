#include "app/MainWindow.h"

#include "support/ModalFixture.h"
#include "support/ModalScript.h"
#include "support/ScriptedModalRuns.h"
#include "support/SilentLink.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

QDialog* visibleProgressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == u"Connecting to database ..."_qs)
            return dialog;
    }
    return nullptr;
}

QPushButton* visibleProgressCancel()
{
    QDialog* dialog = visibleProgressWindow();
    if (!dialog)
        return nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == u"Cancel"_qs)
            return button;
    }
    return nullptr;
}

// The real progress window of the opening is the test's to press.
class PressingTheProgressWindow : public ModalScript {
public:
    bool claims(const QWidget& window) const override { return &window == visibleProgressWindow(); }
};

// The database stays empty: the opening is cancelled before the program sets it up.
// Progress windows show for real, so the test can press Cancel in one.
class OpenDatabaseCancelTest : public ModalFixture {
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        db = std::make_unique<TestDatabase>();
        // Silent until the test lets it pass the connection on to the real server: so a
        // program that ignored a Cancel gets through after all and shows where the
        // Cancel it remembered lands.
        server.goSilent();
    }

    // Fills the connection dialog with the silent server's address and the test role;
    // the user presses OK.
    std::unique_ptr<ScriptedModalRuns<DBConnect>> answerConnectDialog(MainWindow& window)
    {
        DBConnect& dialog = window.db_connect;
        dialog.m_host.setData(QStringLiteral("127.0.0.1"));
        dialog.m_port.setData(mv::Value(server.port()));
        dialog.m_dbname.setData(QString::fromStdString(db->name()));
        dialog.m_user.setData(QString::fromStdString(TestDatabase::user()));
        dialog.m_password.setData(QString::fromStdString(TestDatabase::password()));
        return std::make_unique<ScriptedModalRuns<DBConnect>>([&dialog] { return &dialog; },
            std::vector<std::function<void(DBConnect&)>> { [](DBConnect& shown) { shown.ok.click(); } });
    }

    std::unique_ptr<TestDatabase> db;
    SilentLink server { TestDatabase::host(), TestDatabase::port() };
};

} // namespace

TEST_F(OpenDatabaseCancelTest, CancelWhileTheServerIsSilentEndsTheOpeningQuietlyAndWritesNothing)
{
    MainWindow window;
    const auto connecting = answerConnectDialog(window);
    const PressingTheProgressWindow pressing;
    // Cancel in the real progress window once the program has reached the server.
    bool cancelled = false;
    QTimer presser;
    presser.setInterval(20);
    QObject::connect(&presser, &QTimer::timeout, &presser, [&] {
        QPushButton* cancel = visibleProgressCancel();
        if (!cancel || server.accepted() == 0)
            return;
        presser.stop();
        cancel->click();
        cancelled = true;
        server.heal();
    });
    presser.start();

    EXPECT_FALSE(window.OpenDatabase());

    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shownTexts().join(u'\n').toStdString();
    EXPECT_FALSE(window.session.isOpen());
    EXPECT_EQ(visibleProgressCancel(), nullptr) << "the progress window is closed";
    EXPECT_EQ(db->scalar("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
}
