// The chart list on a real widget: items, sub-items by column key, colours,
// column display positions (also after dragging a header with the mouse),
// batched additions, selection of many items, and the user's events.
#include "controls/inputcodes.h"
#include "controls/listcontrol.h"
#include "support/cp932.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Columns are created as TITLE, ARTIST, BPM, FILENAME. Column keys, display positions and item
// positions all start at 1, while model rows and sections start at 0.
class ListControlTest : public ::testing::Test {
protected:
    ListControlTest() {
        list.resize(600, 300);
        EXPECT_TRUE(list.addColumn(u"TITLE"_s, u"Title"_s, 200, ColumnAlign::Left));
        EXPECT_TRUE(list.addColumn(u"ARTIST"_s, u"Artist"_s, 150, ColumnAlign::Left));
        EXPECT_TRUE(list.addColumn(u"BPM"_s, u"BPM"_s, 30, ColumnAlign::Right));
        // FILENAME asks for ListView::kDefaultWidth and is later expected to report
        // ListControl::kDefaultColumnWidth.
        EXPECT_TRUE(list.addColumn(u"FILENAME"_s, u"Filename"_s, ListView::kDefaultWidth, ColumnAlign::Left));
    }

    // The batch makes the model receive the items together. Each addItem returns the item's
    // 1-based position, which setSubItem then uses.
    void addItems(int count) {
        list.beginUpdate();
        for (int i = 1; i <= count; ++i) {
            const int position = list.addItem(u"#"_s + QString::number(i), u"Title "_s + QString::number(i));
            list.setSubItem(position, u"ARTIST"_s, u"Artist "_s + QString::number(i));
        }
        list.endUpdate();
    }

    void showList() {
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Inverts the display positions. For each column in creation order, its key goes into the slot
    // at display position minus 1. After ARTIST moves to 1 this yields ARTIST, TITLE, BPM,
    // FILENAME.
    QStringList displayOrder() const {
        QStringList keys(list.columnCount());
        for (int i = 1; i <= list.columnCount(); ++i)
            keys[list.columnDisplayPosition(list.columnKey(i)) - 1] = list.columnKey(i);
        return keys;
    }

    QPoint centreOfItem(int position) const {
        // Item position p is model row p - 1; column 0 is the item's own text.
        return list.visualRect(list.model()->index(position - 1, 0)).center();
    }

    ListControl list;
};

// columnKey(5) is past the four columns and gives an empty string. headerData(1) is the second
// model section, Artist. A repeated key is refused, and the count stays at 4.
TEST_F(ListControlTest, ColumnsKeepKeysCaptionsWidthsAlignments) {
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.columnKey(3), u"BPM"_s);
    EXPECT_EQ(list.columnKey(5), QString());
    EXPECT_EQ(list.columnCaption(u"ARTIST"_s), u"Artist"_s);
    EXPECT_EQ(list.columnWidth(u"TITLE"_s), 200);
    EXPECT_EQ(list.columnWidth(u"FILENAME"_s), ListControl::kDefaultColumnWidth);
    EXPECT_EQ(list.columnAlign(u"BPM"_s), ColumnAlign::Right);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), u"Artist"_s);
    EXPECT_FALSE(list.addColumn(u"BPM"_s, u"Again"_s, 10, ColumnAlign::Left)) << "keys are unique";
    EXPECT_EQ(list.columnCount(), 4);
}

TEST_F(ListControlTest, CellsAlignAsTheirColumn) {
    addItems(1);
    const QModelIndex bpm = list.model()->index(0, 2);
    // The alignment role may also carry vertical flags, so only the horizontal bits are compared.
    EXPECT_EQ(Qt::Alignment(bpm.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// Moving a column shifts the ones in between. ARTIST going from 1 to 4 moves TITLE, BPM and
// FILENAME up one place, so FILENAME ends at 3. An unknown key, 0, and 5 (past four columns) are
// refused, and an unknown key reports position 0.
TEST_F(ListControlTest, DisplayPositionMovesAndShifts) {
    // As the catalogue arranges them: Artist first, then the rest in order.
    ASSERT_TRUE(list.setColumnDisplayPosition(u"ARTIST"_s, 1));
    EXPECT_EQ(displayOrder(), (QStringList{u"ARTIST"_s, u"TITLE"_s, u"BPM"_s, u"FILENAME"_s}));
    ASSERT_TRUE(list.setColumnDisplayPosition(u"ARTIST"_s, 4));
    EXPECT_EQ(displayOrder(), (QStringList{u"TITLE"_s, u"BPM"_s, u"FILENAME"_s, u"ARTIST"_s}));
    EXPECT_EQ(list.columnDisplayPosition(u"FILENAME"_s), 3);
    // Creation order does not change.
    EXPECT_EQ(list.columnKey(2), u"ARTIST"_s);

    EXPECT_FALSE(list.setColumnDisplayPosition(u"NOPE"_s, 1));
    EXPECT_FALSE(list.setColumnDisplayPosition(u"BPM"_s, 0));
    EXPECT_FALSE(list.setColumnDisplayPosition(u"BPM"_s, 5));
    EXPECT_EQ(list.columnDisplayPosition(u"NOPE"_s), 0);
}

// Section 2 is BPM. The short 10-pixel move starts the header drag before the jump to Title's left
// edge. BPM goes first and the others shift right.
TEST_F(ListControlTest, DraggingAHeaderChangesDisplayPositions) {
    showList();
    QHeaderView* header = list.header();
    // Drag the BPM header onto the Title header, at the far left.
    const QPoint from(header->sectionViewportPosition(2) + 15, header->height() / 2);
    const QPoint to(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), from + QPoint(-10, 0));
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(displayOrder(), (QStringList{u"BPM"_s, u"TITLE"_s, u"ARTIST"_s, u"FILENAME"_s}));
    EXPECT_EQ(list.columnDisplayPosition(u"BPM"_s), 1);
}

// Items are cleared before columns. After clearColumns the old key reports 0, and new columns take
// their creation order again.
TEST_F(ListControlTest, ClearingColumnsStartsAfresh) {
    ASSERT_TRUE(list.setColumnDisplayPosition(u"FILENAME"_s, 1));
    list.clearItems();
    list.clearColumns();
    EXPECT_EQ(list.columnCount(), 0);
    EXPECT_EQ(list.columnDisplayPosition(u"FILENAME"_s), 0);
    ASSERT_TRUE(list.addColumn(u"A"_s, u"A"_s, 10, ColumnAlign::Left));
    ASSERT_TRUE(list.addColumn(u"B"_s, u"B"_s, 10, ColumnAlign::Left));
    EXPECT_EQ(displayOrder(), (QStringList{u"A"_s, u"B"_s}));
}

// Positions follow the order of addition, not the keys. Position 0 and positions past itemCount
// give an empty key.
TEST_F(ListControlTest, ItemsInTheOrderAdded) {
    EXPECT_EQ(list.addItem(u"#3"_s, u"Three"_s), 1);
    EXPECT_EQ(list.addItem(u"#7"_s, u"Seven"_s), 2);
    EXPECT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.itemKey(2), u"#7"_s);
    EXPECT_EQ(list.itemText(1), u"Three"_s);
    EXPECT_EQ(list.model()->rowCount(), 2) << "outside a batch every item shows at once";
    EXPECT_EQ(list.itemKey(3), QString());
    EXPECT_EQ(list.itemKey(0), QString());
}

// An unknown column key and position 9 (only one item exists) are ignored without effect. Model
// column 3 stays FILENAME after the column is shown first, so model columns follow creation order.
TEST_F(ListControlTest, SubItemsByColumnKey) {
    const int position = list.addItem(u"#1"_s, u"Title"_s);
    list.setSubItem(position, u"FILENAME"_s, u"/charts/a.bms"_s);
    list.setSubItem(position, u"BPM"_s, u"145.5"_s);
    list.setSubItem(position, u"NOPE"_s, u"ignored"_s);
    list.setSubItem(9, u"BPM"_s, u"ignored"_s);
    EXPECT_EQ(list.subItemText(position, u"FILENAME"_s), u"/charts/a.bms"_s);
    EXPECT_EQ(list.subItemText(position, u"BPM"_s), u"145.5"_s);
    EXPECT_EQ(list.subItemText(position, u"ARTIST"_s), QString());
    EXPECT_EQ(list.subItemText(position, u"NOPE"_s), QString());
    // The view shows each text in its own column, wherever that column is shown.
    ASSERT_TRUE(list.setColumnDisplayPosition(u"FILENAME"_s, 1));
    EXPECT_EQ(list.model()->index(0, 3).data().toString(), u"/charts/a.bms"_s);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), u"Title"_s);
}

// itemText and subItemText return exactly the string that was stored; only the model's display
// text replaces what has no character.
TEST_F(ListControlTest, BytesThatAreNoCharacterShowAsReplacementCharactersAndStayInTheText) {
    // A Latin-1 title: E9 before a blank and 80 are no character of code page
    // 932; ≒ in its NEC form shows as ≒.
    const QString title = cp932::decodeLossless("Caf\xE9 \x80");
    const QString artist = cp932::decodeLossless("\x87\x90");
    const int position = list.addItem(u"#1"_s, title);
    list.setSubItem(position, u"ARTIST"_s, artist);
    EXPECT_EQ(list.itemText(position), title);
    EXPECT_EQ(list.subItemText(position, u"ARTIST"_s), artist);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), u"Caf\uFFFD \uFFFD"_s);
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), u"≒"_s);
}

// Colours are 0xRRGGBB, so 0x0000FF becomes QColor(0, 0, 255). Only column 0 of a coloured item
// has ForegroundRole. Other columns and default-coloured items return an invalid value, so the
// view's own colour applies.
TEST_F(ListControlTest, TextColourAppliesToTheItemsOwnText) {
    addItems(2);
    EXPECT_EQ(list.itemTextColor(1), ListView::kDefaultColor);
    list.setItemTextColor(2, 0x0000FF);
    EXPECT_EQ(list.itemTextColor(2), 0x0000FFu);
    EXPECT_EQ(list.model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(list.model()->index(1, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(list.model()->index(0, 0).data(Qt::ForegroundRole).isValid());
}

// Removing position 2 of 4 moves #3 to 2 and #4, with its colour and selection, to 3. Removing
// position 9 does nothing.
TEST_F(ListControlTest, RemoveShiftsLaterItems) {
    addItems(4);
    list.setItemTextColor(4, 0xFF0000);
    list.setItemSelected(3, true);
    list.setItemSelected(4, true);
    list.removeItem(2);
    list.removeItem(9);
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemKey(2), u"#3"_s);
    EXPECT_EQ(list.subItemText(2, u"ARTIST"_s), u"Artist 3"_s);
    EXPECT_EQ(list.itemTextColor(3), 0xFF0000u);
    EXPECT_FALSE(list.itemSelected(1));
    EXPECT_TRUE(list.itemSelected(2));
    EXPECT_TRUE(list.itemSelected(3));
    EXPECT_EQ(list.model()->rowCount(), 3);
}

// Batches nest by count, and rows appear only at the outermost endUpdate, in one rowsInserted. A
// sub-item set during the batch still shows. An extra endUpdate does not leave the list waiting
// for another, so the next addItem shows at once.
TEST_F(ListControlTest, BatchShowsItsItemsOnceAtTheEnd) {
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    list.beginUpdate();
    list.beginUpdate();
    for (int i = 1; i <= 1000; ++i)
        list.addItem(u"#"_s + QString::number(i), u"T"_s);
    EXPECT_EQ(list.itemCount(), 1000);
    list.setSubItem(500, u"ARTIST"_s, u"Held back"_s);
    list.endUpdate();
    EXPECT_EQ(list.model()->rowCount(), 0) << "the inner batch does not end the outer one";
    list.endUpdate();
    EXPECT_EQ(list.model()->rowCount(), 1000);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(list.model()->index(499, 1).data().toString(), u"Held back"_s);
    list.endUpdate(); // one too many is harmless
    list.addItem(u"#1001"_s, u"T"_s);
    EXPECT_EQ(list.model()->rowCount(), 1001);
}

// The model ends with only the three items added after the clear in the same batch, not the ten
// from before.
TEST_F(ListControlTest, ClearInsideABatch) {
    addItems(10);
    list.beginUpdate();
    list.clearItems();
    addItems(3);
    list.endUpdate();
    EXPECT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.model()->rowCount(), 3);
}

// Odd positions 1 to 4999 make 2500 selections, and deselecting 1 leaves 2499. itemSelected
// answers before events run; the selection model is checked after processEvents. Row 4998 is item
// 4999.
TEST_F(ListControlTest, ManySelectionsReachTheSelectionModelInOneStep) {
    addItems(5000);
    showList();
    for (int i = 1; i <= 5000; i += 2)
        list.setItemSelected(i, true);
    list.setItemSelected(1, false);
    EXPECT_FALSE(list.itemSelected(1));
    EXPECT_TRUE(list.itemSelected(4999));
    EXPECT_FALSE(list.itemSelected(5000));
    QCoreApplication::processEvents();
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    EXPECT_EQ(rows.size(), 2499);
    EXPECT_TRUE(list.selectionModel()->isRowSelected(4998, {}));
    EXPECT_FALSE(list.selectionModel()->isRowSelected(0, {}));
}

TEST_F(ListControlTest, SelectAllAndNone) {
    addItems(300);
    list.setAllSelected(true);
    EXPECT_TRUE(list.itemSelected(1));
    EXPECT_TRUE(list.itemSelected(300));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 300);
    list.setAllSelected(false);
    EXPECT_FALSE(list.itemSelected(150));
    EXPECT_TRUE(list.selectionModel()->selectedRows().isEmpty());
}

// Click 3, then Shift+click 6 selects 3 to 6, and Ctrl+click 10 adds 10 and focuses it. Ctrl+A
// then selects every item.
TEST_F(ListControlTest, UserSelectionIsSeenByItemSelected) {
    addItems(20);
    showList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOfItem(3));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOfItem(6));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOfItem(10));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(list.itemSelected(i), (i >= 3 && i <= 6) || i == 10) << i;
    EXPECT_EQ(list.focusedItem(), 10);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(list.itemSelected(20));
    EXPECT_TRUE(list.itemSelected(1));
}

// Item 2 must reach the selection model before the click. Otherwise Ctrl+click would add 5 to an
// empty selection, and the selection model would show one row instead of two.
TEST_F(ListControlTest, ProgramSelectionBeforeAClickIsHandedOverFirst) {
    addItems(20);
    showList();
    list.setItemSelected(2, true);
    // Ctrl+click adds to what the list shows, including the selection just made.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOfItem(5));
    EXPECT_TRUE(list.itemSelected(2));
    EXPECT_TRUE(list.itemSelected(5));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
}

// 0 means no focused item, both before any focus is set and after the items are cleared.
TEST_F(ListControlTest, FocusedItem) {
    addItems(5);
    EXPECT_EQ(list.focusedItem(), 0);
    list.setFocusedItem(4);
    EXPECT_EQ(list.focusedItem(), 4);
    list.clearItems();
    EXPECT_EQ(list.focusedItem(), 0);
}

// itemClick carries the 1-based position first, and mouseDown carries x as its third argument. A
// double-click gives exactly one doubleClick, and focus stays on the clicked item.
TEST_F(ListControlTest, ClickAndDoubleClickOnAnItem) {
    addItems(10);
    showList();
    QSignalSpy clicks(&list, &ListControl::itemClick);
    QSignalSpy doubles(&list, &ListControl::doubleClick);
    QSignalSpy downs(&list, &ListControl::mouseDown);
    const QPoint p = centreOfItem(4);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 4);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][2].toInt(), p.x());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(doubles.size(), 1);
    EXPECT_EQ(list.focusedItem(), 4);
    EXPECT_EQ(list.itemAt(p.x(), p.y()), 4);
}

// keyDown carries the virtual-key code and the shift bits from inputcodes. Return without
// modifiers has shift 0.
TEST_F(ListControlTest, KeyDownCarriesShiftState) {
    addItems(3);
    showList();
    QList<std::pair<int, int>> keys;
    QObject::connect(&list, &ListControl::keyDown, [&](int code, int shift) {
        // Shift and Ctrl arrive as keys of their own (16, 17) before the key they modify.
        if (code != 16 && code != 17) keys.append({code, shift});
    });
    QTest::keyClick(&list, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(keys, (QList<std::pair<int, int>>{{inputcodes::kKeyDelete, inputcodes::kShift},
                                                {inputcodes::kKeyA, inputcodes::kShift | inputcodes::kCtrl},
                                                {inputcodes::kKeyReturn, 0}}));
}

} // namespace
