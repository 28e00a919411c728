#include "platform/name_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbf_fixture.h"
#include "platform/data_files.h"
#include "support/time_limit.h"
#include "support/unprivileged.h"

namespace platform {
namespace {

using testing_support::dbf_bytes;
using testing_support::FixtureRow;
using testing_support::printer_fields;
using testing_support::TempDir;

// In file order; by plain byte order the names go Citizen, Epson FX, Epson FX
// (the second one, equal key, after the first), Epson LQ, Epson LX, HP, Star,
// epson (lower case sorts after every capital).
const std::vector<FixtureRow> kRows = {
    {{"Star NX", "s"}}, {{"Epson LX", "lx"}}, {{"HP", "h"}},        {{"Epson FX", "fx1"}},
    {{"epson", "low"}}, {{"Citizen", "c"}},   {{"Epson LQ", "lq"}}, {{"Epson FX", "fx2"}},
};
const std::vector<int> kSorted = {5, 3, 7, 6, 1, 2, 0, 4};

DbfTable table_of(const std::string& bytes) {
    DbfReadResult read = parse_dbf(bytes, "T.DBF");
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? *read.table : DbfTable{};
}

ino_t inode_of(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class NameIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::write_file(dbf_, dbf_bytes(printer_fields(), kRows));
        table_ = table_of(testing_support::read_file(dbf_));
    }
    NameOrder open() { return open_name_order(table_, dbf_, ntx_, "PR_NAME"); }

    TempDir dir_;
    std::filesystem::path dbf_ = dir_ / "PRCODES.DBF";
    std::filesystem::path ntx_ = dir_ / "PRCODES.NTX";
    DbfTable table_;
};

TEST_F(NameIndexTest, BuiltWhenMissingThenReused) {
    const NameOrder first = open();
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.source, IndexSource::built);
    EXPECT_EQ(first.order, kSorted);
    ASSERT_TRUE(std::filesystem::exists(ntx_));
    const std::string bytes = testing_support::read_file(ntx_);
    const ino_t inode = inode_of(ntx_);

    const NameOrder second = open();
    EXPECT_EQ(second.source, IndexSource::reused) << second.note;
    EXPECT_EQ(second.order, kSorted);
    // Not written again: the same file, the same bytes.
    EXPECT_EQ(inode_of(ntx_), inode);
    EXPECT_EQ(testing_support::read_file(ntx_), bytes);
}

TEST_F(NameIndexTest, RebuiltAfterDeletion) {
    open();
    std::filesystem::remove(ntx_);
    const NameOrder again = open();
    EXPECT_EQ(again.source, IndexSource::built);
    EXPECT_EQ(again.order, kSorted);
    EXPECT_TRUE(std::filesystem::exists(ntx_));
}

TEST_F(NameIndexTest, RebuiltWhenTheTableChanges) {
    open();
    // A name changed in place: same size, same record count, other key column.
    std::vector<FixtureRow> renamed = kRows;
    renamed[5].values[0] = "Zenith";
    testing_support::write_file(dbf_, dbf_bytes(printer_fields(), renamed));
    table_ = table_of(testing_support::read_file(dbf_));
    NameOrder changed = open();
    EXPECT_EQ(changed.source, IndexSource::rebuilt);
    EXPECT_EQ(changed.order, (std::vector<int>{3, 7, 6, 1, 2, 0, 5, 4}));
    EXPECT_EQ(open().source, IndexSource::reused);

    // Only the non-key column changed, but the file grew with a deleted record.
    std::vector<FixtureRow> grown = renamed;
    grown.push_back({{"Amstrad", "a"}, true});
    testing_support::write_file(dbf_, dbf_bytes(printer_fields(), grown));
    table_ = table_of(testing_support::read_file(dbf_));
    changed = open();
    EXPECT_EQ(changed.source, IndexSource::rebuilt);
    EXPECT_EQ(changed.order, (std::vector<int>{3, 7, 6, 1, 2, 0, 5, 4}));
}

TEST_F(NameIndexTest, DamagedIndexIsRebuilt) {
    open();
    const std::string good = testing_support::read_file(ntx_);
    auto with = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    auto position = [](int n) { return std::string{static_cast<char>(n), 0, 0, 0}; };
    const std::pair<const char*, std::string> damages[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 2)},
        {"one position missing", good.substr(0, good.size() - 4)},
        {"trailing bytes", good + "x"},
        {"other magic", with(0, "X")},
        {"other version", with(8, position(2))},
        {"other key field", with(32, "PR_SETUP")},
        {"position out of range", with(48, position(8))},
        {"position twice", with(48, position(3))},
        {"two positions swapped", with(48, position(3) + position(5))},
        {"text", "PRCODES index\n"},
    };
    for (const auto& [what, bytes] : damages) {
        testing_support::write_file(ntx_, bytes);
        const NameOrder order = open();
        EXPECT_EQ(order.source, IndexSource::rebuilt) << what;
        EXPECT_FALSE(order.note.empty()) << what;
        EXPECT_EQ(order.order, kSorted) << what;
        EXPECT_EQ(testing_support::read_file(ntx_), good) << what;
    }
}

// Something that is no file where the index belongs is neither read (a FIFO
// would block, /dev/zero never ends) nor replaced: the order is made in memory
// and a warning says why.
TEST_F(NameIndexTest, WhatIsNoIndexFileIsLeftAloneAndTheOrderKeptInMemory) {
    for (auto kind : testing_support::kNotFiles) {
        SCOPED_TRACE(testing_support::not_a_file_name(kind));
        testing_support::make_not_a_file(ntx_, kind);
        ASSERT_TRUE(testing_support::ends_within(std::chrono::seconds(2), [&] { open(); }));
        const NameOrder order = open();
        ASSERT_TRUE(order.ok()) << order.error;
        EXPECT_EQ(order.source, IndexSource::in_memory);
        EXPECT_EQ(order.order, kSorted);
        EXPECT_EQ(order.warning.rfind("PRCODES.NTX is a ", 0), 0u) << order.warning;
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ntx_)));
        std::filesystem::remove(ntx_);
    }
    // A regular file far too long for an index of this table is rebuilt without
    // being read.
    open();
    const std::string good = testing_support::read_file(ntx_);
    testing_support::write_sparse(ntx_, good, 1u << 30);
    ASSERT_TRUE(testing_support::ends_within(std::chrono::seconds(2), [&] { open(); }));
    testing_support::write_sparse(ntx_, good, 1u << 30);  // the timed run rebuilt it
    const NameOrder rebuilt = open();
    EXPECT_EQ(rebuilt.source, IndexSource::rebuilt);
    EXPECT_TRUE(rebuilt.warning.empty());
    EXPECT_EQ(testing_support::read_file(ntx_), good);
}

TEST_F(NameIndexTest, UnwritableFolderKeepsTheOrderInMemory) {
    // A folder below a regular file can never be written, not even by root.
    testing_support::write_file(dir_ / "plain", "x");
    const NameOrder order =
        open_name_order(table_, dbf_, dir_ / "plain" / "PRCODES.NTX", "PR_NAME");
    ASSERT_TRUE(order.ok());
    EXPECT_EQ(order.source, IndexSource::in_memory);
    EXPECT_NE(order.note.find("order kept in memory"), std::string::npos) << order.note;
    EXPECT_EQ(order.order, kSorted);

    const NameOrder unwanted = open_name_order(table_, dbf_, std::nullopt, "PR_NAME");
    EXPECT_EQ(unwanted.source, IndexSource::in_memory);
    EXPECT_EQ(unwanted.order, kSorted);
    EXPECT_FALSE(std::filesystem::exists(ntx_));
}

// Run as a user whose rights folder permissions hold (root's do not).
TEST_F(NameIndexTest, ReadOnlyFolderKeepsTheOrderInMemory) {
    const auto who = testing_support::unprivileged_user();
    if (!who) GTEST_SKIP() << "no unprivileged user to run as";
    TempDir ro;
    ASSERT_TRUE(testing_support::give_folder(ro.path(), *who));
    std::filesystem::permissions(
        ro.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(dbf_, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    const std::string said = testing_support::as_unprivileged(*who, [&] {
        std::string wrong;
        const NameOrder order = open_name_order(table_, dbf_, ro / "PRCODES.NTX", "PR_NAME");
        if (order.source != IndexSource::in_memory) wrong += "not kept in memory: " + order.note + "\n";
        if (order.order != kSorted) wrong += "not in name order\n";
        if (index_path_for(ro / "PRCODES.DBF") != std::nullopt) wrong += "an index path offered\n";
        return wrong;
    });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(std::filesystem::is_empty(ro.path()));
}

TEST_F(NameIndexTest, MissingKeyField) {
    const NameOrder order = open_name_order(table_, dbf_, ntx_, "PR_MODEL");
    EXPECT_FALSE(order.ok());
    EXPECT_EQ(order.error, "PRCODES.DBF: no field PR_MODEL");
    EXPECT_FALSE(std::filesystem::exists(ntx_));
}

TEST_F(NameIndexTest, SeekNearest) {
    const int name = table_.field_index("PR_NAME");
    const std::vector<int>& order = kSorted;
    // Positions in name order: 0 Citizen, 1 Epson FX, 2 Epson FX, 3 Epson LQ,
    // 4 Epson LX, 5 HP, 6 Star NX, 7 epson.
    const std::pair<const char*, int> cases[] = {
        {"A", 0}, {"C", 0}, {"E", 1}, {"Epson L", 3}, {"Epson LX", 4}, {"F", 5},
        {"H", 5}, {"I", 6}, {"S", 6}, {"Z", 7},       {"e", 7},        {"\x7F", 7},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(seek_nearest(order, table_, name, key), expected) << key;
    }
    EXPECT_EQ(seek_nearest({}, table_, name, "E"), 0);
}

TEST_F(NameIndexTest, JumpByLetterCyclesThroughTheNames) {
    const int name = table_.field_index("PR_NAME");
    const std::vector<int>& order = kSorted;
    // From Citizen, E steps through the four Epson models and starts over.
    std::vector<int> seen;
    int at = 0;
    for (int i = 0; i < 6; ++i) seen.push_back(at = jump_by_letter(order, table_, name, at, 'e'));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    // The only H stays where it is; a letter that begins no name goes to the next name.
    EXPECT_EQ(jump_by_letter(order, table_, name, 5, 'H'), 5);
    EXPECT_EQ(jump_by_letter(order, table_, name, 0, 'G'), 5);
    // From the last name there is no next one, so the letter is sought.
    EXPECT_EQ(jump_by_letter(order, table_, name, 7, 'C'), 0);
    // X sorts before the lower-case name, which is found by the nearest match.
    EXPECT_EQ(jump_by_letter(order, table_, name, 0, 'X'), 7);
}

}  // namespace
}  // namespace platform
