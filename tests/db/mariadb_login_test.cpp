// What a MariaDB login is read from: the data source's attributes, then the connection
// string's, which win; anything not understood leaves the connection to the ODBC driver.
#include <gtest/gtest.h>

#include <optional>

#include "db/mariadb_local_files.h"
#include "db/mariadb_login.h"

namespace {

using TAttributes = std::vector<std::pair<std::string, std::string>>;

// The password's braces make ";" and "=" plain characters, and "}}" inside them stands for one
// "}", so {p;w}}d=} is read as p;w}d=.
TEST(MariaDbLogin, ConnectionStringWinsOverTheDataSource) {
    const TAttributes dataSource = {{"Driver", "MariaDB Unicode"},
                                    {"Server", "db.example.org"},
                                    {"Port", "3307"},
                                    {"Database", "shop"},
                                    {"User", "alice"},
                                    {"Option", "0"}};
    // UID replaces the data source's User, and OPTION=67108864 (2^26) replaces its "0", which is
    // why MultiStatements ends up true. Server, Port and Database appear only in the data source
    // and must survive the merge.
    std::optional<TMariaDbLogin> login =
        MariaDbLoginOf(dataSource, "DSN=Shop;UID=bob;PWD={p;w}}d=};OPTION=67108864;CommLog=0;Debug=0");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->Host, "db.example.org");
    EXPECT_EQ(login->Port, 3307u);
    EXPECT_EQ(login->Database, "shop");
    EXPECT_EQ(login->User, "bob");
    EXPECT_EQ(login->Password.View(), "p;w}d=");
    EXPECT_TRUE(login->MultiStatements);
    // Neither source names a charset, so this is the default.
    EXPECT_EQ(login->Charset, "utf8mb4");
}

TEST(MariaDbLogin, EveryFormOfTheUnderstoodAttributes) {
    struct TCase {
        const char* Text;
        const char* Host;
        const char* Database;
        const char* User;
        const char* Socket;
        const char* Charset;
        unsigned Port;
        bool Multi;
    };
    // An empty string or port 0 is the expected result when the attribute is absent or, as with
    // "CHARSET=;OPTION=", has no value; the charset then falls back to utf8mb4. 67108866 is 2^26 +
    // 2 and OPTION=2 alone leaves Multi false, so only the high bit turns it on. Names match in
    // either case, with blanks around them dropped.
    const TCase cases[] = {
        {"Driver=/usr/lib/libmaodbc.so;Server=127.0.0.1;Port=3306", "127.0.0.1", "", "", "", "utf8mb4", 3306,
         false},
        {"server = h; port = 7 ; db = d;user = u", "h", "d", "u", "", "utf8mb4", 7, false},
        {"SOCKET=/run/mysqld/mysqld.sock;CHARSET=latin1;OPTIONS=67108866", "", "", "",
         "/run/mysqld/mysqld.sock", "latin1", 0, true},
        {"OPTION=2;DESCRIPTION={a; b}", "", "", "", "", "utf8mb4", 0, false},
        {"CHARSET=;OPTION=", "", "", "", "", "utf8mb4", 0, false},
        {"Servername=db2;No_Prompt=1;Description=", "db2", "", "", "", "utf8mb4", 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        std::optional<TMariaDbLogin> login = MariaDbLoginOf({}, c.Text);
        // Leaves the test at the first refused text, before the empty optional would be
        // dereferenced below.
        ASSERT_TRUE(login);
        EXPECT_EQ(login->Host, c.Host);
        EXPECT_EQ(login->Port, c.Port);
        EXPECT_EQ(login->Database, c.Database);
        EXPECT_EQ(login->User, c.User);
        EXPECT_EQ(login->Socket, c.Socket);
        EXPECT_EQ(login->Charset, c.Charset);
        EXPECT_EQ(login->MultiStatements, c.Multi);
    }
}

TEST(MariaDbLogin, AnythingNotUnderstoodIsLeftToTheDriver) {
    // One bad attribute refuses the whole login even beside a good "Server=h". The ports fail for
    // a letter, for exceeding 65535 and for a sign.
    for (const char* text :
         {"Server=h;SSLCA=/etc/ca.pem", "Server=h;SSLVERIFY=1", "InitStmt=set names latin1", "Port=33o6",
          "Port=70000", "Port=-1", "OPTION=lots", "FILEDSN=/tmp/x.dsn"}) {
        EXPECT_FALSE(MariaDbLoginOf({}, text)) << text;
    }
    // The data source is held to the same rule: its unknown attribute refuses the login although
    // the connection string is understood.
    EXPECT_FALSE(MariaDbLoginOf({{"Server", "h"}, {"TLSVERSION", "TLSv1.3"}}, "UID=u"));
}

// A server may read a local file only when the running request names it between quotes.
TEST(MariaDbLocalFiles, OnlyAFileTheRequestNamesBetweenQuotes) {
    struct TCase {
        const char* Text;
        const char* File;
        bool Sent;
    };
    // The file must equal the whole text between two quotes of the same kind: a shorter path, the
    // bare file name or a mismatched closing quote is refused. Where the quoted text stands does
    // not matter, so 'a.csv' counts even after "--".
    const TCase cases[] = {
        {"load data local infile '/home/me/rows.csv' into table t", "/home/me/rows.csv", true},
        {"load data local infile \"/home/me/rows.csv\" into table t", "/home/me/rows.csv", true},
        {"select 1; load data local infile 'b.csv' into table t; -- 'a.csv'", "a.csv", true},
        {"load data local infile '/home/me/rows.csv' into table t", "/home/me/.ssh/id_ed25519", false},
        {"load data local infile '/home/me/rows.csv' into table t", "/home/me/rows", false},
        {"load data local infile '/home/me/rows.csv' into table t", "rows.csv", false},
        {"load data local infile '/home/me/rows.csv\" into table t", "/home/me/rows.csv", false},
        {"select '/etc/passwd' as x", "/etc/passw", false},
        {"", "", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMariaDbLocalFiles::Names(c.Text, c.File), c.Sent) << c.Text << " / " << c.File;
}

} // namespace
