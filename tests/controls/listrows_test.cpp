// A list filled from a row source: rows keep their item numbers and ask the
// source for texts; the user sorts them by clicking column headers.
#include "controls/listcontrol.h"
#include "support/collation.h"
#include "support/globals.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A point inside a section of the header, this far from its left end.
QPoint inside(QHeaderView& header, int section, int fromLeft) {
    // Sections are logical indexes, so after a header drag a section keeps its number while its
    // position on screen moves.
    return {header.sectionViewportPosition(section) + fromLeft, header.height() / 2};
}

// Drags the header of one section onto the left end of another.
void dragHeader(QHeaderView& header, int section, int onto) {
    // Press 15 pixels in; the 10-pixel move left starts the header drag; release 5 pixels into the
    // target section.
    const QPoint from = inside(header, section, 15);
    const QPoint to = inside(header, onto, 5);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header.viewport(), from + QPoint(-10, 0));
    QTest::mouseMove(header.viewport(), to);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, to);
}

// Items 1..n with a title and a BPM; the BPM sorts by value, the title by collation.
class Charts final : public ListRowSource {
public:
    struct Chart {
        QString title;
        double bpm;
    };
    // Item numbers start at 1, so item n reads charts[n - 1].
    std::vector<Chart> charts; // item n is charts[n - 1]
    // mutable so that the const text() can count its calls; the count shows which rows had their
    // texts made.
    mutable int textsMade = 0;

    QString key(qint32 item) const override { return u"#"_s + QString::number(item); }
    // An out-of-range item returns an empty string and is not counted. QString::number gives 99.5
    // as "99.5" and 1000 as "1000".
    QString text(qint32 item, const QString& column) const override {
        if (item < 1 || item > qint32(charts.size())) return {};
        ++textsMade;
        const Chart& chart = charts[size_t(item - 1)];
        if (column == u"TITLE"_s) return chart.title;
        if (column == u"BPM"_s) return QString::number(chart.bpm);
        return {};
    }
    // Returns one key per item, in the order of items. BPM keys are the value times ten,
    // truncated: 99.5 gives 995, 150 gives 1500 and 1000 gives 10000. Any other column is ranked
    // by collation of its texts.
    std::vector<quint32> orderKeys(const std::vector<qint32>& items, const QString& column) const override {
        std::vector<QString> texts;
        for (qint32 item : items)
            texts.push_back(text(item, column));
        if (column == u"BPM"_s) {
            std::vector<quint32> keys;
            for (qint32 item : items)
                keys.push_back(quint32(charts[size_t(item - 1)].bpm * 10));
            return keys;
        }
        return collation::ranks(std::vector<QStringView>(texts.begin(), texts.end()));
    }
};

class ListRows : public ::testing::Test {
protected:
    ListRows() {
        list.resize(600, 300);
        list.addColumn(u"TITLE"_s, u"Title"_s, 200, ColumnAlign::Left);
        list.addColumn(u"BPM"_s, u"BPM"_s, 60, ColumnAlign::Right);
        list.addColumn(u"FILENAME"_s, u"Filename"_s, 100, ColumnAlign::Left);
        // Items 1 to 4; items 1 and 4 share BPM 150, which lets the sort cases check that equal
        // values keep the source's order.
        source->charts = {{u"さくら"_s, 150}, {u"あおい"_s, 99.5}, {u"カタカナ"_s, 1000}, {u"いろは"_s, 150}};
    }

    void showAll() {
        std::vector<ListRow> rows;
        for (qint32 item = 1; item <= qint32(source->charts.size()); ++item)
            rows.push_back({item, item == 3 ? 0x0000FFu : ListView::kDefaultColor});
        list.showRows(source, std::move(rows));
    }

    QStringList keys() const {
        QStringList out;
        for (int p = 1; p <= list.itemCount(); ++p)
            out.append(list.itemKey(p));
        return out;
    }

    void clickHeader(int section) {
        // section is a 0-based logical header section: 0 is TITLE and 1 is BPM.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, inside(*list.header(), section, 10));
    }

    std::shared_ptr<Charts> source = std::make_shared<Charts>();
    ListControl list;
};

TEST_F(ListRows, ShowTheSourcesKeysTextsAndTheirColours) {
    showAll();
    ASSERT_EQ(list.itemCount(), 4);
    EXPECT_EQ(list.itemKey(3), u"#3"_s);
    EXPECT_EQ(list.itemText(2), u"あおい"_s);
    EXPECT_EQ(list.subItemText(2, u"BPM"_s), u"99.5"_s);
    EXPECT_EQ(list.subItemText(2, u"FILENAME"_s), QString());
    EXPECT_EQ(list.itemTextColor(3), 0x0000FFu);
    EXPECT_EQ(list.itemTextColor(1), ListView::kDefaultColor);
    // Row 2 is item 3, so its foreground comes from the colour given in the row, not from the
    // source.
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // Texts are made when asked for, so a changed item shows its new text.
    source->charts[0].title = u"桜"_s;
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), u"桜"_s);
}

// 100000 rows are handed over, but texts are asked for only when painting. The window is shown
// first so that grab paints a real visible area.
TEST_F(ListRows, ShowOnlyWhatIsOnScreen) {
    source->charts.resize(100000, {u"t"_s, 1});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    source->textsMade = 0;
    showAll();
    EXPECT_EQ(list.itemCount(), 100000);
    QCoreApplication::processEvents();
    (void)list.grab();
    EXPECT_GT(source->textsMade, 0);
    EXPECT_LT(source->textsMade, 1000) << "texts are made for the rows painted, not for every row";
}

// The added item takes position 5, after the four source rows. Rows not touched by hand keep
// taking texts and colour from the source.
TEST_F(ListRows, HandSetTextsKeepTheOthers) {
    showAll();
    list.setSubItem(2, u"FILENAME"_s, u"/charts/a.bms"_s);
    const int added = list.addItem(u"#9"_s, u"new"_s);
    EXPECT_EQ(added, 5);
    EXPECT_EQ(list.subItemText(2, u"FILENAME"_s), u"/charts/a.bms"_s);
    EXPECT_EQ(list.itemText(2), u"あおい"_s);
    EXPECT_EQ(list.subItemText(3, u"BPM"_s), u"1000"_s);
    EXPECT_EQ(list.itemTextColor(3), 0x0000FFu);
    EXPECT_EQ(keys(), (QStringList{u"#1"_s, u"#2"_s, u"#3"_s, u"#4"_s, u"#9"_s}));
}

TEST_F(ListRows, FollowTheirItemsWhenTheSourceRenumbers) {
    showAll();
    list.setItemSelected(3, true);
    list.setFocusedItem(4);
    // Item 2 goes; items 3 and 4 become 2 and 3.
    source->charts.erase(source->charts.begin() + 1);
    // The mapping returns each item's new number, and 0 removes the item: 1 stays 1, 2 goes, 3
    // becomes 2 and 4 becomes 3. Selection, colour and focus move with their items, and keys are
    // asked for again under the new numbers.
    list.renumberRows(source.get(), [](qint32 item) { return item == 2 ? 0 : item > 2 ? item - 1 : item; });
    EXPECT_EQ(keys(), (QStringList{u"#1"_s, u"#2"_s, u"#3"_s}));
    EXPECT_EQ(list.itemText(2), u"カタカナ"_s);
    EXPECT_EQ(list.itemTextColor(2), 0x0000FFu);
    EXPECT_TRUE(list.itemSelected(2));
    EXPECT_TRUE(list.selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(list.focusedItem(), 3);
    // Another source's renumbering is none of this list's business.
    Charts other;
    // The list reacts only to renumbering from the source it shows, so the mapping that would
    // remove every item changes nothing.
    list.renumberRows(&other, [](qint32) { return 0; });
    EXPECT_EQ(list.itemCount(), 3);
}

// Items 1 and 3 go, and no selection is left on the remaining rows.
TEST_F(ListRows, RemovingTheSelectedKeepsTheRest) {
    showAll();
    list.setItemSelected(1, true);
    list.setItemSelected(3, true);
    list.removeSelectedItems();
    EXPECT_EQ(keys(), (QStringList{u"#2"_s, u"#4"_s}));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 0);
}

// One header click after another: the rows' titles and the indicator.
struct ClickCase {
    const char* name;
    std::vector<int> sections; // header sections clicked, in turn
    QStringList titles;
    // -1 also means the ListSort is expected to stay empty.
    int indicator; // section, -1 for none
    Qt::SortOrder order;
};

// gtest uses this to print the case by its name instead of its bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class HeaderClicks : public ListRows, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HeaderClicks, SortTheRowsAndShowTheIndicator) {
    // keepSortIn links the list to sort, and header clicks record the column key and the direction
    // there.
    ListSort sort;
    list.keepSortIn(&sort);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    showAll();
    for (int section : GetParam().sections)
        clickHeader(section);
    QStringList titles;
    for (int p = 1; p <= list.itemCount(); ++p)
        titles.append(list.itemText(p));
    EXPECT_EQ(titles, GetParam().titles);
    EXPECT_EQ(list.header()->sortIndicatorSection(), GetParam().indicator);
    if (GetParam().indicator >= 0) {
        EXPECT_EQ(list.header()->sortIndicatorOrder(), GetParam().order);
        EXPECT_EQ(sort.column, list.columnKey(GetParam().indicator + 1));
        EXPECT_EQ(sort.descending, GetParam().order == Qt::DescendingOrder);
    } else {
        EXPECT_EQ(sort, ListSort{});
    }
}

// Clicks on one column go ascending, then descending, then back to the source's order with no
// indicator. By BPM ascending: 99.5, then the two 150s in source order (さくら before いろは), then
// 1000. A new column always starts ascending.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderClicks,
                         ::testing::Values(ClickCase{"NoClickKeepsTheSourcesOrder",
                                                     {},
                                                     {u"さくら"_s, u"あおい"_s, u"カタカナ"_s, u"いろは"_s},
                                                     -1,
                                                     Qt::AscendingOrder},
                                           ClickCase{"OneClickAscending",
                                                     {0},
                                                     {u"あおい"_s, u"いろは"_s, u"カタカナ"_s, u"さくら"_s},
                                                     0,
                                                     Qt::AscendingOrder},
                                           ClickCase{"TwoClicksDescending",
                                                     {0, 0},
                                                     {u"さくら"_s, u"カタカナ"_s, u"いろは"_s, u"あおい"_s},
                                                     0,
                                                     Qt::DescendingOrder},
                                           ClickCase{"ThreeClicksBackToTheSourcesOrder",
                                                     {0, 0, 0},
                                                     {u"さくら"_s, u"あおい"_s, u"カタカナ"_s, u"いろは"_s},
                                                     -1,
                                                     Qt::AscendingOrder},
                                           // Equal values keep the source's order in both directions.
                                           ClickCase{"NumbersByValue",
                                                     {1},
                                                     {u"あおい"_s, u"さくら"_s, u"いろは"_s, u"カタカナ"_s},
                                                     1,
                                                     Qt::AscendingOrder},
                                           ClickCase{"NumbersDescending",
                                                     {1, 1},
                                                     {u"カタカナ"_s, u"さくら"_s, u"いろは"_s, u"あおい"_s},
                                                     1,
                                                     Qt::DescendingOrder},
                                           ClickCase{"AnotherColumnStartsAscending",
                                                     {0, 0, 1},
                                                     {u"あおい"_s, u"さくら"_s, u"いろは"_s, u"カタカナ"_s},
                                                     1,
                                                     Qt::AscendingOrder}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sort already set applies to the fill. BPM descending gives #3 (1000), #1 and #4 (150, in
// source order), then #2 (99.5). Clicking Title re-sorts ascending to #2 #4 #3 #1. The selected #3
// moves to position 3 (row 2) and the focused #2 moves to 1.
TEST_F(ListRows, SortHoldsForTheNextFillAndKeepsSelectionAndFocus) {
    ListSort sort{u"BPM"_s, true};
    list.keepSortIn(&sort);
    showAll();
    EXPECT_EQ(keys(), (QStringList{u"#3"_s, u"#1"_s, u"#4"_s, u"#2"_s}));
    EXPECT_EQ(list.header()->sortIndicatorSection(), 1);
    list.setItemSelected(1, true); // #3
    list.setFocusedItem(4);        // #2
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    clickHeader(0);
    EXPECT_EQ(keys(), (QStringList{u"#2"_s, u"#4"_s, u"#3"_s, u"#1"_s}));
    EXPECT_TRUE(list.itemSelected(3));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(list.selectionModel()->isRowSelected(2, {}));
    EXPECT_EQ(list.focusedItem(), 1);
}

// Dragging BPM in front of Title reorders only the columns: sort stays empty and the rows keep the
// source's order. Section 0 is still TITLE after the drag, so the click sorts by title.
TEST_F(ListRows, DraggingAHeaderReordersWithoutSorting) {
    ListSort sort;
    list.keepSortIn(&sort);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    showAll();
    dragHeader(*list.header(), 1, 0);
    EXPECT_EQ(list.columnDisplayPosition(u"BPM"_s), 1);
    EXPECT_EQ(sort, ListSort{});
    EXPECT_EQ(keys(), (QStringList{u"#1"_s, u"#2"_s, u"#3"_s, u"#4"_s}));
    // A sort afterwards, and a fill, keep the columns where the user put them.
    clickHeader(0);
    showAll();
    EXPECT_EQ(list.columnDisplayPosition(u"BPM"_s), 1);
    EXPECT_EQ(list.columnDisplayPosition(u"TITLE"_s), 2);
    EXPECT_EQ(keys(), (QStringList{u"#2"_s, u"#4"_s, u"#3"_s, u"#1"_s}));
}

// Without keepSortIn a header click neither sorts nor shows an indicator.
TEST_F(ListRows, AListWithoutASortPlaceIgnoresHeaderClicks) {
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    showAll();
    clickHeader(0);
    EXPECT_EQ(keys(), (QStringList{u"#1"_s, u"#2"_s, u"#3"_s, u"#4"_s}));
    EXPECT_EQ(list.header()->sortIndicatorSection(), -1);
}

// Items added by hand have no row source, yet their BPM texts still sort by value: 9, 145.5, 1000.
// Sorted as text they would run 1000, 145.5, 9.
TEST_F(ListRows, ItemsAddedByHandSortWithTheirNumbersByValue) {
    ListSort sort;
    list.keepSortIn(&sort);
    for (const char16_t* bpm : {u"145.5", u"9", u"1000"}) {
        const int position = list.addItem(u"#"_s + QString::fromUtf16(bpm), u"t"_s);
        list.setSubItem(position, u"BPM"_s, QString::fromUtf16(bpm));
    }
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    clickHeader(1);
    EXPECT_EQ(keys(), (QStringList{u"#9"_s, u"#145.5"_s, u"#1000"_s}));
}

} // namespace
