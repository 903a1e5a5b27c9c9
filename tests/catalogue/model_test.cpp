// The catalogue's folders, entries, exchange record and find.
#include "catalogue_testing.h"
#include "memoryviews.h"

#include "support/errors.h"

#include <gtest/gtest.h>

namespace {

using cattest::addEntry;
using cattest::dirIds;
using cattest::s;
using cattest::titles;

// Each case starts from resetGlobals, so shared state such as the exchange record tBMSData cannot
// carry over from an earlier test.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    clsBMSList list;
};

TEST_F(Catalogue, StartsWithoutTablesAndWithAnEmptyReservedArea) {
    EXPECT_EQ(list.lBMSsCount(), 0);
    EXPECT_EQ(list.lDirCount(), 0);
    EXPECT_TRUE(list.tables().entries.empty());
    EXPECT_TRUE(list.tables().dirs.empty());
    // The reserved info area is 128 NUL characters.
    EXPECT_EQ(list.sListInfo(), QString(128, QChar(0)));
    // Not even slot 0 exists before something is added.
    EXPECT_THROW(list.GetlBMSsData(0), IndexOutOfRange);
    EXPECT_THROW(list.sDirName(0), IndexOutOfRange);
}

// ListAddtData copies tBMSData into a new slot, GetlBMSsData copies a slot out into tBMSData, and
// SetlBMSsData copies tBMSData back into a slot.
TEST_F(Catalogue, ExchangeRecordCopiesWholeEntriesBothWays) {
    tBMSData.Title = s("曲");
    tBMSData.BPM = 145.5f;
    tBMSData.FileDate = 45000.25;
    tBMSData.DirID = 9;
    list.ListAddtData(0);
    // Blanking the record here proves that the next read really comes from the table.
    tBMSData = BMSData{};

    // The first entry added lands in slot 1. Slot 0 then exists too but stays blank.
    list.GetlBMSsData(1);
    EXPECT_EQ(tBMSData.Title, s("曲"));
    EXPECT_EQ(tBMSData.BPM, 145.5f);
    EXPECT_EQ(tBMSData.DirID, 0) << "ListAddtData puts the entry in the folder it is given";

    tBMSData.Artist = s("誰か");
    list.SetlBMSsData(1);
    EXPECT_EQ(list.tables().entries[1].Artist, s("誰か"));
    // Slot 0 exists now and reads as the blank record.
    list.GetlBMSsData(0);
    EXPECT_EQ(tBMSData, BMSData{});
}

TEST_F(Catalogue, IndicesWithoutSlotAreReportedToTheCaller) {
    addEntry(list, s("a"), 0);
    list.ListMkDir(s("d"), 0);
    // With one entry and one folder, the valid indices are 0 and 1 for both tables. Any other
    // index throws IndexOutOfRange instead of being ignored, both when reading and when writing.
    for (qint32 bad : {-1, 2, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(list.GetlBMSsData(bad), IndexOutOfRange);
        EXPECT_THROW(list.SetlBMSsData(bad), IndexOutOfRange);
        EXPECT_THROW(list.sDirName(bad), IndexOutOfRange);
        EXPECT_THROW(list.setSDirName(bad, s("x")), IndexOutOfRange);
    }
    list.setSDirName(1, s("renamed"));
    EXPECT_EQ(list.sDirName(1), s("renamed"));
}

TEST_F(Catalogue, RemovingAnEntryClosesUpAndBadIndicesChangeNothing) {
    // ListRemove ignores any index outside 1 to count, and slot 0 is never removed.
    for (qint32 bad : {-1, 0, 1}) {
        list.ListRemove(bad); // empty catalogue
        EXPECT_TRUE(list.tables().entries.empty());
    }
    for (const char* t : {"a", "b", "c"})
        addEntry(list, s(t), 0);
    for (qint32 bad : {-1, 0, 4})
        list.ListRemove(bad);
    EXPECT_EQ(titles(list), QStringList({s("a"), s("b"), s("c")}));
    // Removing slot 2 closes the gap, so "c" moves up to slot 2.
    list.ListRemove(2);
    EXPECT_EQ(titles(list), QStringList({s("a"), s("c")}));
}

TEST_F(Catalogue, SwapExchangesEntriesAndIgnoresBadPairs) {
    for (const char* t : {"a", "b", "c"})
        addEntry(list, s(t), 0);
    list.ListSwap(1, 3);
    EXPECT_EQ(titles(list), QStringList({s("c"), s("b"), s("a")}));
    // A swap of an index with itself, or with slot 0, or past the last entry is ignored. Slot 0
    // stays the blank record.
    list.ListSwap(2, 2);
    list.ListSwap(0, 1);
    list.ListSwap(1, 4);
    EXPECT_EQ(titles(list), QStringList({s("c"), s("b"), s("a")}));
    EXPECT_EQ(list.tables().entries[0], BMSData{});
}

// ListRemoveSelected removes the entries behind the selected rows of the list view. Rows 2 and 4
// show "b" and "d". The entry in folder 1 is not shown, so it survives.
TEST_F(Catalogue, SelectedItemsAreRemovedFromTheList) {
    MemoryListView view;
    list.setOListView(&view);
    for (const char* t : {"a", "b", "c", "d", "e"})
        addEntry(list, s(t), 0);
    addEntry(list, s("elsewhere"), 1);
    list.ExpandList(0);
    ASSERT_EQ(view.itemCount(), 5);
    view.setItemSelected(2, true);
    view.setItemSelected(4, true);
    list.ListRemoveSelected();
    EXPECT_EQ(titles(list), QStringList({s("a"), s("c"), s("e"), s("elsewhere")}));

    list.ExpandList(0);
    // ListSelectAll selects every shown row. The entry in folder 1 is again not shown and so is
    // not removed.
    list.ListSelectAll();
    for (int p = 1; p <= view.itemCount(); ++p)
        EXPECT_TRUE(view.itemSelected(p));
    list.ListRemoveSelected();
    EXPECT_EQ(titles(list), QStringList({s("elsewhere")}));
}

// A name and parent that match an existing folder exactly give back its id. Otherwise the new id
// is the current count plus 1.
TEST_F(Catalogue, MakingAFolderReusesAnExactNameUnderTheSameParent) {
    const qint32 a = list.ListMkDir(s("A"), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(list.ListMkDir(s("A"), 0), a);
    EXPECT_EQ(list.lDirCount(), 1);
    // Case and width count.
    EXPECT_EQ(list.ListMkDir(s("a"), 0), 2);
    EXPECT_EQ(list.ListMkDir(s("Ａ"), 0), 3);
    // The same name under another parent is another folder.
    EXPECT_EQ(list.ListMkDir(s("A"), a), 4);
    EXPECT_EQ(list.tables().dirs[4].Parent, a);
    // Slot 0 of the folder table stays a default DirData.
    EXPECT_EQ(list.tables().dirs[0], DirData{});
}

// Folder 2 does not exist yet, and a negative id is no folder either, so 0 is returned and nothing
// is made.
TEST_F(Catalogue, AParentThatIsNoFolderMakesNothing) {
    list.ListMkDir(s("A"), 0);
    EXPECT_EQ(list.ListMkDir(s("B"), 2), 0);
    EXPECT_EQ(list.ListMkDir(s("B"), -128), 0);
    EXPECT_EQ(list.lDirCount(), 1);
}

TEST_F(Catalogue, AtTheFolderLimitNewFoldersFallBackToTheirParent) {
    // Ids must fit the 16-bit parent field; past the last one the caller gets
    // the parent, so what it files there stays visible.
    for (qint32 i = 1; i <= clsBMSList::kMaxFolders; ++i)
        ASSERT_EQ(list.ListMkDir(QString::number(i), 0), i);
    // At the limit, the parent id passed in comes back, here 7, or 0 for the root.
    EXPECT_EQ(list.ListMkDir(s("one more"), 7), 7);
    EXPECT_EQ(list.ListMkDir(s("one more"), 0), 0);
    EXPECT_EQ(list.lDirCount(), clsBMSList::kMaxFolders);
    // Existing folders are still found.
    EXPECT_EQ(list.ListMkDir(s("32767"), 0), 32767);
}

// Folders 1, 2 (in 1), 3 (in 2), 4 (in 1), with one entry in each and one
// in the root, shown in a tree.
class FolderRemoval : public Catalogue {
protected:
    // The tree is attached before the folders are made. ExpandTree then adds the four folder nodes
    // to root, "sresult" and "duplicates", which gives seven nodes in all.
    void SetUp() override {
        Catalogue::SetUp();
        list.setOTreeView(&tree);
        ASSERT_EQ(list.ListMkDir(s("one"), 0), 1);
        ASSERT_EQ(list.ListMkDir(s("two"), 1), 2);
        ASSERT_EQ(list.ListMkDir(s("three"), 2), 3);
        ASSERT_EQ(list.ListMkDir(s("four"), 1), 4);
        // Entries 1 to 5 are "in 0" to "in 4", each filed in the folder of that number.
        for (qint32 d : {0, 1, 2, 3, 4})
            addEntry(list, QStringLiteral("in %1").arg(d), d);
        list.ExpandTree();
    }
    MemoryTreeView tree;
};

TEST_F(FolderRemoval, RenumbersFoldersEntriesAndNodeKeys) {
    // Removing 2 also removes its subfolder 3 and the entries of both. Folder "four" moves down to
    // id 2, keeps parent 1, and its entry's DirID and its tree key "#4" are renumbered to match.
    EXPECT_EQ(list.ListRmDir(2), 0);
    ASSERT_EQ(list.lDirCount(), 2);
    EXPECT_EQ(list.tables().dirs[2].Name, s("four"));
    EXPECT_EQ(list.tables().dirs[2].Parent, 1);
    EXPECT_EQ(titles(list), QStringList({s("in 0"), s("in 1"), s("in 4")}));
    EXPECT_EQ(dirIds(list), (std::vector<qint32>{0, 1, 2}));
    EXPECT_EQ(tree.nodeText(s("#2")), s("four"));
    EXPECT_EQ(tree.parentKey(s("#2")), s("#1"));
    EXPECT_FALSE(tree.hasNode(s("#3")));
    EXPECT_FALSE(tree.hasNode(s("#4")));
    EXPECT_EQ(tree.nodeCount(), 5); // root, search, duplicates, #1, #2
}

TEST_F(FolderRemoval, RootAndUnknownIdsChangeNothing) {
    // Id 0 is the root, and 5 and 40000 name no folder, so each call returns 0 and leaves both
    // tables and all seven tree nodes alone.
    const CatalogueTables before = list.tables();
    for (qint32 id : {0, -1, 5, 40000})
        EXPECT_EQ(list.ListRmDir(id), 0);
    EXPECT_EQ(list.tables(), before);
    EXPECT_EQ(tree.nodeCount(), 7);
}

TEST_F(FolderRemoval, MovedFolderUnderAYoungerOneIsShownAndRemovedWithIt) {
    // "one" (1) goes under "three" (3): its parent now has a higher id.
    ASSERT_EQ(list.ListMvDir(4, 0), 1); // keep "four" outside of what is removed
    ASSERT_EQ(list.ListMvDir(2, 0), 1);
    // Each successful move returns 1. The tree node is moved under its new parent and becomes the
    // selected node.
    ASSERT_EQ(list.ListMvDir(1, 3), 1);
    EXPECT_EQ(tree.parentKey(s("#1")), s("#3"));
    EXPECT_EQ(tree.selectedKey(), s("#1"));

    // A tree built from nothing still puts it under its parent.
    MemoryTreeView fresh;
    list.setOTreeView(&fresh);
    list.ExpandTree();
    EXPECT_EQ(fresh.parentKey(s("#1")), s("#3"));
    EXPECT_EQ(fresh.parentKey(s("#3")), s("#2"));
    EXPECT_EQ(fresh.nodeCount(), 7);

    // Removing "two" takes "three" and "one" below it, though "one" has the lower id.
    list.ListRmDir(2);
    ASSERT_EQ(list.lDirCount(), 1);
    EXPECT_EQ(list.tables().dirs[1].Name, s("four"));
    EXPECT_EQ(list.tables().dirs[1].Parent, 0);
    EXPECT_EQ(titles(list), QStringList({s("in 0"), s("in 4")}));
    EXPECT_EQ(dirIds(list), (std::vector<qint32>{0, 1}));
    // The fixed nodes follow the root's subtree in display order.
    EXPECT_EQ(fresh.keysInDisplayOrder(), QStringList({s("#0"), s("#1"), s("sresult"), s("duplicates")}));
    EXPECT_EQ(fresh.nodeText(s("#1")), s("four"));
}

// Each case first makes the moves in before, each of which must succeed. It then expects result, 1
// or 0, from moving dirID under dirTo.
struct MoveCase {
    const char* name;
    std::vector<std::pair<qint32, qint32>> before; // moves made first
    qint32 dirID;
    qint32 dirTo;
    qint32 result;
};

class FolderMove : public FolderRemoval, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FolderMove, RefusesLoopsAndUnknownFolders) {
    const MoveCase& c = GetParam();
    for (auto [id, to] : c.before)
        ASSERT_EQ(list.ListMvDir(id, to), 1);
    const CatalogueTables before = list.tables();
    // A refused move must leave the tables unchanged. A successful one sets the parent, moves the
    // tree node and selects it.
    EXPECT_EQ(list.ListMvDir(c.dirID, c.dirTo), c.result);
    if (c.result == 0) {
        EXPECT_EQ(list.tables(), before);
    } else {
        EXPECT_EQ(list.tables().dirs[size_t(c.dirID)].Parent, c.dirTo);
        EXPECT_EQ(tree.parentKey(clsBMSList::KeyFor(c.dirID)), clsBMSList::KeyFor(c.dirTo));
        EXPECT_EQ(tree.selectedKey(), clsBMSList::KeyFor(c.dirID));
    }
}

// A move is refused when the target is the folder itself or one of its descendants, or when either
// id is the root as the moved folder or an unknown folder. In IntoItsDirectChild, folder 3 sits in
// 2, so 2 cannot go into 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderMove,
    ::testing::Values(MoveCase{"OntoItself", {}, 2, 2, 0}, MoveCase{"IntoItsOwnSubfolder", {}, 1, 3, 0},
                      MoveCase{"IntoItsDirectChild", {}, 2, 3, 0},
                      // 1 under 2 and 3 under 1: the walk up from 3 passes 1 and goes on to 2.
                      MoveCase{"LoopThroughFolderOne", {{2, 0}, {1, 2}, {3, 1}}, 2, 3, 0},
                      MoveCase{"TheRoot", {}, 0, 1, 0}, MoveCase{"UnknownFolder", {}, 5, 0, 0},
                      MoveCase{"UnknownTarget", {}, 3, 9, 0}, MoveCase{"ToTheRoot", {}, 3, 0, 1},
                      MoveCase{"ToASibling", {}, 2, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class Find : public Catalogue {
protected:
    // Entries 3 and 4 carry no text that find searches. The word in entry 5 is found only in its
    // fifth argument, "Rock abc".
    void SetUp() override {
        Catalogue::SetUp();
        addEntry(list, s("nothing"), 0);                          // 1
        addEntry(list, s("xABCx"), 0);                            // 2
        addEntry(list, {}, 0, {}, {}, s("/abc/in-the-path.bms")); // 3: file names do not count
        addEntry(list, {}, 0);                                    // 4: no text at all
        addEntry(list, s("t"), 0, s("a"), s("Rock abc"));         // 5
    }
};

TEST_F(Find, CursorWalksTheMatchesAndStartsOverAfterTheLast) {
    // listFindFirst returns the first matching entry number, and listFindNext goes on from the
    // last match. After the last match it returns 0 once and then starts again from the first.
    EXPECT_EQ(list.listFindFirst(s("abc")), 2);
    EXPECT_EQ(list.listFindNext(), 5);
    EXPECT_EQ(list.listFindNext(), 0);
    EXPECT_EQ(list.listFindNext(), 2);
}

TEST_F(Find, EmptyWordMatchesEveryEntryWithSomeText) {
    // Calls to listFindNext are made until 0 comes back. Entries 1, 2 and 5 match, while 3 (only a
    // file name) and 4 (no text) do not.
    std::vector<qint32> found{list.listFindFirst(QString())};
    while (found.back() != 0)
        found.push_back(list.listFindNext());
    EXPECT_EQ(found, (std::vector<qint32>{1, 2, 5, 0}));
}

TEST_F(Find, LetterCaseIsIgnoredInEveryScript) {
    addEntry(list, s("ＡＢＣ full width"), 0); // 6
    addEntry(list, s("ΑΒΓ"), 0);               // 7
    // Full-width Latin and Greek letters match without regard to case. Text that appears only in
    // the file name is never found.
    EXPECT_EQ(list.listFindFirst(s("ａｂｃ")), 6);
    EXPECT_EQ(list.listFindFirst(s("αβγ")), 7);
    EXPECT_EQ(list.listFindFirst(s("K ABC")), 5) << "the word is one string, spaces included";
    EXPECT_EQ(list.listFindFirst(s("in-the-path")), 0);
}

TEST(CatalogueKeys, NumberIsReadFromTheSecondCharacter) {
    // KeyFor puts "#" before the number. NumberOfKey reads a signed number from the second
    // character on, stops at the first non-digit, gives 0 for a key without one, and gives 0 for
    // the eleven-digit number.
    EXPECT_EQ(clsBMSList::KeyFor(12), s("#12"));
    EXPECT_EQ(clsBMSList::NumberOfKey(s("#12")), 12);
    EXPECT_EQ(clsBMSList::NumberOfKey(s("#0")), 0);
    EXPECT_EQ(clsBMSList::NumberOfKey(s("sresult")), 0);
    EXPECT_EQ(clsBMSList::NumberOfKey(s("#7x")), 7);
    EXPECT_EQ(clsBMSList::NumberOfKey(s("#-3")), -3);
    EXPECT_EQ(clsBMSList::NumberOfKey(s("#99999999999")), 0);
}

} // namespace
