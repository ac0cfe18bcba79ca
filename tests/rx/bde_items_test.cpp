/*
 * Lists the data sources through TBDEItems and checks its cursor when closed, stepped past the
 * end, rewound, and opened with an engine library that cannot be loaded. The items are created
 * without an owner, so the tests free them by hand.
 */
#include "rx/bde_items.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "db/db_errors.h"
#include "db/session.h"
#include "db_test_setup.h"

namespace {

// Closing first makes Open start a new listing even when items is already active. The items are
// left open for the caller.
std::vector<std::string> ReadAll(TBDEItems& items) {
    std::vector<std::string> names;
    items.Close();
    items.Open();
    items.First();
    while (!items.Eof()) {
        names.push_back(items.Fields(0).AsString());
        items.Next();
    }
    return names;
}

TEST(BDEItems, ListsUserAndSystemDataSources) {
    const TDbTestSetup& setup = DbTestSetup();
    TBDEItems* items = Create<TBDEItems>(nullptr);
    EXPECT_EQ(items->ItemType(), TBDEItemType::bdDatabases);
    std::vector<std::string> names = ReadAll(*items);
    std::vector<std::string> expected = setup.UserDsns;
    expected.insert(expected.end(), setup.SystemDsns.begin(), setup.SystemDsns.end());
    // The order of the listing is not checked, but repeats are: a name among both the user and the
    // system sources must be listed twice.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(items->Active()); // stays open after the listing
    items->Free();
}

TEST(BDEItems, EofAndFieldsFollowTheCursor) {
    DbTestSetup();
    TBDEItems* items = Create<TBDEItems>(nullptr);
    EXPECT_TRUE(items->Eof()); // closed
    EXPECT_THROW(items->Fields(0), EDatabaseError);
    items->Open();
    ASSERT_GE(items->RecordCount(), 2);
    std::string first = items->FieldAsString(0);
    items->Next();
    EXPECT_NE(items->FieldAsString(0), first);
    // The cursor is on the second record here, so RecordCount() - 1 steps lead just past the last
    // one: with two records, a single step.
    for (int i = 1; i < items->RecordCount(); ++i) items->Next();
    EXPECT_TRUE(items->Eof());
    items->Next(); // stays past the end
    EXPECT_TRUE(items->Eof());
    EXPECT_THROW(items->Fields(0), EDatabaseError);
    items->First();
    EXPECT_FALSE(items->Eof());
    EXPECT_EQ(items->Fields(0).AsString(), first);
    EXPECT_THROW(items->Fields(1), EDatabaseError);
    items->Close();
    EXPECT_TRUE(items->Eof());
    items->Free();
}

TEST(BDEItems, MissingEngineFailsToOpen) {
    DbTestSetup();
    // The session is on the stack and must outlive the items that point to it, which are freed
    // before the test returns.
    TSession broken(TEngineLibraries{"libodbc-not-installed.so.2", "libodbcinst.so.2", "libsqlite3.so.0"});
    TBDEItems* items = Create<TBDEItems>(nullptr);
    items->SetSession(&broken);
    try {
        items->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        // Searching backwards from position 0 can match only at the start, so this compares the
        // beginning and leaves the rest of the message open.
        EXPECT_EQ(
            e.Message().rfind("Cannot load the database engine library 'libodbc-not-installed.so.2'", 0), 0u)
            << e.Message();
    }
    EXPECT_FALSE(items->Active());
    EXPECT_TRUE(items->Eof());
    items->Free();
}

} // namespace
