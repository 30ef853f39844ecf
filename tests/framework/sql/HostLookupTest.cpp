#include "SqlTestSupport.h"

#include "framework/sql/HostLookup.h"
#include "framework/sql/Sql.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

using namespace mv;
using namespace sqltest;

namespace {

struct HostCase {
    const char* name;
    const char* host;
    bool looksUp;
};

void PrintTo(const HostCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostNeedsLookup : public ::testing::TestWithParam<HostCase> { };

TEST_P(HostNeedsLookup, OnlyASingleNameIsLookedUp)
{
    EXPECT_EQ(HostLookup::needsLookup(GetParam().host), GetParam().looksUp);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostNeedsLookup,
    ::testing::Values(HostCase { "Name", "db.example.org", true },
        HostCase { "Localhost", "localhost", true }, HostCase { "Empty", "", false },
        HostCase { "IPv4", "192.0.2.7", false }, HostCase { "IPv6", "2001:db8::7", false },
        HostCase { "SocketFolder", "/run/postgresql", false }, HostCase { "AbstractSocket", "@pg", false },
        HostCase { "ListOfHosts", "a.example,b.example", false }),
    [](const auto& info) { return std::string(info.param.name); });

// Replaces the system's lookup while it lives.
class ResolverSwap {
public:
    explicit ResolverSwap(HostLookup::Resolver resolver)
        : m_replaced(HostLookup::setResolver(std::move(resolver)))
    {
    }
    ~ResolverSwap() { HostLookup::setResolver(std::move(m_replaced)); }
    ResolverSwap(const ResolverSwap&) = delete;
    ResolverSwap& operator=(const ResolverSwap&) = delete;

private:
    HostLookup::Resolver m_replaced;
};

// A name server that does not answer until the test lets it.
class StuckNameServer {
public:
    HostLookup::Answer lookUp()
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return m_free; });
        return { {}, "Temporary failure in name resolution" };
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_free = true;
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free = false;
};

// Answers every name with the local address, and keeps the name it was asked for.
HostLookup::Resolver localAddressRecordingTheName(std::string& askedFor)
{
    return [&askedFor](const std::string& host) {
        askedFor = host;
        return HostLookup::Answer { { "127.0.0.1" }, {} };
    };
}

class HostLookupTest : public SqlServerTest {
protected:
    std::string connectStringTo(const std::string& host) const
    {
        // Later keywords of a connection string win over earlier ones.
        return database().connectString() + " host='" + host + "'";
    }
};

TEST_F(HostLookupTest, ANameIsConnectedToThroughTheAddressesLookedUp)
{
    std::string askedFor;
    const ResolverSwap swap([&askedFor](const std::string& host) {
        askedFor = host;
        return HostLookup::Answer { { "192.0.2.1", "127.0.0.1" }, {} };
    });
    Session named;
    ASSERT_TRUE(named.open(connectStringTo("db.example.invalid"))) << named.lastError();
    EXPECT_EQ(askedFor, "db.example.invalid");
    SqlCursor cursor(named);
    ASSERT_TRUE(cursor.execute("select host(inet_server_addr())") && cursor.fetch()) << named.lastError();
    EXPECT_EQ(std::string(cursor.text(0)), "127.0.0.1");
}

TEST_F(HostLookupTest, TheSystemsLookupFindsLocalhost)
{
    Session named;
    EXPECT_TRUE(named.open(connectStringTo("localhost"))) << named.lastError();
}

TEST_F(HostLookupTest, ANameWithoutAddressSaysWhichNameAndWhy)
{
    const ResolverSwap swap([](const std::string&) {
        return HostLookup::Answer { {}, "Name or service not known" };
    });
    Session named;
    EXPECT_FALSE(named.open(connectStringTo("db.example.invalid")));
    EXPECT_EQ(named.lastError(),
        "could not translate host name \"db.example.invalid\" to address: Name or service not known");
    EXPECT_FALSE(named.isOpen());
}

// The connecting window keeps answering while the name server is silent, and its
// Cancel ends the opening without waiting for the lookup.
TEST_F(HostLookupTest, AStuckLookupKeepsServingEventsAndCancelEndsTheOpening)
{
    auto nameServer = std::make_shared<StuckNameServer>();
    const ResolverSwap swap([nameServer](const std::string&) { return nameServer->lookUp(); });
    Session named;
    int served = 0;
    const bool opened = named.open(connectStringTo("db.example.invalid"), [&named, &served] {
        if (++served == 3)
            named.cancelOpen();
    });
    nameServer->release();
    EXPECT_FALSE(opened);
    EXPECT_EQ(served, 3);
    EXPECT_EQ(named.lastError(), "The connection attempt was cancelled.");
}

// The connection dialog writes host='' for an empty Host field: libpq then takes its
// local socket and never reads PGHOST, so neither may the lookup.
TEST_F(HostLookupTest, AnEmptyHostInTheStringIsNotReplacedByTheEnvironments)
{
    std::string askedFor;
    const ResolverSwap swap(localAddressRecordingTheName(askedFor));
    ::setenv("PGHOST", "elsewhere.example.invalid", 1);
    Session named;
    named.open(database().connectString() + " host=''");
    named.close();
    ::unsetenv("PGHOST");
    EXPECT_EQ(askedFor, "");
}

// Without a host in the string, libpq reads PGHOST, and so does the lookup.
TEST_F(HostLookupTest, TheEnvironmentsHostIsLookedUpWhenTheStringNamesNone)
{
    std::string askedFor;
    const ResolverSwap swap(localAddressRecordingTheName(askedFor));
    ::setenv("PGHOST", "db.example.invalid", 1);
    Session named;
    const bool opened = named.open("port=" + TestDatabase::port() + " dbname=" + database().name()
        + " user=" + TestDatabase::user() + " password=" + TestDatabase::password());
    ::unsetenv("PGHOST");
    EXPECT_EQ(askedFor, "db.example.invalid");
    EXPECT_TRUE(opened) << named.lastError();
}

} // namespace
