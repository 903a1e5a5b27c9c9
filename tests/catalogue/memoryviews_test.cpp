// The in-memory views stand in for the real controls in every catalogue test,
// so they must refuse and move exactly where the controls do.
#include "memoryviews.h"

#include <gtest/gtest.h>

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

class MemoryTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.addNode({}, s("#0"), s("root"), s("ROOT"), s("ROOT")));
        ASSERT_TRUE(tree.addNode(s("#0"), s("#1"), s("a"), s("CLOSE"), s("OPEN")));
        ASSERT_TRUE(tree.addNode(s("#1"), s("#2"), s("b"), s("CLOSE"), s("OPEN")));
        ASSERT_TRUE(tree.addNode(s("#0"), s("#3"), s("c"), s("CLOSE"), s("OPEN")));
    }
    MemoryTreeView tree;
};

// Key "#1" is already taken, so the add is refused and the existing node keeps its text "a", as
// the next line checks.
TEST_F(MemoryTree, AddFailsOnDuplicateKeyOrMissingParent) {
    EXPECT_FALSE(tree.addNode(s("#0"), s("#1"), s("again"), {}, {}));
    EXPECT_EQ(tree.nodeText(s("#1")), s("a"));
    // Parent "#9" was never added, so nothing is made and the display order stays the depth-first
    // order of the fixture: #0, #1 with its child #2, then #3.
    EXPECT_FALSE(tree.addNode(s("#9"), s("#4"), s("orphan"), {}, {}));
    EXPECT_FALSE(tree.hasNode(s("#4")));
    EXPECT_EQ(tree.keysInDisplayOrder(), QStringList({s("#0"), s("#1"), s("#2"), s("#3")}));
}

TEST_F(MemoryTree, RemoveTakesTheSubtreeAndItsSelection) {
    ASSERT_TRUE(tree.selectNode(s("#2")));
    // Removing "#1" takes its child "#2" with it. Because the selected node went away, the
    // selection becomes the empty key. A second removal of the same key fails.
    ASSERT_TRUE(tree.removeNode(s("#1")));
    EXPECT_FALSE(tree.hasNode(s("#2")));
    EXPECT_EQ(tree.selectedKey(), QString());
    EXPECT_EQ(tree.childKeys(s("#0")), QStringList({s("#3")}));
    EXPECT_FALSE(tree.removeNode(s("#1")));
}

TEST_F(MemoryTree, RekeyingKeepsPlaceChildrenAndSelection) {
    ASSERT_TRUE(tree.selectNode(s("#1")));
    // Renaming to a key another node already uses is refused.
    EXPECT_FALSE(tree.setNodeKey(s("#1"), s("#3"))); // taken
    ASSERT_TRUE(tree.setNodeKey(s("#1"), s("#7")));
    // The renamed node keeps its place before "#3", its child "#2" now reports "#7" as parent, and
    // the selection follows the new key.
    EXPECT_EQ(tree.childKeys(s("#0")), QStringList({s("#7"), s("#3")}));
    EXPECT_EQ(tree.parentKey(s("#2")), s("#7"));
    EXPECT_EQ(tree.selectedKey(), s("#7"));
}

TEST_F(MemoryTree, NodeAtFollowsTheRows) {
    // nodeAt reads only the vertical coordinate against the displayed rows. A y just past two row
    // heights lands on the third row, "#2". Row ten lies past the four rows and gives the empty
    // key.
    EXPECT_EQ(tree.nodeAt(5, 0), s("#0"));
    EXPECT_EQ(tree.nodeAt(5, 2 * MemoryTreeView::kRowHeight + 1), s("#2"));
    EXPECT_EQ(tree.nodeAt(5, 10 * MemoryTreeView::kRowHeight), QString());
}

// Four columns A to D, each 10 wide and left aligned, are added so that creation order and display
// order start out the same.
class MemoryList : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : {"A", "B", "C", "D"})
            ASSERT_TRUE(list.addColumn(s(key), s(key), 10, ColumnAlign::Left));
    }
    MemoryListView list;
};

TEST_F(MemoryList, MovingToPositionOneShiftsTheOthersRight) {
    // Display positions are 1-based. Moving C to 1 pushes A and B one place right, so A goes from
    // 1 to 2.
    ASSERT_TRUE(list.setColumnDisplayPosition(s("C"), 1));
    EXPECT_EQ(list.columnKeysInDisplayOrder(), QStringList({s("C"), s("A"), s("B"), s("D")}));
    EXPECT_EQ(list.columnDisplayPosition(s("A")), 2);
    // From C, A, B, D, moving C to the last position 4 lets A, B and D each close up one place to
    // the left.
    ASSERT_TRUE(list.setColumnDisplayPosition(s("C"), 4));
    EXPECT_EQ(list.columnKeysInDisplayOrder(), QStringList({s("A"), s("B"), s("D"), s("C")}));
    // Creation order is untouched by moves.
    EXPECT_EQ(list.columnKey(3), s("C"));
    // An unknown key is refused, and so is position 5 with only four columns. An unknown key reads
    // as position 0.
    EXPECT_FALSE(list.setColumnDisplayPosition(s("X"), 1));
    EXPECT_FALSE(list.setColumnDisplayPosition(s("A"), 5));
    EXPECT_EQ(list.columnDisplayPosition(s("X")), 0);
}

// Duplicate keys are compared with the real control in tests/controls.
TEST_F(MemoryList, ItemsKeepSubItemsPerColumnAndFocusFollowsRemoval) {
    // addItem returns the new item's 1-based index.
    EXPECT_EQ(list.addItem(s("#1"), s("one")), 1);
    EXPECT_EQ(list.addItem(s("#2"), s("two")), 2);
    list.setSubItem(2, s("B"), s("b2"));
    // A sub-item for a column that does not exist is dropped, so reading it back gives the empty
    // string.
    list.setSubItem(2, s("Z"), s("nowhere"));
    EXPECT_EQ(list.subItemText(2, s("B")), s("b2"));
    EXPECT_EQ(list.subItemText(2, s("Z")), QString());
    list.setFocusedItem(2);
    // Removing item 1 moves "#2" down to index 1, and the focus follows it from 2 to 1.
    list.removeItem(1);
    EXPECT_EQ(list.itemKey(1), s("#2"));
    EXPECT_EQ(list.focusedItem(), 1);
    // The key "#1" is free again after its removal, and the new item takes the next index, 2.
    EXPECT_EQ(list.addItem(s("#1"), s("back")), 2);
}

// Updates nest, so only "#3" counts as added outside an update: "#2" comes while the depth is
// still 1, and "#3" comes after the depth is back to 0.
TEST_F(MemoryList, CountsItemsAddedOutsideAnUpdate) {
    list.beginUpdate();
    list.beginUpdate();
    list.addItem(s("#1"), {});
    list.endUpdate();
    list.addItem(s("#2"), {});
    list.endUpdate();
    list.addItem(s("#3"), {});
    EXPECT_EQ(list.itemsAddedOutsideUpdate(), 1);
    EXPECT_EQ(list.updateDepth(), 0);
}

} // namespace
