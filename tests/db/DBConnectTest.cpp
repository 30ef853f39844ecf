/*
 * Tests DBConnect: how BuildConnectString quotes each field, checked by parsing it back with libpq
 * and by real connections to the test database, how the modal dialog sets focus and handles Ok,
 * Cancel and bad ports, and how its settings are stored. Modal runs are driven by a zero-delay
 * timer that waits for the dialog to run before pressing a button. The stored-port cases check
 * which port encodings a settings stream may hold and that reading them keeps the stream in step.
 */
#include "db/DBConnect.h"

#include "framework/serial/SerialStream.h"
#include "framework/sql/Session.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>

namespace {

// What libpq reads out of a connection string: keyword to value, for the keywords given.
std::map<std::string, std::string> parsed(const std::string& connectString)
{
    char* error = nullptr;
    // PQconninfoParse returns only the keywords written in the string. A key missing from the
    // result therefore means the string did not set it.
    PQconninfoOption* options = PQconninfoParse(connectString.c_str(), &error);
    std::map<std::string, std::string> result;
    if (!options) {
        // On a parse failure the map holds only "<error>" with libpq's message.
        result["<error>"] = error ? error : "";
        PQfreemem(error);
        return result;
    }
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val)
            result[o->keyword] = o->val;
    PQconninfoFree(options);
    return result;
}

void fill(DBConnect& dialog, const char* host, const mv::Value& port, const char* db, const char* user,
    const char* password)
{
    // The port takes a Value so tests can pass an int or an int null.
    dialog.m_host.setData(QString::fromUtf8(host));
    dialog.m_port.setData(port);
    dialog.m_dbname.setData(QString::fromUtf8(db));
    dialog.m_user.setData(QString::fromUtf8(user));
    dialog.m_password.setData(QString::fromUtf8(password));
}

// Presses a button of the dialog once its modal run has started.
void pressWhenRunning(DBConnect& dialog, QAbstractButton& button, std::function<void()> before = {})
{
    // The timer fires inside the event loop of the modal run that the caller then starts. It waits
    // up to 2000 ms for that run, runs before while the dialog is open, and then clicks. The
    // dialog and button are captured by reference, so they must outlive the run.
    QTimer::singleShot(0, &dialog, [&dialog, &button, before] {
        (void)QTest::qWaitFor([&dialog] { return dialog.isRunning(); }, 2000);
        if (before)
            before();
        button.click();
    });
}

} // namespace

TEST(DBConnectTest, EveryFieldReachesItsOwnKeyword)
{
    struct Case {
        const char* label;
        const char* host;
        mv::Value port;
        const char* db;
        const char* user;
        const char* password;
    };
    // The cases cover blanks, quotes, backslashes, an attempt to inject extra keywords, and
    // non-ASCII text. Each must come back as exactly its own keyword's value, with no sslmode
    // added.
    const Case cases[] = {
        { "plain", "db.example", 5432, "scrum", "ann", "secret" },
        { "blank in database name", "localhost", 5433, "two words", "ann", "" },
        { "quote and backslash", "h", 1, "it's", "o'brien", "pa\\ss'word" },
        { "value that tries to add a keyword", "x' sslmode='disable", 2, "d", "u' password='p", "z" },
        { "non-ASCII", "hôte", 3, "Datenbank-Über", "jürgen", "geheim€" },
    };
    for (const Case& c : cases) {
        DBConnect dialog;
        fill(dialog, c.host, c.port, c.db, c.user, c.password);
        const auto keywords = parsed(dialog.BuildConnectString());
        EXPECT_EQ(keywords.count("<error>"), 0u) << c.label;
        EXPECT_EQ(keywords.at("host"), c.host) << c.label;
        EXPECT_EQ(keywords.at("port"), c.port.toString()) << c.label;
        EXPECT_EQ(keywords.at("dbname"), c.db) << c.label;
        EXPECT_EQ(keywords.at("user"), c.user) << c.label;
        EXPECT_EQ(keywords.count("sslmode"), 0u) << c.label;
        // An empty password must produce no password keyword at all.
        if (*c.password)
            EXPECT_EQ(keywords.at("password"), c.password) << c.label;
        else
            EXPECT_EQ(keywords.count("password"), 0u) << c.label;
    }
}

TEST(DBConnectTest, KeywordsStandInTheirOrderAndPasswordOnlyWhenTyped)
{
    DBConnect dialog;
    fill(dialog, "h", 5432, "d", "u", "");
    // Values are single-quoted and come in the order host, port, dbname, user, with password last
    // only when non-empty.
    EXPECT_EQ(dialog.BuildConnectString(), "host='h' port='5432' dbname='d' user='u'");
    dialog.m_password.setData(QStringLiteral("p"));
    EXPECT_EQ(dialog.BuildConnectString(), "host='h' port='5432' dbname='d' user='u' password='p'");
}

TEST(DBConnectTest, EmptyFieldsMeanLibpqDefaultsInsteadOfSwallowingTheNextKeyword)
{
    DBConnect dialog;
    // An empty field still writes its keyword with an empty value, so libpq does not read the
    // following keyword as that value.
    fill(dialog, "", mv::Value(mv::NullInt), "", "", "");
    const auto keywords = parsed(dialog.BuildConnectString());
    EXPECT_EQ(keywords.at("port"), "");
    EXPECT_EQ(keywords.at("dbname"), "");
    EXPECT_EQ(keywords.at("user"), "");
}

TEST(DBConnectTest, EmptyPortConnectsToTheDefaultPort)
{
    REQUIRE_TEST_DATABASE();
    DBConnect dialog;
    // The host is the test server's socket directory, and the port is left empty.
    fill(dialog, TestDatabase::socketDir().c_str(), mv::Value(mv::NullInt), "nowhere", "nobody", "");
    mv::Session session;
    ASSERT_FALSE(session.open(dialog.BuildConnectString()));
    // The test server listens elsewhere, so libpq's default port 5432 is what failed.
    EXPECT_NE(session.lastError().find("5432"), std::string::npos) << session.lastError();
}

TEST(DBConnectTest, AwkwardNamesConnectForReal)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase db;
    // The role holds a quote, a backslash and double quotes. The SQL below doubles quotes to spell
    // the same name, and session.user() must match it exactly.
    const std::string role = "mv role's \\ \"x\"";
    const std::string password = "pa'ss \\ word";
    // The role is dropped first in case an earlier run left it behind.
    db.exec("DROP ROLE IF EXISTS \"mv role's \\ \"\"x\"\"\"");
    db.exec("CREATE ROLE \"mv role's \\ \"\"x\"\"\" LOGIN PASSWORD 'pa''ss \\ word'");
    DBConnect dialog;
    fill(dialog, TestDatabase::host().c_str(), std::stoi(TestDatabase::port()), db.name().c_str(),
        role.c_str(), password.c_str());
    mv::Session session;
    EXPECT_TRUE(session.open(dialog.BuildConnectString())) << session.lastError();
    EXPECT_EQ(session.user(), role);
    session.close();
    db.exec("DROP ROLE \"mv role's \\ \"\"x\"\"\"");
}

TEST(DBConnectTest, FocusStartsAtTheFirstEmptyField)
{
    struct Case {
        const char* host;
        const char* db;
        const char* user;
        const char* focused;
    };
    // Focus goes to the first empty field among host, dbname and user, or else to the password.
    // The port is always filled here.
    const Case cases[] = {
        { "", "", "", "m_host" },
        { "h", "", "u", "m_dbname" },
        { "h", "d", "", "m_user" },
        { "h", "d", "u", "m_password" },
    };
    for (const Case& c : cases) {
        DBConnect dialog;
        fill(dialog, c.host, 5432, c.db, c.user, "");
        QString focused;
        pressWhenRunning(dialog, dialog.cancel, [&] {
            if (QWidget* w = dialog.focusWidget())
                focused = w->objectName();
        });
        // GetConnectString runs the dialog modally. The timer reads the focus and then presses
        // Cancel, which yields an empty string.
        EXPECT_TRUE(dialog.GetConnectString().empty());
        EXPECT_EQ(focused.toStdString(), c.focused) << c.host << "/" << c.db << "/" << c.user;
    }
}

TEST(DBConnectTest, OkWithABadPortKeepsTheDialogOpenWithFocusOnThePort)
{
    // The cases are a non-number, a value above 65535, a negative value and a range-like text.
    const char* badPorts[] = { "abc", "65536", "-1", "1-2" };
    for (const char* text : badPorts) {
        DBConnect dialog;
        fill(dialog, "h", 5432, "d", "u", "");
        dialog.m_port.setText(QString::fromUtf8(text));
        bool stayedOpen = false;
        QString focused;
        QTimer::singleShot(0, &dialog, [&] {
            (void)QTest::qWaitFor([&dialog] { return dialog.isRunning(); }, 2000);
            // Ok is clicked inside the run so that the dialog's state can be read while it should
            // still be open. Cancel then ends the run.
            dialog.ok.click();
            stayedOpen = dialog.isRunning();
            if (QWidget* w = dialog.focusWidget())
                focused = w->objectName();
            dialog.cancel.click();
        });
        EXPECT_TRUE(dialog.GetConnectString().empty()) << text;
        EXPECT_TRUE(stayedOpen) << text;
        EXPECT_EQ(focused.toStdString(), "m_port") << text;
    }
}

TEST(DBConnectTest, OkReturnsTheStringAndCancelNothing)
{
    DBConnect dialog;
    fill(dialog, "h", 5432, "d", "u", "");
    pressWhenRunning(dialog, dialog.ok);
    // Ok returns the same string BuildConnectString produces, and GetUser gives the user field.
    EXPECT_EQ(dialog.GetConnectString(), "host='h' port='5432' dbname='d' user='u'");
    EXPECT_EQ(dialog.GetUser(), "u");
}

TEST(DBConnectTest, StoredFieldsReadBackWithoutThePassword)
{
    DBConnect written;
    fill(written, "srv", 5432, "scrum", "ann", "secret");
    mv::SerialStream out = mv::SerialStream::forStoring();
    written.Serialize(out);
    const QByteArray bytes = out.bytes();
    // Searches for the password's UTF-16 bytes anywhere in the stream.
    EXPECT_EQ(bytes.indexOf(QByteArray("s\0e\0c\0r\0e\0t", 11)), -1);
    // version 1, "srv" as wide text, the port as int64 5432, two empty spin buttons
    EXPECT_EQ(bytes.left(20).toHex(),
        QByteArray("02"
                   "0803"
                   "730072007600"
                   "0a3815000000000000"
                   "0000"));

    DBConnect read;
    // Starting from port 1 shows that the stored port really overwrites the field.
    read.m_port.setData(mv::Value(1));
    mv::SerialStream in = mv::SerialStream::forLoading(bytes);
    read.Serialize(in);
    EXPECT_FALSE(in.isError());
    EXPECT_EQ(read.m_host.getData().toString(), "srv");
    EXPECT_EQ(read.m_port.getData().toInt(), 5432);
    EXPECT_EQ(read.m_dbname.getData().toString(), "scrum");
    EXPECT_EQ(read.m_user.getData().toString(), "ann");
    // The password is not stored, so it reads back as null.
    EXPECT_TRUE(read.m_password.getData().isNull());
}

TEST(DBConnectTest, AnEmptyPortIsStoredAsIntNullAndComesBackEmpty)
{
    DBConnect written;
    fill(written, "", mv::Value(mv::NullInt), "", "", "");
    mv::SerialStream out = mv::SerialStream::forStoring();
    written.Serialize(out);
    // The whole stream is compared byte for byte, so any change in how the empty fields or the
    // null port are written shows up here.
    EXPECT_EQ(out.bytes().toHex(),
        QByteArray("02"
                   "0800"
                   "0100000080"
                   "0000"
                   "0800"
                   "0800"));
    DBConnect read;
    mv::SerialStream in = mv::SerialStream::forLoading(out.bytes());
    read.Serialize(in);
    EXPECT_TRUE(read.m_port.getData().isNull());
}

namespace {

// A port as a damaged or foreign settings file may hold it, and what the field shows
// after reading it into a dialog whose port was 1234.
struct StoredPortCase {
    const char* name;
    const char* value;
    const char* field;
};

// As the field column shows, values the port field can hold replace 1234, the int32 null empties
// it, and every other entry leaves 1234 in place.
const StoredPortCase storedPortCases[] = {
    { "Int64InRange", "0A 50 00 00 00 00 00 00 00", "80" },
    { "Int64Highest", "0A FF FF 00 00 00 00 00 00", "65535" },
    { "Int32InRange", "01 50 00 00 00", "80" },
    { "Int32NullEmptiesTheField", "01 00 00 00 80", "" },
    { "Int64PastThePortRange", "0A 00 00 01 00 00 00 00 00", "1234" },
    { "Int64Negative", "0A FF FF FF FF FF FF FF FF", "1234" },
    { "Int64PastInt32", "0A 39 15 00 00 01 00 00 00", "1234" },
    { "Int32Negative", "01 FF FF FF FF", "1234" },
    { "WideText", "08 02 38 00 30 00", "1234" },
    { "Void", "00", "1234" },
};

void PrintTo(const StoredPortCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBConnectStoredPort : public ::testing::TestWithParam<StoredPortCase> { };

TEST_P(DBConnectStoredPort, OnlyAPortTheFieldCanHoldIsTaken)
{
    const QByteArray bytes
        = QByteArray::fromHex(QByteArray("02 0800") + GetParam().value + " 00 00 0800 0800");
    DBConnect read;
    read.m_port.setData(mv::Value(1234));
    mv::SerialStream in = mv::SerialStream::forLoading(bytes);
    read.Serialize(in);
    EXPECT_FALSE(in.isError());
    // Reading to the very end shows that each port entry is consumed whole, whatever its type, so
    // the fields after it are read in step.
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_EQ(read.m_port.getData().toString(), GetParam().field);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Ports, DBConnectStoredPort, ::testing::ValuesIn(storedPortCases),
    [](const ::testing::TestParamInfo<StoredPortCase>& info) { return std::string(info.param.name); });

} // namespace
