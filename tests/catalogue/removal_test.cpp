// Removing many entries at once, and what a removal tells whoever keeps entry
// indices: the search results keep the index of each found chart and must
// never end up naming another chart.
#include "catalogue/entryremoval.h"
#include "catalogue_testing.h"
#include "memoryviews.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

using cattest::addEntry;
using cattest::s;
using cattest::titles;

// EntryRemoval::of({5, 2, 5}) removes 2 and 5, each once, and newIndex subtracts the removed
// indices below the old one, so 3 becomes 3 - 1 = 2 and 6 becomes 6 - 2 = 4, while a removed
// index, 0 or a negative one maps to 0, meaning no entry.
TEST(EntryRemoval, NewIndicesCloseUpAroundTheRemovedOnes) {
    // The duplicate 5 counts once: if it counted twice, 6 would become 3 instead of 4.
    const EntryRemoval removal = EntryRemoval::of({5, 2, 5});
    const struct {
        const char* name;
        qint32 oldIndex;
        qint32 expected;
    } cases[] = {
        {"below every removal", 1, 1},
        {"removed", 2, 0},
        {"between removals", 3, 2},
        {"just below a removal", 4, 3},
        {"removed twice", 5, 0},
        {"above both", 6, 4},
        {"no entry", 0, 0},
        {"negative", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removal.newIndex(c.oldIndex), c.expected) << c.name;
    EXPECT_EQ(removal.removed(), (std::vector<qint32>{2, 5})) << "sorted, each index once";
    // everything() maps even the first entry to 0, so no index survives it.
    EXPECT_EQ(EntryRemoval::everything().newIndex(1), 0);
}

// The fixture records every removal report together with the entry count seen at that moment.
class Removal : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        // The handler reads lBMSsCount while the report is delivered, so countsSeen shows whether
        // the entries were already gone when the report came.
        list.setEntriesRemovedHandler([this](const EntryRemoval& removal) {
            reports.push_back(removal);
            countsSeen.push_back(list.lBMSsCount());
        });
    }

    // Entries titled "0".."n-1" in the root.
    void fill(int n) {
        // Entries are numbered from 1, so entry k holds the title of k - 1.
        for (int i = 0; i < n; ++i)
            addEntry(list, QString::number(i), 0);
    }

    clsBMSList list;
    std::vector<EntryRemoval> reports;
    std::vector<qint32> countsSeen; // the entry count at each report
};

// A batch removal must match removing each distinct chosen index one at a time from the highest
// down, where no removal shifts an index still to come.
TEST_F(Removal, ManyAtOnceEqualsOneAtATimeFromTheTop) {
    // A fixed seed makes every run draw the same rounds.
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        list.ListClear();
        clsBMSList reference;
        const int n = 1 + int(random() % 60);
        fill(n);
        for (int i = 0; i < n; ++i)
            addEntry(reference, QString::number(i), 0);

        std::vector<qint32> chosen;
        for (int k = int(random() % 30); k > 0; --k)
            chosen.push_back(qint32(random() % (n + 4)) - 1); // also 0, -1 and past the end
        std::vector<qint32> descending = chosen;
        // Reverse iterators sort in descending order, and unique then drops repeats, so the
        // reference never removes an entry's successor by removing the same index twice.
        std::sort(descending.rbegin(), descending.rend());
        descending.erase(std::unique(descending.begin(), descending.end()), descending.end());
        for (qint32 index : descending)
            reference.ListRemove(index);

        // The chosen indices go in unsorted, repeated and out of range, as drawn.
        list.ListRemoveEntries(chosen);
        EXPECT_EQ(titles(list), titles(reference));
    }
}

// The folder comes first, then a..e at 1..5 with b at 2 and d at 4; after a goes, b and d sit at 1
// and 3, and c and e remain at 1 and 2 once the folder goes.
TEST_F(Removal, EveryRemovingOperationReportsOnceWhenTheCatalogueIsWhole) {
    const qint32 folder = list.ListMkDir(s("f"), 0);
    addEntry(list, s("a"), 0);
    addEntry(list, s("b"), folder);
    addEntry(list, s("c"), 0);
    addEntry(list, s("d"), folder);
    addEntry(list, s("e"), 0);

    list.ListRemove(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].removed(), std::vector<qint32>{1});
    // A count of 4 seen inside the handler shows the report comes after a is gone.
    EXPECT_EQ(countsSeen[0], 4);

    list.ListRmDir(folder);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].removed(), (std::vector<qint32>{1, 3})) << "b and d, at their indices before";
    EXPECT_EQ(countsSeen[1], 2) << "reported after the removal is complete";

    // Only e at 2 is removed; the repeated 2 and the 9 past the end change nothing.
    list.ListRemoveEntries({2, 2, 9});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].removed(), std::vector<qint32>{2});

    list.ListClear();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_TRUE(reports[3].removesEverything());
}

// Each call here finds no entry to remove: index 0, an index past the three entries, a folder with
// nothing in it, and a selection that is empty.
TEST_F(Removal, NothingRemovedMeansNoReport) {
    fill(3);
    list.ListMkDir(s("empty"), 0);
    list.ListRemove(0);
    list.ListRemove(4);
    list.ListRemoveEntries({0, -1, 4});
    list.ListRmDir(0);
    list.ListRmDir(1); // a folder without entries
    list.ListRemoveSelected();
    EXPECT_TRUE(reports.empty());
}

// After ExpandList(0), view items 2 and 5 stand for entries 2 and 5, titled "1" and "4", and the
// report names the entries by those indices.
TEST_F(Removal, SelectedItemsAreReportedByTheirIndices) {
    MemoryListView view;
    list.setOListView(&view);
    fill(5);
    list.ExpandList(0);
    view.setItemSelected(2, true);
    view.setItemSelected(5, true);
    list.ListRemoveSelected();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].removed(), (std::vector<qint32>{2, 5}));
    EXPECT_EQ(titles(list), (QStringList{s("0"), s("2"), s("3")}));
}

TEST_F(Removal, LoadingReplacesEverything) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("list.vsk"));
    fill(2);
    ASSERT_TRUE(list.ListSave(path, true));
    // Clearing the reports first makes sure any report checked below comes from the load.
    reports.clear();
    ASSERT_TRUE(list.ListLoad(path, true));
    // back() needs at least one report, and the last one must say that the loaded list replaced
    // every entry.
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.back().removesEverything());
}

// With 3 and 5 removed, source 1 stays 1, 3 is lost and becomes 0, 4 becomes 3, 6 drops past both
// to 4, and 0 stays 0.
TEST_F(Removal, SourceIndicesFollowTheRemovalAndLoseRemovedCharts) {
    clsBMSList results;
    for (qint32 source : {1, 3, 4, 6, 0}) {
        // ListAddtData adds its entry from the global tBMSData, so the global is reset each time
        // and only SourceIndex differs from one entry to the next.
        tBMSData = BMSData{};
        tBMSData.SourceIndex = source;
        results.ListAddtData(0);
    }
    results.RenumberSourceIndex(EntryRemoval::of({3, 5}));
    std::vector<qint32> sources;
    for (qint32 i = 1; i <= results.lBMSsCount(); ++i)
        sources.push_back(results.tables().entries[size_t(i)].SourceIndex);
    EXPECT_EQ(sources, (std::vector<qint32>{1, 0, 3, 4, 0}));

    // After everything() every source index is 0, whatever its value before.
    results.RenumberSourceIndex(EntryRemoval::everything());
    for (qint32 i = 1; i <= results.lBMSsCount(); ++i)
        EXPECT_EQ(results.tables().entries[size_t(i)].SourceIndex, 0);
}

// A search lets the window run between matches; removals made meanwhile must
// not make it skip or repeat an entry.
TEST_F(Removal, FindCursorStaysOnItsEntryThroughRemovals) {
    // x is entry 1, and "hit a" to "hit e" are entries 2 to 6.
    for (const char* title : {"x", "hit a", "hit b", "hit c", "hit d", "hit e"})
        addEntry(list, s(title), 0);
    // A find result of 0 means no match, which shows here as an empty title.
    const auto titleAt = [this](qint32 index) {
        return index > 0 ? list.tables().entries[size_t(index)].Title : QString();
    };
    ASSERT_EQ(titleAt(list.listFindFirst(s("hit"))), s("hit a"));

    // Removing x moves "hit a" to 1 and "hit b" to 2, so the cursor has to move down with them or
    // the next find would skip "hit b".
    list.ListRemove(1); // below the cursor
    const qint32 b = list.listFindNext();
    EXPECT_EQ(titleAt(b), s("hit b"));

    // The cursor's own entry is gone, so the next find must continue from the entries after its
    // place and give "hit c", neither repeating nor skipping one.
    list.ListRemove(b); // the cursor's own entry
    EXPECT_EQ(titleAt(list.listFindNext()), s("hit c"));

    // The last entry's index is the entry count.
    list.ListRemoveEntries({list.lBMSsCount()}); // "hit e", above the cursor
    EXPECT_EQ(titleAt(list.listFindNext()), s("hit d"));
    // Once "hit d" is found, no match is left and the find gives 0.
    EXPECT_EQ(list.listFindNext(), 0);
}

} // namespace
