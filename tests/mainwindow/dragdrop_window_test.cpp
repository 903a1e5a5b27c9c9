// Drag and drop in the real window: files from a file manager dropped onto
// the tree and the lists, charts dragged between the lists and the folders,
// folders dragged within the tree, charts dragged out, and what happens to
// drops and closes while an import is walking folders.
#include "archivewriters.h"
#include "controls/dragdata.h"
#include "controls/inputcodes.h"
#include "importfixtures.h"
#include "treelistfixture.h"

#include <QDir>
#include <QFileInfo>

using namespace inputcodes;
using droptest::dragAndDrop;
using droptest::dragOver;
using droptest::fileUrls;

namespace {

// The effects a file manager offers with a drop: copy, move and link together, so the window alone
// picks which one is shown.
constexpr Qt::DropActions kFileManagerOffers = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Builds on TreeListTest with helpers that write real chart files and archives under chartPath and
// read back the folder id of every entry.
class DragDropWindowTest : public TreeListTest {
protected:
    void writeChart(const QString& relative, const QString& title) {
        // ASSERT_TRUE inside a void helper ends only the helper, so a failed write is reported but
        // the calling test keeps running.
        ASSERT_TRUE(testsupport::writeChart(chartPath(relative), title));
    }
    void writeZip(const QString& relative, const QString& member, const QString& title) {
        // The relative path may name subfolders such as "packs/", so the archive's parent folder
        // is made before its bytes are written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chartPath(relative)).path()));
        ASSERT_TRUE(testsupport::writeBytes(
            chartPath(relative),
            testsupport::zipArchive({testsupport::fileMember(member, testsupport::simpleChart(title))})));
    }

    // Starts a drag on one of the window's own lists or its tree, as the user's
    // pointer would; null when the drag is refused.
    template <class Control> std::unique_ptr<QMimeData> startDrag(Control* control, int* allowed) {
        // prepareDrag fills allowed with the effect flags the drag offers, and returns null when
        // the control refuses to start the drag.
        return control->prepareDrag(allowed);
    }

    std::vector<qint32> dirsOfEntries() const {
        // Entries are counted from 1 to lBMSsCount, and slot 0 is never read; the result lists
        // each entry's DirID in order, e.g. {y, x, y} after the first and third of three charts in
        // X were moved to Y.
        std::vector<qint32> out;
        for (qint32 i = 1; i <= window->blist->lBMSsCount(); ++i)
            out.push_back(window->blist->tables().entries[size_t(i)].DirID);
        return out;
    }
};

// ---- files from outside ----------------------------------------------------

TEST_F(DragDropWindowTest, ChartsAndAFolderWithAnArchiveDroppedOntoAFolderShowWhenItIsClicked) {
    writeChart(QStringLiteral("星の降る夜に.bms"), QStringLiteral("星の降る夜に"));
    writeChart(QStringLiteral("second.bme"), QStringLiteral("second"));
    writeZip(QStringLiteral("packs/紅蓮.zip"), QStringLiteral("guren/another.bme"),
             QStringLiteral("紅蓮の弓矢"));
    const qint32 x = folder(QStringLiteral("X"));
    const auto mime = fileUrls({chartPath(QStringLiteral("星の降る夜に.bms")),
                                chartPath(QStringLiteral("second.bme")), chartPath(QStringLiteral("packs"))});

    // A move is offered, yet the drop reports not accepted, so the source keeps its files.
    const droptest::Outcome dropped =
        dragAndDrop(window->trvFolders, nodePoint(x), mime.get(), kFileManagerOffers);
    EXPECT_FALSE(dropped.accepted) << "the file manager is told nothing was moved";
    // The highlight set while dragging over X is cleared once the drop is done.
    EXPECT_EQ(window->trvFolders->dropHighlight(), QString());

    // The tree is expanded so the child node made by the drop can be found and clicked.
    window->trvFolders->expandAll();
    click(x);
    EXPECT_EQ(rows(window->lvwList), (QStringList{QStringLiteral("星の降る夜に"), QStringLiteral("second")}));
    // The chart was read, not only listed: its BPM column holds 150, and its text keeps the
    // default colour.
    EXPECT_EQ(window->lvwList->subItemText(1, QStringLiteral("BPM")), QStringLiteral("150"));
    EXPECT_EQ(window->lvwList->itemTextColor(1), ListView::kDefaultColor);

    // The archive's charts went into a folder named after the archive's folder.
    const QStringList below = window->trvFolders->childKeys(clsBMSList::KeyFor(x));
    // Only the dropped folder "packs" becomes a child of X; the "guren" folder inside the archive
    // gets no node of its own.
    ASSERT_EQ(below.size(), 1);
    EXPECT_EQ(window->trvFolders->nodeText(below[0]), QStringLiteral("packs"));
    click(below[0]);
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("紅蓮の弓矢")});
    EXPECT_EQ(window->lvwList->itemTextColor(1), 0x0000FFu) << "a chart inside an archive shows in blue";
    // A chart inside an archive is named by the archive's path, then ">", then the member's path
    // inside it.
    EXPECT_EQ(window->lvwList->subItemText(1, QStringLiteral("FILENAME")),
              chartPath(QStringLiteral("packs/紅蓮.zip")) + QStringLiteral(">guren/another.bme"));
    EXPECT_TRUE(QFileInfo::exists(chartPath(QStringLiteral("second.bme")))) << "the dropped files stay";
}

TEST_F(DragDropWindowTest, DragOverTheTreeHighlightsTheNodeAndTheKeysChooseTheEffect) {
    const qint32 x = folder(QStringLiteral("X"));
    const auto mime = fileUrls({chartPath(QStringLiteral("a.bms"))});
    // Each case gives the keys held, the effects offered, the action the tree must show, and the
    // value DragEffect must hold.
    const struct {
        const char* name;
        Qt::KeyboardModifiers keys;
        Qt::DropActions offered;
        Qt::DropAction shown;
        qint16 effect;
    } cases[] = {
        {"NoKeyMoves", {}, kFileManagerOffers, Qt::MoveAction, kEffectMove},
        {"ShiftMoves", Qt::ShiftModifier, kFileManagerOffers, Qt::MoveAction, kEffectMove},
        {"CtrlCopies", Qt::ControlModifier, kFileManagerOffers, Qt::CopyAction, kEffectCopy},
        {"OtherKeysKeepWhatIsOffered", Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction,
         Qt::LinkAction, kEffectLink},
        {"SourceThatOnlyCopiesIsNotRefused", {}, Qt::CopyAction, Qt::CopyAction, kEffectMove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const droptest::Outcome over =
            dragOver(window->trvFolders, nodePoint(x), mime.get(), c.offered, c.keys);
        EXPECT_TRUE(over.accepted);
        EXPECT_EQ(over.action, c.shown);
        EXPECT_EQ(window->DragEffect, c.effect);
        // The highlighted node is X's key as KeyFor gives it.
        EXPECT_EQ(window->trvFolders->dropHighlight(), clsBMSList::KeyFor(x));
        // Leaving clears the highlight, so each case starts with none.
        droptest::leave(window->trvFolders);
        EXPECT_EQ(window->trvFolders->dropHighlight(), QString());
    }
}

TEST_F(DragDropWindowTest, DropOnEmptyTreeSpaceGoesToTheRootAndOnTheSearchNodeBeeps) {
    writeChart(QStringLiteral("a.bms"), QStringLiteral("a"));
    const auto mime = fileUrls({chartPath(QStringLiteral("a.bms"))});
    // The search results node refuses files: one beep, and no chart is added.
    dragAndDrop(window->trvFolders, nodePoint(QStringLiteral("sresult")), mime.get(), kFileManagerOffers);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window->blist->lBMSsCount(), 0);

    // Space below the nodes counts as the root, so the chart is filed with DirID 0.
    dragAndDrop(window->trvFolders, emptyTreeSpace(), mime.get(), kFileManagerOffers);
    EXPECT_EQ(dirsOfEntries(), std::vector<qint32>{0});
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("a")}) << "the root was on show";
}

TEST_F(DragDropWindowTest, FilesDroppedOnTheChartListGoIntoTheFolderOnShow) {
    writeChart(QStringLiteral("a.bms"), QStringLiteral("a"));
    writeChart(QStringLiteral("pack/song/b.bms"), QStringLiteral("b"));
    const qint32 x = folder(QStringLiteral("X"));
    click(x);
    // The file goes to X, the folder on show, and the walked folder "pack" becomes folder 2 under
    // X.
    const auto mime = fileUrls({chartPath(QStringLiteral("a.bms")), chartPath(QStringLiteral("pack"))});
    const droptest::Outcome dropped = dragAndDrop(window->lvwList, {20, 20}, mime.get(), kFileManagerOffers);
    EXPECT_FALSE(dropped.accepted);
    // The list shows only X's own charts, so b, filed in folder 2, is not a row.
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("a")});
    EXPECT_EQ(window->blist->sDirName(2), QStringLiteral("pack")) << "the walk's folder, under X";
    // b is filed in the walked folder "pack" itself; its "song" subfolder gets no folder id of its
    // own.
    EXPECT_EQ(dirsOfEntries(), (std::vector<qint32>{x, 2}));
    EXPECT_TRUE(window->trvFolders->hasNode(QStringLiteral("#2")));
}

TEST_F(DragDropWindowTest, ChartListTakesNothingWhileItShowsAFolderThatDoesNotExist) {
    writeChart(QStringLiteral("a.bms"), QStringLiteral("a"));
    // After New or Open the folder on show may be gone.
    window->CurrentFolder = 7;
    const auto mime = fileUrls({chartPath(QStringLiteral("a.bms"))});
    // Dragging over the list is refused, and the drop that follows beeps and adds nothing.
    EXPECT_FALSE(dragOver(window->lvwList, {20, 20}, mime.get(), kFileManagerOffers).accepted);
    dragAndDrop(window->lvwList, {20, 20}, mime.get(), kFileManagerOffers);
    EXPECT_EQ(window->blist->lBMSsCount(), 0);
    EXPECT_EQ(beeps, 1);
}

TEST_F(DragDropWindowTest, FilesDroppedOnTheStackListGoIntoTheStack) {
    writeChart(QStringLiteral("a.bms"), QStringLiteral("a"));
    writeChart(QStringLiteral("pack/song/b.bms"), QStringLiteral("b"));
    const auto mime = fileUrls({chartPath(QStringLiteral("a.bms")), chartPath(QStringLiteral("pack"))});
    // The file and the charts of the walked folder both land in btemp; blist gets none of them.
    dragAndDrop(window->lvwTemp, {20, 10}, mime.get(), kFileManagerOffers);
    EXPECT_EQ(rows(window->lvwTemp), QStringList{QStringLiteral("a")}) << "the stack shows its root only";
    EXPECT_EQ(window->btemp->lBMSsCount(), 2);
    EXPECT_EQ(window->blist->lBMSsCount(), 0);
}

// ---- charts dragged within the window and out of it --------------------------

TEST_F(DragDropWindowTest, ChartsLeaveAListAsFilesOfferedForCopyingOnly) {
    const qint32 x = folder(QStringLiteral("X"));
    // The paths are stored as they stand, so the archive member keeps its ">" form in the offered
    // URL.
    entry(*window->blist, QStringLiteral("one"), x, QStringLiteral("/charts/one.bms"));
    entry(*window->blist, QStringLiteral("two"), x, QStringLiteral("/packs/p.zip>two.bme"));
    entry(*window->blist, QStringLiteral("three"), x, QStringLiteral("/charts/three.bms"));
    click(x);
    // Rows 1 and 2 are "one" and "two", the two charts whose files are expected in the drag data.
    select(window->lvwList, {1, 2});
    int allowed = -1;
    const std::unique_ptr<QMimeData> mime = startDrag(window->lvwList, &allowed);
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(allowed, kEffectCopy) << "a file manager must never be offered a move";
    // DragSource tells which control started the drag: 1 for the chart list, 2 for the stack, 4
    // for the search results and 3 for the tree; completing the drag sets it back to 0.
    EXPECT_EQ(window->DragSource, 1);
    ASSERT_EQ(mime->urls().size(), 2);
    EXPECT_EQ(mime->urls()[0].toLocalFile(), QStringLiteral("/charts/one.bms"));
    EXPECT_EQ(mime->urls()[1].toLocalFile(), QStringLiteral("/packs/p.zip>two.bme"));
    Q_EMIT window->lvwList->dragComplete(kEffectCopy);
    EXPECT_EQ(window->DragSource, 0);

    select(window->lvwTemp, {});
    // With nothing selected, the returned data is not checked; only DragSource is.
    startDrag(window->lvwTemp, &allowed);
    EXPECT_EQ(window->DragSource, 2);
    Q_EMIT window->lvwTemp->dragComplete(kEffectNone);
    startDrag(window->lvwSResult, &allowed);
    EXPECT_EQ(window->DragSource, 4);
    Q_EMIT window->lvwSResult->dragComplete(kEffectNone);
}

TEST_F(DragDropWindowTest, PlainDragMovesChartsToAFolderAndCtrlDragCopiesThem) {
    const qint32 x = folder(QStringLiteral("X"));
    const qint32 y = folder(QStringLiteral("Y"));
    entry(*window->blist, QStringLiteral("one"), x);
    entry(*window->blist, QStringLiteral("two"), x);
    entry(*window->blist, QStringLiteral("three"), x);
    click(x);

    // Rows 1 and 3 are "one" and "three".
    select(window->lvwList, {1, 3});
    int allowed = 0;
    auto mime = startDrag(window->lvwList, &allowed);
    // dropActions turns the effect flags from the list into the Qt actions a drag offers.
    dragAndDrop(window->trvFolders, nodePoint(y), mime.get(), dropActions(allowed));
    // The completion reports no effect, yet the entries have already moved, so the move is made by
    // the drop onto the tree.
    Q_EMIT window->lvwList->dragComplete(kEffectNone);
    EXPECT_EQ(dirsOfEntries(), (std::vector<qint32>{y, x, y}));
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("two")}) << "moved charts leave the list";

    select(window->lvwList, {1});
    mime = startDrag(window->lvwList, &allowed);
    // With Ctrl held the chart is copied: a fourth entry in Y, while "two" stays in X and on the
    // list.
    dragAndDrop(window->trvFolders, nodePoint(y), mime.get(), dropActions(allowed), Qt::ControlModifier);
    Q_EMIT window->lvwList->dragComplete(kEffectNone);
    EXPECT_EQ(dirsOfEntries(), (std::vector<qint32>{y, x, y, y}));
    EXPECT_EQ(window->blist->tables().entries[4].Title, QStringLiteral("two"));
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("two")});
}

TEST_F(DragDropWindowTest, ResultDropsNeverTouchAChartTheirItemDoesNotShow) {
    const qint32 y = folder(QStringLiteral("Y"));
    entry(*window->blist, QStringLiteral("a"), 0);
    entry(*window->blist, QStringLiteral("b"), 0);
    entry(*window->blist, QStringLiteral("c"), 0);
    // Three results: one whose chart was removed (0), one whose position no
    // longer exists, one still right.
    for (const qint32 source : {0, 9, 3}) {
        // The result is added, then tBMSData with the chosen SourceIndex is written back into that
        // newest result.
        entry(*window->bsresult, QStringLiteral("found"), 0);
        tBMSData.SourceIndex = source;
        window->bsresult->SetlBMSsData(window->bsresult->lBMSsCount());
    }
    window->bsresult->ExpandList(0);
    click(QStringLiteral("sresult"));
    select(window->lvwSResult, {1, 2, 3});
    int allowed = 0;
    auto mime = startDrag(window->lvwSResult, &allowed);
    dragAndDrop(window->trvFolders, nodePoint(y), mime.get(), dropActions(allowed));
    Q_EMIT window->lvwSResult->dragComplete(kEffectNone);
    // Only the result that points at entry 3 moves its chart, to Y; sources 0 and 9 leave entries
    // 1 and 2 in the root.
    EXPECT_EQ(dirsOfEntries(), (std::vector<qint32>{0, 0, y}));

    // Copies carry the result's SourceIndex along.
    mime = startDrag(window->lvwSResult, &allowed);
    dragAndDrop(window->trvFolders, nodePoint(y), mime.get(), dropActions(allowed), Qt::ControlModifier);
    Q_EMIT window->lvwSResult->dragComplete(kEffectNone);
    // Three charts plus one copy for each of the three selected results make six; the last copy
    // carries SourceIndex 3 and lands in Y.
    ASSERT_EQ(window->blist->lBMSsCount(), 6);
    EXPECT_EQ(window->blist->tables().entries[6].SourceIndex, 3);
    EXPECT_EQ(window->blist->tables().entries[6].DirID, y);
}

TEST_F(DragDropWindowTest, StackAndChartListCopyToEachOtherAndKeepTheirOwn) {
    const qint32 x = folder(QStringLiteral("X"));
    entry(*window->blist, QStringLiteral("one"), x);
    entry(*window->blist, QStringLiteral("two"), x);
    entry(*window->blist, QStringLiteral("three"), x);
    click(x);
    select(window->lvwList, {1, 2, 3});
    int allowed = 0;
    auto mime = startDrag(window->lvwList, &allowed);
    // A plain drag from the chart list to the stack copies: the stack gets all three charts and
    // the list keeps its three.
    dragAndDrop(window->lvwTemp, {20, 10}, mime.get(), dropActions(allowed));
    Q_EMIT window->lvwList->dragComplete(kEffectNone);
    EXPECT_EQ(rows(window->lvwTemp),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(window->blist->lBMSsCount(), 3);

    const qint32 y = folder(QStringLiteral("Y"));
    click(y);
    select(window->lvwTemp, {2});
    mime = startDrag(window->lvwTemp, &allowed);
    // The stack's row 2, "two", is copied into Y, which is on show, and the stack keeps its three.
    dragAndDrop(window->lvwList, {20, 20}, mime.get(), dropActions(allowed));
    Q_EMIT window->lvwTemp->dragComplete(kEffectNone);
    EXPECT_EQ(rows(window->lvwList), QStringList{QStringLiteral("two")}) << "a copy even without Ctrl";
    EXPECT_EQ(window->btemp->lBMSsCount(), 3);

    // The stack's charts are not filed into folders by dragging them onto the tree.
    mime = startDrag(window->lvwTemp, &allowed);
    dragAndDrop(window->trvFolders, nodePoint(x), mime.get(), dropActions(allowed));
    Q_EMIT window->lvwTemp->dragComplete(kEffectNone);
    // The count stays at 4: the drop onto X added nothing.
    EXPECT_EQ(window->blist->lBMSsCount(), 4);
}

// ---- folders --------------------------------------------------------------

TEST_F(DragDropWindowTest, FoldersMoveByDraggingButNotIntoThemselvesAndNotTheFixedNodes) {
    const qint32 a = folder(QStringLiteral("A"));
    // B is a child of A, so A cannot be dropped on B.
    const qint32 b = folder(QStringLiteral("B"), a);
    const qint32 c = folder(QStringLiteral("C"));
    int allowed = -1;
    // The root and the search results node are fixed: after a click on either, no drag starts.
    for (const QString& fixed : {QStringLiteral("#0"), QStringLiteral("sresult")}) {
        QTest::mousePress(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(fixed));
        QTest::mouseRelease(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(fixed));
        EXPECT_EQ(startDrag(window->trvFolders, &allowed), nullptr) << qPrintable(fixed);
    }

    QTest::mousePress(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(a));
    QTest::mouseRelease(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(a));
    // A click records the node that a later drag will carry.
    EXPECT_EQ(window->DragNode, clsBMSList::KeyFor(a));
    auto mime = startDrag(window->trvFolders, &allowed);
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(allowed, kEffectMove);
    EXPECT_EQ(window->DragSource, 3);
    EXPECT_FALSE(dragOver(window->lvwList, {20, 20}, mime.get(), Qt::MoveAction).accepted)
        << "folders cannot be dropped on lists";
    // Dropping A on its own child B leaves A under the root.
    dragAndDrop(window->trvFolders, nodePoint(b), mime.get(), Qt::MoveAction);
    EXPECT_EQ(window->blist->tables().dirs[size_t(a)].Parent, 0) << "not into its own subfolder";
    // Dropping A on C makes C its parent, in the tables and in the tree.
    dragAndDrop(window->trvFolders, nodePoint(c), mime.get(), Qt::MoveAction);
    Q_EMIT window->trvFolders->dragComplete(kEffectNone);
    EXPECT_EQ(window->blist->tables().dirs[size_t(a)].Parent, c);
    EXPECT_EQ(window->trvFolders->parentKey(clsBMSList::KeyFor(a)), clsBMSList::KeyFor(c));
    EXPECT_EQ(window->DragSource, 0);
}

// ---- while an import walks folders ---------------------------------------

TEST_F(DragDropWindowTest, SecondDropAndFolderMoveDuringAWalkAreRefusedWithABeep) {
    writeChart(QStringLiteral("pack/s1/a.bms"), QStringLiteral("a"));
    writeChart(QStringLiteral("pack/s2/b.bms"), QStringLiteral("b"));
    writeChart(QStringLiteral("other.bms"), QStringLiteral("other"));
    const qint32 x = folder(QStringLiteral("X"));
    const qint32 y = folder(QStringLiteral("Y"));
    const auto second = fileUrls({chartPath(QStringLiteral("other.bms"))});
    // The window's own event pump is kept and still called, so the probes below run with events
    // handled as before.
    const auto windowEvents = platform::seams().doEvents;
    bool tried = false;
    platform::seams().doEvents = [&] {
        windowEvents();
        // std::exchange returns the old value, so the probes run only on the first call, while the
        // import is walking.
        if (std::exchange(tried, true)) return;
        EXPECT_TRUE(window->blist->importRunning());
        EXPECT_FALSE(dragOver(window->trvFolders, nodePoint(y), second.get(), kFileManagerOffers).accepted);
        dragAndDrop(window->trvFolders, nodePoint(y), second.get(), kFileManagerOffers);
        dragAndDrop(window->lvwTemp, {20, 10}, second.get(), kFileManagerOffers);
        QTest::mousePress(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(y));
        QTest::mouseRelease(window->trvFolders->viewport(), Qt::LeftButton, {}, nodePoint(y));
        int allowed = 0;
        const auto folderDrag = startDrag(window->trvFolders, &allowed);
        dragAndDrop(window->trvFolders, nodePoint(x), folderDrag.get(), Qt::MoveAction);
        Q_EMIT window->trvFolders->dragComplete(kEffectNone);
    };
    const auto first = fileUrls({chartPath(QStringLiteral("pack"))});
    dragAndDrop(window->trvFolders, nodePoint(x), first.get(), kFileManagerOffers);
    EXPECT_TRUE(tried);
    // Three refusals beep: the drop on the tree, the drop on the stack, and the folder drop.
    // Dragging over the tree is refused without one.
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(window->btemp->lBMSsCount(), 0);
    EXPECT_EQ(window->blist->tables().dirs[size_t(y)].Parent, 0) << "the folder stayed";
    QStringList titles;
    for (qint32 i = 1; i <= window->blist->lBMSsCount(); ++i)
        titles.append(window->blist->tables().entries[size_t(i)].Title);
    // Only the walk's charts a and b were filed; other.bms from the refused drops is absent.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(window->blist->importRunning());

    dragAndDrop(window->trvFolders, nodePoint(y), second.get(), kFileManagerOffers);
    // The same drop now adds other.bms, making three.
    EXPECT_EQ(window->blist->lBMSsCount(), 3) << "once the walk is over, drops are taken again";
}

TEST_F(DragDropWindowTest, ClosingDuringAWalkStopsItAndSavesWhatWasFound) {
    // Five song folders inside pack, each holding one chart.
    for (int song = 0; song < 5; ++song)
        writeChart(QStringLiteral("pack/song%1/chart.bms").arg(song), QStringLiteral("song %1").arg(song));
    int folderStarts = 0;
    const auto windowEvents = platform::seams().doEvents;
    platform::seams().doEvents = [&] {
        windowEvents();
        // The user closes the window as the walk reaches the third song.
        if (++folderStarts == 6) window->close();
    };
    // The same folder is dropped twice, so the test also checks that the second walk never starts.
    const auto mime = fileUrls({chartPath(QStringLiteral("pack")), chartPath(QStringLiteral("pack"))});
    dragAndDrop(window->trvFolders, emptyTreeSpace(), mime.get(), kFileManagerOffers);
    // The close ends the program once, with exit code 0.
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(folderStarts, 6) << "the walk went no further, nor did the second folder of the drop";

    clsBMSList saved;
    // The list saved on closing is loaded into a fresh clsBMSList and holds the same two charts
    // the window has.
    ASSERT_TRUE(saved.ListLoad(programFile(QStringLiteral("default.vsk")), true));
    EXPECT_EQ(saved.lBMSsCount(), 2) << "the charts of the first two songs";
    EXPECT_EQ(window->blist->lBMSsCount(), 2);
}

} // namespace
