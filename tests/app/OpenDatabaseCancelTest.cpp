#include "app/MainWindow.h"

#include "support/ModalFixture.h"
#include "support/ModalScript.h"
#include "support/ScriptedModalRuns.h"
#include "support/TcpConnect.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Copies bytes both ways until either side closes or the stop pipe is written.
void relay(int client, int server, int stop)
{
    pollfd ends[] = { { client, POLLIN, 0 }, { server, POLLIN, 0 }, { stop, POLLIN, 0 } };
    char buffer[8192];
    for (;;) {
        if (::poll(ends, 3, -1) < 0 || ends[2].revents)
            return;
        for (int from = 0; from < 2; ++from) {
            if (!ends[from].revents)
                continue;
            const ssize_t got = ::read(ends[from].fd, buffer, sizeof buffer);
            if (got <= 0 || ::send(ends[1 - from].fd, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) != got)
                return;
        }
    }
}

// A server that accepts connections and never says a word, until the test lets it pass
// them on to the real server: so a program that ignored a Cancel gets through after all
// and shows where the Cancel it remembered lands.
class SilentServer {
public:
    SilentServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::listen(m_listener, 4) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        if (::pipe2(m_stop, O_CLOEXEC) != 0)
            m_port = 0;
        m_notifier = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
        QObject::connect(
            m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { accept(); });
    }
    ~SilentServer()
    {
        m_notifier.reset();
        (void)!::write(m_stop[1], "x", 1);
        for (std::thread& thread : m_relays)
            thread.join();
        for (int fd : m_clients)
            ::close(fd);
        for (int fd : { m_listener, m_stop[0], m_stop[1] })
            ::close(fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }
    int accepted() const { return static_cast<int>(m_clients.size()); }

    void passOnToTheRealServer()
    {
        m_passing = true;
        for (int client : m_clients)
            startRelay(client);
    }

private:
    void accept()
    {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        m_clients.push_back(client);
        if (m_passing)
            startRelay(client);
    }

    void startRelay(int client)
    {
        const int stop = m_stop[0];
        m_relays.emplace_back([client, stop] {
            const int server = connectTcp(TestDatabase::host(), TestDatabase::port());
            if (server >= 0) {
                relay(client, server, stop);
                ::close(server);
            }
            ::shutdown(client, SHUT_RDWR);
        });
    }

    int m_listener = -1;
    int m_stop[2] = { -1, -1 };
    int m_port = 0;
    bool m_passing = false;
    std::vector<int> m_clients;
    std::vector<std::thread> m_relays;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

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
        ASSERT_NE(server.port(), 0);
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
    SilentServer server;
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
        server.passOnToTheRealServer();
    });
    presser.start();

    EXPECT_FALSE(window.OpenDatabase());

    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.shownTexts().join(u'\n').toStdString();
    EXPECT_FALSE(window.session.isOpen());
    EXPECT_EQ(visibleProgressCancel(), nullptr) << "the progress window is closed";
    EXPECT_EQ(db->scalar("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
}
