// The folder tree on a real widget: the node operations the catalogue relies
// on, and the events the window's handlers receive from mouse and keyboard.
#include "controls/inputcodes.h"
#include "controls/pictures.h"
#include "controls/treecontrol.h"
#include "support/cp932.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The closed picture is shown normally and the open one when selected, as nodeImage and
// nodeSelectedImage report.
const QString kClose = QStringLiteral("CLOSE");
const QString kOpen = QStringLiteral("OPEN");

// The constructor builds the tree without showing it; tests that need positions on screen call
// showAll first.
class TreeControlTest : public ::testing::Test {
protected:
    TreeControlTest()
        : tree(pictures::folderImages()) {
        tree.resize(300, 400);
        // #0 ─┬─ #1 ─┬─ #3
        //     │      └─ #4
        //     └─ #2
        // sresult
        EXPECT_TRUE(tree.addNode({}, u"#0"_s, u"Root"_s, u"ROOT"_s, u"ROOT"_s));
        // Arguments are the parent key (empty for top level), key, text, picture and selected
        // picture.
        EXPECT_TRUE(tree.addNode({}, u"sresult"_s, u"Results"_s, u"SRESULT"_s, u"SRESULT"_s));
        EXPECT_TRUE(tree.addNode(u"#0"_s, u"#1"_s, u"One"_s, kClose, kOpen));
        EXPECT_TRUE(tree.addNode(u"#0"_s, u"#2"_s, u"Two"_s, kClose, kOpen));
        EXPECT_TRUE(tree.addNode(u"#1"_s, u"#3"_s, u"Three"_s, kClose, kOpen));
        EXPECT_TRUE(tree.addNode(u"#1"_s, u"#4"_s, u"Four"_s, kClose, kOpen));
    }

    // Shows the tree with every node open, so that each has a place on screen.
    void showAll() {
        tree.expandAll();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // The rectangle is in viewport coordinates, as itemAt and the clicks sent to the viewport
    // expect.
    QPoint centreOf(const QString& key) const { return tree.nodeRect(key).center(); }

    TreeControl tree;
};

TEST_F(TreeControlTest, AddKeepsOrderAndParents) {
    EXPECT_EQ(tree.childKeys({}), (QStringList{u"#0"_s, u"sresult"_s}));
    EXPECT_EQ(tree.childKeys(u"#0"_s), (QStringList{u"#1"_s, u"#2"_s}));
    EXPECT_EQ(tree.childCount(u"#1"_s), 2);
    EXPECT_EQ(tree.parentKey(u"#4"_s), u"#1"_s);
    EXPECT_EQ(tree.parentKey(u"#0"_s), QString());
    EXPECT_EQ(tree.nodeText(u"#3"_s), u"Three"_s);
    EXPECT_EQ(tree.nodeImage(u"#3"_s), kClose);
    EXPECT_EQ(tree.nodeSelectedImage(u"#3"_s), kOpen);
}

TEST_F(TreeControlTest, AddFailsWithoutEffect) {
    const struct {
        const char* what;
        QString parent;
        QString key;
    } refused[] = {
        {"key taken by a child", u"#0"_s, u"#3"_s},
        {"key taken by a top-level node", {}, u"#0"_s},
        {"missing parent", u"#99"_s, u"#5"_s},
        {"empty key", u"#0"_s, {}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(tree.addNode(c.parent, c.key, u"Other"_s, kClose, kOpen)) << c.what;
        // Only the last two cases use #5; the taken-key cases are checked after the loop, where #3
        // and the child counts must be unchanged.
        EXPECT_FALSE(tree.hasNode(u"#5"_s)) << c.what;
    }
    EXPECT_EQ(tree.nodeText(u"#3"_s), u"Three"_s);
    EXPECT_EQ(tree.parentKey(u"#3"_s), u"#1"_s);
    EXPECT_EQ(tree.childCount(u"#0"_s), 2);
    // Still just #0 and sresult.
    EXPECT_EQ(tree.topLevelItemCount(), 2);
}

TEST_F(TreeControlTest, RemoveTakesTheSubtreeAndFreesItsKeys) {
    // Removing #1 also removes its children #3 and #4.
    ASSERT_TRUE(tree.removeNode(u"#1"_s));
    for (const QString& key : {u"#1"_s, u"#3"_s, u"#4"_s})
        EXPECT_FALSE(tree.hasNode(key)) << key.toStdString();
    EXPECT_EQ(tree.childKeys(u"#0"_s), QStringList{u"#2"_s});
    // A key already removed with its parent cannot be removed again.
    EXPECT_FALSE(tree.removeNode(u"#3"_s));
    // The keys can be used again.
    EXPECT_TRUE(tree.addNode(u"#2"_s, u"#3"_s, u"Again"_s, kClose, kOpen));
    EXPECT_EQ(tree.parentKey(u"#3"_s), u"#2"_s);
}

TEST_F(TreeControlTest, ClearRemovesEveryNode) {
    tree.clearNodes();
    EXPECT_FALSE(tree.hasNode(u"#0"_s));
    EXPECT_TRUE(tree.childKeys({}).isEmpty());
    EXPECT_TRUE(tree.addNode({}, u"#0"_s, u"Root"_s, u"ROOT"_s, u"ROOT"_s));
}

TEST_F(TreeControlTest, RekeyMovesTheLookup) {
    // Rekeying keeps the node's place and children, so #3 now reports #7 as its parent and the old
    // key is free.
    ASSERT_TRUE(tree.setNodeKey(u"#1"_s, u"#7"_s));
    EXPECT_FALSE(tree.hasNode(u"#1"_s));
    EXPECT_EQ(tree.nodeText(u"#7"_s), u"One"_s);
    EXPECT_EQ(tree.parentKey(u"#3"_s), u"#7"_s);
    EXPECT_TRUE(tree.addNode(u"#7"_s, u"#1"_s, u"New one"_s, kClose, kOpen));

    // Each refusal leaves both nodes under their old keys and texts.
    EXPECT_FALSE(tree.setNodeKey(u"#2"_s, u"#3"_s)) << "taken key";
    EXPECT_FALSE(tree.setNodeKey(u"#99"_s, u"#98"_s)) << "missing node";
    EXPECT_FALSE(tree.setNodeKey(u"#2"_s, {})) << "empty key";
    EXPECT_EQ(tree.nodeText(u"#2"_s), u"Two"_s);
    EXPECT_EQ(tree.nodeText(u"#3"_s), u"Three"_s);
}

TEST_F(TreeControlTest, TextAndTag) {
    EXPECT_TRUE(tree.setNodeText(u"#2"_s, u"二つ目"_s));
    EXPECT_TRUE(tree.setNodeTag(u"#0"_s, u"root"_s));
    EXPECT_EQ(tree.nodeText(u"#2"_s), u"二つ目"_s);
    EXPECT_EQ(tree.nodeTag(u"#0"_s), u"root"_s);
    // A node never given a tag reads back empty.
    EXPECT_EQ(tree.nodeTag(u"#2"_s), QString());
    EXPECT_FALSE(tree.setNodeText(u"#99"_s, u"x"_s));
    EXPECT_FALSE(tree.setNodeTag(u"#99"_s, u"x"_s));
}

// A folder name from a list file with bytes that are no character (82 before
// a blank, FF) and ≒ in its NEC form.
QString oddName() {
    return cp932::decodeLossless("\x82 pack \x87\x90\xFF");
}

TEST_F(TreeControlTest, BytesThatAreNoCharacterShowAsReplacementCharactersAndStayInTheText) {
    ASSERT_TRUE(tree.setNodeText(u"#2"_s, oddName()));
    ASSERT_TRUE(tree.addNode(u"#2"_s, u"#5"_s, oddName(), kClose, kOpen));
    showAll();
    for (const QString& key : {u"#2"_s, u"#5"_s}) {
        EXPECT_EQ(tree.nodeText(key), oddName());
        // Looked up by position, so this reads what the widget shows, while nodeText above gives
        // back the stored string.
        const QTreeWidgetItem* item = tree.itemAt(centreOf(key));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), u"\uFFFD pack ≒\uFFFD"_s);
    }
}

TEST_F(TreeControlTest, SelectingShowsTheNodeAndItsSelectedPicture) {
    showAll();
    // Collapsing first means selectNode itself must open #0 and #1 for #4 to get a non-empty
    // rectangle.
    tree.collapseAll();
    ASSERT_TRUE(tree.selectNode(u"#4"_s));
    EXPECT_EQ(tree.selectedKey(), u"#4"_s);
    EXPECT_FALSE(tree.nodeRect(u"#4"_s).isEmpty()) << "parents opened";

    // first() is the base 16-pixel picture, the size the icon is rendered at below.
    const QImage openPicture = pictures::folderImages().resolutions(kOpen).first().toImage();
    const QImage closedPicture = pictures::folderImages().resolutions(kClose).first().toImage();
    // The icon a node carries swaps its picture with the selection.
    const QTreeWidgetItem* item = tree.itemAt(centreOf(u"#4"_s));
    ASSERT_NE(item, nullptr);
    // Selected mode gives the open picture and Normal mode the closed one, from the two keys given
    // to addNode.
    EXPECT_EQ(item->icon(0).pixmap(16, QIcon::Selected).toImage(), openPicture);
    EXPECT_EQ(item->icon(0).pixmap(16, QIcon::Normal).toImage(), closedPicture);
}

TEST_F(TreeControlTest, NodeAtFindsNodesAndEmptySpace) {
    showAll();
    for (const QString& key : {u"#0"_s, u"#3"_s, u"sresult"_s}) {
        const QPoint p = centreOf(key);
        EXPECT_EQ(tree.nodeAt(p.x(), p.y()), key);
    }
    // With all six rows open, a point near the bottom of the 300×400 tree lies below the last row,
    // so it finds no node.
    EXPECT_EQ(tree.nodeAt(10, 390), QString());
}

TEST_F(TreeControlTest, DropHighlightFollowsKeysAndRemovals) {
    // The highlight is held by key: it follows a rekey and is cleared when its node goes.
    tree.setDropHighlight(u"#3"_s);
    EXPECT_EQ(tree.dropHighlight(), u"#3"_s);
    tree.setDropHighlight(u"#99"_s);
    EXPECT_EQ(tree.dropHighlight(), QString()) << "a missing node highlights nothing";
    tree.setDropHighlight(u"#3"_s);
    ASSERT_TRUE(tree.setNodeKey(u"#3"_s, u"#8"_s));
    EXPECT_EQ(tree.dropHighlight(), u"#8"_s);
    // #8 was #3, a child of #1, so removing #1 takes the highlighted node with it.
    ASSERT_TRUE(tree.removeNode(u"#1"_s));
    EXPECT_EQ(tree.dropHighlight(), QString());
    tree.setDropHighlight(u"#2"_s);
    tree.setDropHighlight({});
    EXPECT_EQ(tree.dropHighlight(), QString());
}

TEST_F(TreeControlTest, DropHighlightIsDrawnAsSelected) {
    showAll();
    const QRect rect = tree.nodeRect(u"#2"_s);
    // The row's pixels are grabbed before and after; highlighting must change the drawing, and
    // clearing must restore it exactly.
    const QImage before = tree.viewport()->grab(rect).toImage();
    tree.setDropHighlight(u"#2"_s);
    const QImage highlighted = tree.viewport()->grab(rect).toImage();
    EXPECT_NE(before, highlighted);
    tree.setDropHighlight({});
    EXPECT_EQ(tree.viewport()->grab(rect).toImage(), before);
}

TEST_F(TreeControlTest, ClickOnANodeReportsItsKey) {
    showAll();
    QSignalSpy clicks(&tree, &TreeControl::nodeClick);
    QSignalSpy downs(&tree, &TreeControl::mouseDown);
    const QPoint p = centreOf(u"#3"_s);
    // Shift is held so that mouseDown can be checked to report button, modifier code, x and y in
    // that order.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ShiftModifier, p);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), u"#3"_s);
    EXPECT_EQ(tree.selectedKey(), u"#3"_s);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].toInt(), inputcodes::kLeftButton);
    EXPECT_EQ(downs[0][1].toInt(), inputcodes::kShift);
    EXPECT_EQ(downs[0][2].toInt(), p.x());
    EXPECT_EQ(downs[0][3].toInt(), p.y());
    // Clicking the chosen node again reports it again.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(TreeControlTest, RightClickLeavesTheSelection) {
    showAll();
    ASSERT_TRUE(tree.selectNode(u"#2"_s));
    QSignalSpy clicks(&tree, &TreeControl::nodeClick);
    QSignalSpy ups(&tree, &TreeControl::mouseUp);
    // A right click over another node reports only mouseUp: no nodeClick and no change of
    // selection.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, centreOf(u"#3"_s));
    EXPECT_EQ(tree.selectedKey(), u"#2"_s);
    EXPECT_EQ(clicks.size(), 0);
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0][0].toInt(), inputcodes::kRightButton);
}

TEST_F(TreeControlTest, ClickInEmptySpaceChoosesNothing) {
    showAll();
    QSignalSpy clicks(&tree, &TreeControl::nodeClick);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(10, 390));
    EXPECT_EQ(clicks.size(), 0);
}

TEST_F(TreeControlTest, KeysArriveAsVirtualKeyCodes) {
    showAll();
    QSignalSpy keys(&tree, &TreeControl::keyDown);
    QTest::keyClick(&tree, Qt::Key_Delete);
    QTest::keyClick(&tree, Qt::Key_F2, Qt::ControlModifier);
    // The Ctrl key itself comes first, as a key of its own.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0][0].toInt(), inputcodes::kKeyDelete);
    // With no modifier held, the second argument is 0.
    EXPECT_EQ(keys[0][1].toInt(), 0);
    EXPECT_EQ(keys[1][0].toInt(), 17);
    EXPECT_EQ(keys[2][0].toInt(), inputcodes::kKeyF2);
    EXPECT_EQ(keys[2][1].toInt(), inputcodes::kCtrl);
}

TEST_F(TreeControlTest, MovingWithTheKeysChoosesNodes) {
    showAll();
    ASSERT_TRUE(tree.selectNode(u"#1"_s));
    QSignalSpy clicks(&tree, &TreeControl::nodeClick);
    // With all nodes open, Down from #1 lands on its first child #3, and a move by key emits
    // nodeClick as a click would.
    QTest::keyClick(&tree, Qt::Key_Down);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), u"#3"_s);
    EXPECT_EQ(tree.selectedKey(), u"#3"_s);
}

// Label editing: F2 and the menu start it through startLabelEdit; the handlers
// may refuse to start, and may refuse the new text.
class LabelEditTest : public TreeControlTest {
protected:
    // Runs after the fixture constructor has built the tree; focus is set so that key presses
    // reach the tree.
    void SetUp() override {
        showAll();
        tree.setFocus();
        ASSERT_TRUE(tree.selectNode(u"#2"_s));
    }

    // The editor is a QLineEdit under the viewport; none is found while no edit is open.
    QLineEdit* editor() const { return tree.viewport()->findChild<QLineEdit*>(); }

    // Selecting all first makes the typed text replace the old name; processEvents lets the commit
    // finish before the checks.
    void typeAndPress(const QString& text, Qt::Key key) {
        QLineEdit* line = editor();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, key);
        QCoreApplication::processEvents();
    }
};

TEST_F(LabelEditTest, RoundTripStoresTheNewText) {
    QSignalSpy before(&tree, &TreeControl::beforeLabelEdit);
    QSignalSpy after(&tree, &TreeControl::afterLabelEdit);
    // beforeLabelEdit carries the selected node's key before the editor opens.
    tree.startLabelEdit();
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0][0].toString(), u"#2"_s);
    typeAndPress(u"Renamed"_s, Qt::Key_Return);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0][0].toString(), u"#2"_s);
    EXPECT_EQ(after[0][1].toString(), u"Renamed"_s);
    EXPECT_EQ(tree.nodeText(u"#2"_s), u"Renamed"_s);
}

TEST_F(LabelEditTest, HandlerCanRefuseToStart) {
    QObject::connect(&tree, &TreeControl::beforeLabelEdit,
                     [](const QString&, bool* cancel) { *cancel = true; });
    tree.startLabelEdit();
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(LabelEditTest, HandlerCanRefuseTheNewText) {
    QObject::connect(&tree, &TreeControl::afterLabelEdit,
                     [](const QString&, const QString&, bool* cancel) { *cancel = true; });
    tree.startLabelEdit();
    typeAndPress(u"Refused"_s, Qt::Key_Return);
    EXPECT_EQ(tree.nodeText(u"#2"_s), u"Two"_s);
}

TEST_F(LabelEditTest, NameLeftAsItWasKeepsItsBytes) {
    ASSERT_TRUE(tree.setNodeText(u"#2"_s, oddName()));
    QSignalSpy after(&tree, &TreeControl::afterLabelEdit);
    tree.startLabelEdit();
    ASSERT_NE(editor(), nullptr);
    // Committing without a change reports the stored string, not the one shown with replacement
    // characters.
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0][1].toString(), oddName());
    EXPECT_EQ(tree.nodeText(u"#2"_s), oddName());
}

TEST_F(LabelEditTest, EscapeAbandonsWithoutReport) {
    QSignalSpy after(&tree, &TreeControl::afterLabelEdit);
    tree.startLabelEdit();
    // Escape closes the editor without afterLabelEdit, and the typed text is dropped.
    typeAndPress(u"Abandoned"_s, Qt::Key_Escape);
    EXPECT_EQ(after.size(), 0);
    EXPECT_EQ(tree.nodeText(u"#2"_s), u"Two"_s);
}

TEST_F(LabelEditTest, EmptyTextIsReportedAsSuch) {
    QSignalSpy after(&tree, &TreeControl::afterLabelEdit);
    tree.startLabelEdit();
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    line->clear();
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(after.size(), 1);
    // An emptied editor is reported with empty text rather than falling back to the old name.
    EXPECT_EQ(after[0][1].toString(), QString());
}

TEST_F(LabelEditTest, StartsFromTheKeyDownHandler) {
    // As the window does on F2.
    QObject::connect(&tree, &TreeControl::keyDown, [this](int code, int) {
        if (code == inputcodes::kKeyF2) tree.startLabelEdit();
    });
    QTest::keyClick(&tree, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    typeAndPress(u"By key"_s, Qt::Key_Return);
    EXPECT_EQ(tree.nodeText(u"#2"_s), u"By key"_s);
}

TEST_F(LabelEditTest, NothingHappensWithoutSelection) {
    // With no selection, startLabelEdit neither emits beforeLabelEdit nor opens an editor.
    tree.clearSelection();
    QSignalSpy before(&tree, &TreeControl::beforeLabelEdit);
    tree.startLabelEdit();
    EXPECT_EQ(before.size(), 0);
    EXPECT_EQ(editor(), nullptr);
}

} // namespace
