// The in-memory list stands in for the real chart list in every catalogue
// test, so each case here runs on both through the ListView interface and must
// give the same items.
#include "controls/listcontrol.h"
#include "memoryviews.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Item {
    QString key;
    QString text;
    bool operator==(const Item&) const = default;
};

// gtest finds PrintTo by lookup in the argument's namespace, so a failing comparison prints each
// item as (key, text) instead of raw bytes.
void PrintTo(const Item& item, std::ostream* out) {
    *out << '(' << item.key.toStdString() << ", " << item.text.toStdString() << ')';
}

// One scenario: act runs on a fresh list that already has one column; positions is what act must
// return and items is the whole list afterwards, compared in order.
struct AgreeCase {
    const char* name;
    // What a caller does; returns the positions addItem gave.
    std::function<std::vector<int>(ListView&)> act;
    std::vector<int> positions;
    std::vector<Item> items;
};

// Reads every item back through the interface at 1-based positions; a list of three is read at 1,
// 2 and 3, and an empty list gives an empty vector.
std::vector<Item> itemsOf(const ListView& list) {
    std::vector<Item> items;
    for (int p = 1; p <= list.itemCount(); ++p)
        items.push_back({list.itemKey(p), list.itemText(p)});
    return items;
}

void PrintTo(const AgreeCase& c, std::ostream* out) {
    *out << c.name;
}

// A named factory, so each test builds its own list; make hands back a new instance that the
// caller owns.
struct View {
    const char* name;
    std::unique_ptr<ListView> (*make)();
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

// Combine crosses these two implementations with every case, so four cases give eight tests.
const View kViews[] = {
    {"ListControl", [] { return std::unique_ptr<ListView>(new ListControl); }},
    {"MemoryListView", [] { return std::unique_ptr<ListView>(new MemoryListView); }},
};

class ListViewsAgree : public ::testing::TestWithParam<std::tuple<AgreeCase, View>> {};

TEST_P(ListViewsAgree, OnItemsAndPositions) {
    const auto& [c, view] = GetParam();
    // A fresh list per test, so no state carries over between cases or views.
    const std::unique_ptr<ListView> list = view.make();
    // Both views start with the same single column, so any difference in the results comes from
    // the item calls alone.
    ASSERT_TRUE(list->addColumn(u"TITLE"_s, u"Title"_s, ListView::kDefaultWidth, ColumnAlign::Left));
    EXPECT_EQ(c.act(*list), c.positions);
    EXPECT_EQ(itemsOf(*list), c.items);
}

const AgreeCase kCases[] = {
    {"DuplicateKeyIsAddedLikeAnyOther",
     [](ListView& l) {
         // Elements of a braced list are evaluated left to right, so the adds happen in the
         // written order and return 1, 2, 3.
         return std::vector<int>{l.addItem(u"#1"_s, u"one"_s), l.addItem(u"#1"_s, u"again"_s),
                                 l.addItem(u"#2"_s, u"two"_s)};
     },
     {1, 2, 3},
     {{u"#1"_s, u"one"_s}, {u"#1"_s, u"again"_s}, {u"#2"_s, u"two"_s}}},
    {"RemovingOneOfTwoEqualKeysKeepsTheOther",
     [](ListView& l) {
         std::vector<int> at{l.addItem(u"#1"_s, u"one"_s), l.addItem(u"#1"_s, u"again"_s)};
         // Removing position 1 moves "again" to 1, so the next add lands at 2 and the positions
         // read {1, 2, 2}.
         l.removeItem(1);
         at.push_back(l.addItem(u"#1"_s, u"third"_s));
         return at;
     },
     {1, 2, 2},
     {{u"#1"_s, u"again"_s}, {u"#1"_s, u"third"_s}}},
    {"EmptyKeysAreItemsToo",
     [](ListView& l) {
         return std::vector<int>{l.addItem(QString(), u"a"_s), l.addItem(QString(), u"b"_s)};
     },
     {1, 2},
     {{QString(), u"a"_s}, {QString(), u"b"_s}}},
    {"ClearingStartsAgainAtOne",
     [](ListView& l) {
         std::vector<int> at{l.addItem(u"#1"_s, u"one"_s)};
         // Clearing brings the count back to 0, so the same add returns 1 again.
         l.clearItems();
         at.push_back(l.addItem(u"#1"_s, u"one"_s));
         return at;
     },
     {1, 1},
     {{u"#1"_s, u"one"_s}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListViewsAgree,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kViews)),
                         [](const auto& info) {
                             // Each test is named after its case and its view joined by an
                             // underscore, e.g. DuplicateKeyIsAddedLikeAnyOther_ListControl.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
