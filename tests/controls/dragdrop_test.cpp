// Drag and drop through the controls: what a drag out of a list or the tree
// carries, and how drags from outside reach the handlers and what the source
// hears back. Drags from outside are synthesised events carrying file URLs.
#include "controls/dragdata.h"
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "controls/pictures.h"
#include "controls/treecontrol.h"

#include <QApplication>
#include <QDropEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace inputcodes;

namespace {

// The test reads mime directly to see what addFile wrote, so data and mime must describe the same
// object. File numbers start at 1: file(1) is the first path, and both file(0) and
// file(fileCount() + 1) give an empty string.
TEST(DragDataTest, CarriesFilesAsFileUrls) {
    QMimeData mime;
    DragData data(&mime);
    EXPECT_FALSE(data.hasFileList());
    // declareFileList alone makes hasFileList true, so an empty file list still counts as a file
    // list.
    data.declareFileList();
    EXPECT_TRUE(data.hasFileList());
    EXPECT_EQ(data.fileCount(), 0);
    data.addFile(u"/charts/a b.bms"_s);
    data.addFile(u"/charts/日本語.bme"_s);
    // Each path is stored as a file URL, so the blank and the Japanese name come back unchanged
    // through file().
    EXPECT_EQ(mime.urls(), (QList<QUrl>{QUrl::fromLocalFile(u"/charts/a b.bms"_s),
                                        QUrl::fromLocalFile(u"/charts/日本語.bme"_s)}));
    EXPECT_EQ(data.fileCount(), 2);
    EXPECT_EQ(data.file(1), u"/charts/a b.bms"_s);
    EXPECT_EQ(data.file(2), u"/charts/日本語.bme"_s);
    EXPECT_EQ(data.file(0), QString());
    EXPECT_EQ(data.file(3), QString());
    // clear drops the declaration as well as the files, so reused data must be declared again
    // before files are added.
    data.clear();
    EXPECT_FALSE(data.hasFileList());
}

// Only local files count. Of the two URLs the web one is skipped, so the local file is file 1 and
// not file 2.
TEST(DragDataTest, OnlyLocalFilesCount) {
    QMimeData mime;
    mime.setUrls({QUrl(u"https://example.org/x.bms"_s), QUrl::fromLocalFile(u"/charts/x.bms"_s)});
    DragData data(&mime);
    EXPECT_EQ(data.fileCount(), 1);
    EXPECT_EQ(data.file(1), u"/charts/x.bms"_s);
}

// A handler like the window's: the selected items' files leave as a file list.
void offerFiles(DragData* data, const QStringList& files) {
    // Clearing first keeps files from an earlier drag out of this one; declaring before adding
    // follows the order the first test relies on.
    data->clear();
    data->declareFileList();
    for (const QString& file : files)
        data->addFile(file);
}

// prepareDrag emits dragStart with a DragData over the QMimeData it returns. allowed starts at -1,
// so the check below shows that prepareDrag writes the default itself when the handler leaves the
// int untouched.
TEST(DragStartTest, ListDragCarriesWhatTheHandlerAdds) {
    ListControl list;
    // The second path contains '>', and it still comes back unchanged through toLocalFile.
    const QStringList files{u"/charts/one.bms"_s, u"/archives/pack.zip>inner/two.bme"_s};
    QObject::connect(&list, &ListControl::dragStart, [&](DragData* data, int*) { offerFiles(data, files); });
    int allowed = -1;
    const std::unique_ptr<QMimeData> mime = list.prepareDrag(&allowed);
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(allowed, kEffectCopy | kEffectMove) << "copy and move unless the handler says otherwise";
    EXPECT_TRUE(mime->hasFormat(u"text/uri-list"_s));
    ASSERT_EQ(mime->urls().size(), 2);
    EXPECT_EQ(mime->urls()[0].toLocalFile(), files[0]);
    EXPECT_EQ(mime->urls()[1].toLocalFile(), files[1]);
}

// The handler declares an empty file list, so a drag with no files still starts when the effect
// allows it. kEffectNone makes prepareDrag return nullptr and still report kEffectNone through
// allowed.
TEST(DragStartTest, TreeHandlerCanLimitOrRefuse) {
    TreeControl tree(pictures::folderImages());
    int offered = kEffectMove;
    QObject::connect(&tree, &TreeControl::dragStart, [&](DragData* data, int* allowed) {
        offerFiles(data, {});
        *allowed = offered;
    });
    int allowed = 0;
    EXPECT_NE(tree.prepareDrag(&allowed), nullptr);
    EXPECT_EQ(allowed, kEffectMove);
    offered = kEffectNone;
    EXPECT_EQ(tree.prepareDrag(&allowed), nullptr);
    EXPECT_EQ(allowed, kEffectNone);
}

// Drags from the file manager over the tree.
class DropOnTreeTest : public ::testing::Test {
protected:
    // Root #0 holds #1, and expandAll gives #1 a rectangle for nodeRect. Showing the tree and
    // waiting for it to be exposed makes nodeRect and nodeAt use real geometry.
    DropOnTreeTest()
        : tree(pictures::folderImages()) {
        tree.resize(300, 300);
        tree.addNode({}, u"#0"_s, u"Root"_s, u"ROOT"_s, u"ROOT"_s);
        tree.addNode(u"#0"_s, u"#1"_s, u"One"_s, u"CLOSE"_s, u"OPEN"_s);
        tree.expandAll();
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
        // The mime carries two paths: a.bms inside the temporary directory, which is never
        // created, and the directory itself.
        mime.setUrls({QUrl::fromLocalFile(dir.filePath(u"a.bms"_s)), QUrl::fromLocalFile(dir.path())});
        // The window's tree handler: highlight the node under the pointer, choose by keys.
        QObject::connect(&tree, &TreeControl::dragOver,
                         [this](DragData* data, int* effect, int, int shift, int x, int y, int state) {
                             // State, the effect as offered, and the file count are recorded
                             // before the handler changes the effect.
                             overStates.append(state);
                             offered.append(*effect);
                             seenFiles = data->fileCount();
                             tree.setDropHighlight(tree.nodeAt(x, y));
                             // Ctrl forces copy and no modifier gives answer; any other modifier
                             // leaves the offered effect as it is.
                             if (shift == kCtrl)
                                 *effect = kEffectCopy;
                             else if (shift == 0)
                                 *effect = answer;
                         });
    }

    ~DropOnTreeTest() override {
        // Ends the synthetic drag, so that Qt's drag bookkeeping forgets this tree.
        QDragLeaveEvent leave;
        // The leave goes to the viewport, the widget that received the synthetic enter.
        QApplication::sendEvent(tree.viewport(), &leave);
    }

    // Every drag starts by entering the tree, as with a real pointer.
    void enter(const QString& key, Qt::KeyboardModifiers modifiers = {}) {
        // With no modifiers the handler replies with answer, so the tests set answer before
        // entering.
        QDragEnterEvent event(over(key), fileManagerOffers, &mime, Qt::LeftButton, modifiers);
        EXPECT_TRUE(send(event)) << "entering is always taken, so that the moves come";
    }

    template <class Event> bool send(Event&& event) {
        // Events go to the viewport, and isAccepted afterwards is what the source would be told.
        QApplication::sendEvent(tree.viewport(), &event);
        return event.isAccepted();
    }

    // The centre of the node's rectangle, in viewport coordinates, so nodeAt(x, y) in the handler
    // finds that key again.
    QPoint over(const QString& key) const { return tree.nodeRect(key).center(); }

    QTemporaryDir dir;
    QMimeData mime;
    TreeControl tree;
    int answer = kEffectMove;
    QList<int> overStates;
    QList<int> offered;
    int seenFiles = 0;
    // Every synthetic event offers these actions unless a test narrows them.
    const Qt::DropActions fileManagerOffers = Qt::CopyAction | Qt::MoveAction;
};

// Trace: the enter over #1 has no modifier, the handler replies with answer (move), and the action
// becomes MoveAction. The move over #0 with Ctrl becomes CopyAction. The highlight follows the
// last move, so it ends on #0.
TEST_F(DropOnTreeTest, DragOverReachesTheHandlerWithTheFiles) {
    QDragEnterEvent enter(over(u"#1"_s), fileManagerOffers, &mime, Qt::LeftButton, {});
    EXPECT_TRUE(send(enter));
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    QDragMoveEvent move(over(u"#0"_s), fileManagerOffers, &mime, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(send(move));
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(overStates, (QList<int>{kDragEnter, kDragOver}));
    // Qt's copy and move actions arrive as both effect bits together.
    EXPECT_EQ(offered.first(), kEffectCopy | kEffectMove);
    EXPECT_EQ(seenFiles, 2);
    EXPECT_EQ(tree.dropHighlight(), u"#0"_s);
}

// The enter is still taken (enter() checks that), but the following move without modifiers gets
// kEffectNone and is refused.
TEST_F(DropOnTreeTest, NoEffectRefusesTheDrag) {
    answer = kEffectNone;
    enter(u"#1"_s);
    QDragMoveEvent move(over(u"#1"_s), fileManagerOffers, &mime, Qt::LeftButton, {});
    EXPECT_FALSE(send(move));
}

// The leave reaches the same dragOver handler, carrying kDragLeave as its state.
TEST_F(DropOnTreeTest, LeavingIsReported) {
    enter(u"#1"_s);
    QDragMoveEvent move(over(u"#1"_s), fileManagerOffers, &mime, Qt::LeftButton, {});
    send(move);
    QDragLeaveEvent leave;
    send(leave);
    EXPECT_EQ(overStates.last(), kDragLeave);
}

// The drop handler reads the highlight left by the last drag-over, so the target is #1. It
// receives the move chosen there and replies kEffectNone, so the drop is not accepted and the
// action is IgnoreAction. Files arrive in the order the mime lists them.
TEST_F(DropOnTreeTest, DropHandsOverTheFilesAndReportsTheHandlersEffect) {
    QStringList dropped;
    QString target;
    int reported = kEffectNone;
    QObject::connect(&tree, &TreeControl::dragDrop, [&](DragData* data, int* effect, int, int, int, int) {
        target = tree.dropHighlight();
        for (int i = 1; i <= data->fileCount(); ++i)
            dropped.append(data->file(i));
        reported = *effect;
        // Files from outside stay where they are.
        *effect = kEffectNone;
        tree.setDropHighlight({});
    });
    enter(u"#0"_s);
    QDragMoveEvent move(over(u"#1"_s), fileManagerOffers, &mime, Qt::LeftButton, {});
    send(move);
    QDropEvent drop(over(u"#1"_s), fileManagerOffers, &mime, {}, {});
    EXPECT_FALSE(send(drop)) << "no effect goes back to the source";
    EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction);
    EXPECT_EQ(target, u"#1"_s);
    EXPECT_EQ(reported, kEffectMove) << "the effect chosen at the last drag-over";
    EXPECT_EQ(dropped, (QStringList{dir.filePath(u"a.bms"_s), dir.path()}));
}

// Ctrl on the enter and on the drop gives copy. The drop handler leaves the effect unchanged, so
// the drop is accepted with CopyAction.
TEST_F(DropOnTreeTest, DropWithAnEffectIsAccepted) {
    int reported = kEffectNone;
    QObject::connect(&tree, &TreeControl::dragDrop,
                     [&](DragData*, int* effect, int, int, int, int) { reported = *effect; });
    enter(u"#1"_s, Qt::ControlModifier);
    QDropEvent drop(over(u"#1"_s), fileManagerOffers, &mime, {}, Qt::ControlModifier);
    EXPECT_TRUE(send(drop));
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(reported, kEffectCopy);
}

// answer is move, but the source offers only copy, so the tree refuses the move instead of falling
// back to copy.
TEST_F(DropOnTreeTest, EffectsTheSourceDoesNotOfferAreRefused) {
    // The handler asks for move, but the source only lets its files be copied.
    QDragEnterEvent copyOnly(over(u"#1"_s), Qt::CopyAction, &mime, Qt::LeftButton, {});
    send(copyOnly);
    QDragMoveEvent move(over(u"#1"_s), Qt::CopyAction, &mime, Qt::LeftButton, {});
    EXPECT_FALSE(send(move));
}

// 200 top-level nodes overflow a view 150 pixels high. The pointer sits 4 pixels above the bottom
// edge, and scrolling happens during the 300 ms wait with no further events.
TEST(DragScrollTest, DraggingNearTheBottomEdgeScrollsTheTree) {
    TreeControl tree(pictures::folderImages());
    for (int i = 1; i <= 200; ++i)
        tree.addNode({}, u"#"_s + QString::number(i), u"Folder"_s, u"CLOSE"_s, u"OPEN"_s);
    tree.resize(200, 150);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QPoint nearBottom(50, tree.viewport()->height() - 4);
    QCursor::setPos(tree.viewport()->mapToGlobal(nearBottom));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(u"/charts/x.bms"_s)});
    QDragEnterEvent enter(nearBottom, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &enter);
    QTest::qWait(300);
    const int scrolled = tree.verticalScrollBar()->value();
    // After the leave, 150 ms pass with the scroll bar unchanged, which shows that scrolling
    // stopped.
    EXPECT_GT(scrolled, 0);
    QDragLeaveEvent leave;
    QApplication::sendEvent(tree.viewport(), &leave);
    QTest::qWait(150);
    EXPECT_EQ(tree.verticalScrollBar()->value(), scrolled) << "leaving stops the scrolling";
}

// Only an enter and a drop are sent, so the single dragOver comes from the enter itself. The
// handler replies copy, so the drop is accepted with CopyAction.
TEST(DropOnListTest, ListHandlersSeeTheDrop) {
    ListControl list;
    list.addColumn(u"TITLE"_s, u"Title"_s, 100, ColumnAlign::Left);
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(u"/charts/x.bms"_s)});
    QSignalSpy overs(&list, &ListControl::dragOver);
    QStringList dropped;
    QObject::connect(&list, &ListControl::dragDrop, [&](DragData* data, int* effect, int, int, int, int) {
        dropped.append(data->file(1));
        *effect = kEffectCopy;
    });
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, &mime, {}, {});
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(overs.size(), 1);
    EXPECT_EQ(dropped, QStringList{u"/charts/x.bms"_s});
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

} // namespace
