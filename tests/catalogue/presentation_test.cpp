// How a catalogue fills the tree and the list, and how the column order is
// kept in ColumnOrder.
#include "catalogue_testing.h"
#include "memoryviews.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cattest::addEntry;
using cattest::s;

// Builds a QStringList from Latin-1 literals.
QStringList keys(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// kDefaultOrder is the display order when nothing is saved, with TITLE third. kCreationOrder is
// the order in which the columns are added, which columnKey(i) reports.
const QStringList kDefaultOrder =
    keys({"ARTIST", "GENRE", "TITLE", "BPM", "PLAYER", "PLAYLEVEL", "PLAYRANK", "LENGTH", "FILENAME"});
const QStringList kCreationOrder =
    keys({"TITLE", "ARTIST", "GENRE", "BPM", "PLAYER", "PLAYLEVEL", "PLAYRANK", "LENGTH", "FILENAME"});

class Presentation : public ::testing::Test {
protected:
    // Resetting the globals also keeps a column order saved in ColumnOrder by an earlier case from
    // being applied here.
    void SetUp() override { resetGlobals(); }
    MemoryTreeView tree;
    MemoryListView view;
};

TEST_F(Presentation, NewTreeShowsTheRootAboveTheSearchAndDuplicatesNodes) {
    clsBMSList list;
    // Attaching the tree fills it at once with the root followed by the search-result and
    // duplicates nodes. Each has its caption, tag and image key.
    list.setOTreeView(&tree);
    ASSERT_EQ(tree.keysInDisplayOrder(), keys({"#0", "sresult", "duplicates"}));
    EXPECT_EQ(tree.nodeText(s("#0")), s("BMSルート"));
    EXPECT_EQ(tree.nodeTag(s("#0")), s("root"));
    EXPECT_EQ(tree.nodeImage(s("#0")), s("ROOT"));
    EXPECT_EQ(tree.nodeSelectedImage(s("#0")), s("ROOT"));
    EXPECT_EQ(tree.nodeText(s("sresult")), s("検索結果"));
    EXPECT_EQ(tree.nodeTag(s("sresult")), s("sresult"));
    EXPECT_EQ(tree.nodeImage(s("sresult")), s("SRESULT"));
    EXPECT_EQ(tree.nodeText(s("duplicates")), s("重複"));
    EXPECT_EQ(tree.nodeTag(s("duplicates")), s("duplicates"));
    EXPECT_EQ(tree.nodeImage(s("duplicates")), s("DUPLICATES"));
}

TEST_F(Presentation, ColumnsHaveTheirKeysCaptionsWidthsAndAlignment) {
    clsBMSList list;
    // Attaching the view makes the nine columns. FILENAME gets no width of its own and so has the
    // view's default width.
    list.setOListView(&view);
    ASSERT_EQ(view.columnCount(), 9);
    struct Expected {
        const char* key;
        const char* caption;
        int width;
        ColumnAlign align;
    };
    const Expected expected[] = {
        {"TITLE", "Title", 200, ColumnAlign::Left},
        {"ARTIST", "Artist", 150, ColumnAlign::Left},
        {"GENRE", "Genre", 150, ColumnAlign::Left},
        {"BPM", "BPM", 30, ColumnAlign::Right},
        {"PLAYER", "Player", 20, ColumnAlign::Left},
        {"PLAYLEVEL", "Level", 20, ColumnAlign::Right},
        {"PLAYRANK", "Rank", 60, ColumnAlign::Left},
        {"LENGTH", "Length", 40, ColumnAlign::Left},
        {"FILENAME", "Filename", ListView::kDefaultWidth, ColumnAlign::Left},
    };
    for (int i = 0; i < 9; ++i) {
        const QString key = QString::fromLatin1(expected[i].key);
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(view.columnKey(i + 1), key);
        EXPECT_EQ(view.columnCaption(key), QString::fromLatin1(expected[i].caption));
        EXPECT_EQ(view.columnWidth(key), expected[i].width);
        EXPECT_EQ(view.columnAlign(key), expected[i].align);
    }
}

struct OrderCase {
    const char* name;
    // ColumnOrder[0] is left unused.
    std::vector<const char*> slots; // ColumnOrder from slot 1 on
    QStringList shown;
};

class ColumnOrderCases : public Presentation, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ColumnOrderCases, AreAppliedWhenTheColumnsAreMade) {
    const OrderCase& c = GetParam();
    // ColumnOrder must be filled before the view is attached, because the order is applied only
    // when the columns are made.
    for (size_t i = 0; i < c.slots.size(); ++i)
        ColumnOrder[i + 1] = QString::fromLatin1(c.slots[i]);
    clsBMSList list;
    list.setOListView(&view);
    EXPECT_EQ(view.columnKeysInDisplayOrder(), c.shown);
}

// The slots are applied from 9 down, and each named column is moved to display position 1. From
// the default order, FILENAME, LENGTH, PLAYRANK and PLAYLEVEL go to the front in turn, which
// leaves PLAYLEVEL, PLAYRANK, LENGTH, FILENAME ahead of the rest. After all nine slots, slot 1
// ends up first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnOrderCases,
    ::testing::Values(OrderCase{"NoneSaved", {}, kDefaultOrder},
                      OrderCase{"CreationOrder",
                                {"TITLE", "ARTIST", "GENRE", "BPM", "PLAYER", "PLAYLEVEL", "PLAYRANK",
                                 "LENGTH", "FILENAME"},
                                kCreationOrder},
                      OrderCase{"Reversed",
                                {"FILENAME", "LENGTH", "PLAYRANK", "PLAYLEVEL", "PLAYER", "BPM", "GENRE",
                                 "ARTIST", "TITLE"},
                                keys({"FILENAME", "LENGTH", "PLAYRANK", "PLAYLEVEL", "PLAYER", "BPM", "GENRE",
                                      "ARTIST", "TITLE"})},
                      // Slot 9 is tried first: empty, it stops everything.
                      OrderCase{
                          "LastSlotEmpty",
                          {"TITLE", "ARTIST", "GENRE", "BPM", "PLAYER", "PLAYLEVEL", "PLAYRANK", "LENGTH"},
                          kDefaultOrder},
                      // Slots 9 to 6 are applied before slot 5 stops it: those four end up in front.
                      OrderCase{"BrokenSlotInTheMiddle",
                                {"TITLE", "ARTIST", "GENRE", "BPM", "NOSUCH", "PLAYLEVEL", "PLAYRANK",
                                 "LENGTH", "FILENAME"},
                                keys({"PLAYLEVEL", "PLAYRANK", "LENGTH", "FILENAME", "ARTIST", "GENRE",
                                      "TITLE", "BPM", "PLAYER"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Presentation, SavedOrderIsWhatTheHeaderShows) {
    clsBMSList list;
    list.setOListView(&view);
    ASSERT_TRUE(view.setColumnDisplayPosition(s("FILENAME"), 1)); // as a user dragging a header
    // SaveListHeaderPos writes the display order into ColumnOrder[1] to [9] and leaves [10] empty.
    list.SaveListHeaderPos();
    QStringList saved;
    for (size_t p = 1; p <= 9; ++p)
        saved << ColumnOrder[p];
    EXPECT_EQ(saved, view.columnKeysInDisplayOrder());
    EXPECT_EQ(ColumnOrder[10], QString());

    // Another list made now takes the same order.
    MemoryListView other;
    clsBMSList second;
    second.setOListView(&other);
    // ColumnOrder is global, so the second list applies the order saved by the first.
    EXPECT_EQ(other.columnKeysInDisplayOrder(), view.columnKeysInDisplayOrder());
}

class ListFilling : public Presentation {
protected:
    // Folder 1 "f" holds entries 3 and 7, and entries 1, 2, 4, 5, 6 and 8 are in the root.
    void SetUp() override {
        Presentation::SetUp();
        list.setOListView(&view);
        list.ListMkDir(s("f"), 0);
        for (qint32 i = 1; i <= 8; ++i)
            addEntry(list, QStringLiteral("t%1").arg(i), i == 3 || i == 7 ? 1 : 0);
    }
    clsBMSList list;
};

TEST_F(ListFilling, ShowsTheFoldersEntriesInCatalogueOrder) {
    // Only folder 1's entries are shown, keyed "#" plus the entry number and in catalogue order.
    // All of them are added inside a matched beginUpdate/endUpdate.
    list.ExpandList(1);
    ASSERT_EQ(view.itemCount(), 2);
    EXPECT_EQ(view.itemKey(1), s("#3"));
    EXPECT_EQ(view.itemKey(2), s("#7"));
    EXPECT_EQ(view.itemText(2), s("t7"));
    EXPECT_EQ(view.itemsAddedOutsideUpdate(), 0);
    EXPECT_EQ(view.updateDepth(), 0);

    // A second filling replaces the first.
    list.ExpandList(0);
    EXPECT_EQ(view.itemCount(), 6);
    EXPECT_EQ(view.itemKey(1), s("#1"));
}

TEST_F(ListFilling, SubItemsCarryEveryColumnsText) {
    tBMSData = BMSData{};
    tBMSData.Title = s("曲名");
    tBMSData.Artist = s("作者");
    tBMSData.Genre = s("ジャンル");
    tBMSData.BPM = 145.5f;
    tBMSData.Player = 3;
    tBMSData.PlayLevel = 12;
    tBMSData.Rank = 9;
    tBMSData.Length = 125000;
    tBMSData.FileName = s("/charts/a.bms");
    // Folder 5 holds nothing else, so this entry is the only row.
    list.ListAddtData(5);
    list.ExpandList(5);
    ASSERT_EQ(view.itemCount(), 1);
    EXPECT_EQ(view.itemText(1), s("曲名"));
    const std::pair<const char*, const char*> expected[] = {
        {"ARTIST", "作者"},  {"GENRE", "ジャンル"}, {"BPM", "145.5"},    {"PLAYER", "3"},
        {"PLAYLEVEL", "12"}, {"PLAYRANK", "?????"}, {"LENGTH", "02:05"}, {"FILENAME", "/charts/a.bms"},
    };
    for (auto [column, text] : expected)
        EXPECT_EQ(view.subItemText(1, QString::fromLatin1(column)), s(text)) << column;
    EXPECT_EQ(view.itemTextColor(1), ListView::kDefaultColor);
}

struct BpmCase {
    const char* name;
    float bpm;
    const char* text;
};

class BpmText : public ListFilling, public ::testing::WithParamInterface<BpmCase> {};

// Trailing zeros are dropped, so 150.0 shows as "150", while 123.456789 rounds to seven digits as
// "123.4568".
TEST_P(BpmText, HasUpToSevenSignificantDigits) {
    tBMSData = BMSData{};
    tBMSData.BPM = GetParam().bpm;
    list.ListAddtData(9);
    list.ExpandList(9);
    ASSERT_EQ(view.itemCount(), 1);
    EXPECT_EQ(view.subItemText(1, s("BPM")), s(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, BpmText,
                         ::testing::Values(BpmCase{"Whole", 150.0f, "150"}, BpmCase{"Half", 145.5f, "145.5"},
                                           BpmCase{"Zero", 0.0f, "0"}, BpmCase{"Tenth", 0.1f, "0.1"},
                                           BpmCase{"SevenDigits", 1234.567f, "1234.567"},
                                           BpmCase{"RoundedToSeven", 123.456789f, "123.4568"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "/d/x.zip>a.bms" names no existing file and holds ">", so its row is blue (0x0000FF). The plain
// path keeps the default colour.
TEST_F(ListFilling, ChartsInsideArchivesAreBlue) {
    addEntry(list, s("zipped"), 2, {}, {}, s("/d/x.zip>a.bms"));
    addEntry(list, s("plain"), 2, {}, {}, s("/d/x.bms"));
    list.ExpandList(2);
    ASSERT_EQ(view.itemCount(), 2);
    EXPECT_EQ(view.itemTextColor(1), 0x0000FFu);
    EXPECT_EQ(view.itemTextColor(2), ListView::kDefaultColor);
}

// On Linux ">" may stand in a plain file's name too: only a path that does not
// name an existing file as a whole is a chart inside an archive.
struct PlaceCase {
    const char* name;
    std::vector<const char*> files; // made in a temporary folder; a name ending in "/" is a folder
    const char* path;               // the entry's file name, in that folder
    bool blue;
};

// Gives the parameter a readable name in gtest's failure output.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartPlace : public ListFilling, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ChartPlace, DecidesTheColourOnceAndKeepsIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : GetParam().files) {
        const QString path = folder.filePath(s(name));
        // A name ending in "/" is made as a folder. Any other name is made as an empty file, with
        // its parent folders made first.
        if (path.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir().mkpath(path));
            continue;
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    addEntry(list, s("chart"), 2, {}, {}, folder.filePath(s(GetParam().path)));
    list.ExpandList(2);
    ASSERT_EQ(view.itemCount(), 1);
    const quint32 colour = GetParam().blue ? 0x0000FFu : ListView::kDefaultColor;
    EXPECT_EQ(view.itemTextColor(1), colour);

    // Decided once, when first shown, and kept beside the entry: showing the
    // folder again asks the file system nothing.
    ASSERT_TRUE(folder.remove());
    list.ExpandList(2);
    EXPECT_EQ(view.itemTextColor(1), colour);
}

// In ArchiveFormBesideAFileWithTheMark, "pack.zip>b.bms" exists, but "pack.zip>a.bms" does not
// exist as a whole, so it counts as inside the archive. In ArchiveNoLongerThere, nothing exists
// and the path is still blue.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartPlace,
    ::testing::Values(
        PlaceCase{"PlainFileWithTheMarkInItsName", {"a > b.bms"}, "a > b.bms", false},
        PlaceCase{"PlainFileInAFolderWithTheMark", {"x > y/c.bms"}, "x > y/c.bms", false},
        PlaceCase{"ArchiveForm", {"pack.zip"}, "pack.zip>song/a.bms", true},
        PlaceCase{
            "ArchiveFormBesideAFileWithTheMark", {"pack.zip", "pack.zip>b.bms"}, "pack.zip>a.bms", true},
        PlaceCase{"ArchiveFormInAFolderWithTheMark", {"x > y/", "x > y/p.zip"}, "x > y/p.zip>c.bms", true},
        PlaceCase{"ArchiveNoLongerThere", {}, "gone.zip>a.bms", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFilling, PlacesFollowTheEntriesWhenOthersGo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString plain = folder.filePath(s("a>b.bms"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    addEntry(list, s("archived"), 2, {}, {}, folder.filePath(s("p.zip>a.bms")));
    addEntry(list, s("plain"), 2, {}, {}, plain);
    list.ExpandList(2);
    // The archived entry sits just before the plain one, so removing it moves the plain entry down
    // a slot. Its stored answer must move with it.
    list.ListRemove(list.lBMSsCount() - 1); // the archived chart
    // Asked again, the file system would now call the plain chart an archive's.
    file.close();
    ASSERT_TRUE(QFile::remove(plain));
    list.ExpandList(2);
    ASSERT_EQ(view.itemCount(), 1);
    EXPECT_EQ(view.itemText(1), s("plain"));
    EXPECT_EQ(view.itemTextColor(1), ListView::kDefaultColor);
}

TEST_F(ListFilling, RankAndLengthTexts) {
    struct Case {
        quint8 rank;
        qint32 length;
        const char* rankText;
        const char* lengthText;
    };
    const Case cases[] = {{0, 0, "V.HARD", "00:00"},
                          {1, 59999, "HARD", "00:59"},
                          {2, 125000, "NORMAL", "02:05"},
                          {3, 6000000, "EASY", "100:00"},
                          {4, 1000, "?????", "00:01"}};
    for (const Case& c : cases) {
        tBMSData = BMSData{};
        tBMSData.Rank = c.rank;
        tBMSData.Length = c.length;
        list.ListAddtData(9);
    }
    list.ExpandList(9);
    ASSERT_EQ(view.itemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(view.subItemText(i + 1, s("PLAYRANK")), s(cases[i].rankText));
        EXPECT_EQ(view.subItemText(i + 1, s("LENGTH")), s(cases[i].lengthText));
    }
}

// The second ExpandTree adds only "#3". Nodes already present keep their text, even one edited in
// the tree. Folder nodes carry the CLOSE and OPEN images.
TEST_F(Presentation, ExpandTreeTwiceAddsNoDuplicateAndKeepsNodesAsTheyAre) {
    clsBMSList list;
    list.setOTreeView(&tree);
    list.ListMkDir(s("a"), 0);
    list.ListMkDir(s("b"), 1);
    list.ExpandTree();
    tree.setNodeText(s("#1"), s("edited in the tree"));
    list.ListMkDir(s("c"), 0);
    list.ExpandTree();
    EXPECT_EQ(tree.keysInDisplayOrder(), keys({"#0", "#1", "#2", "#3", "sresult", "duplicates"}));
    EXPECT_EQ(tree.nodeText(s("#1")), s("edited in the tree"));
    EXPECT_EQ(tree.nodeImage(s("#2")), s("CLOSE"));
    EXPECT_EQ(tree.nodeSelectedImage(s("#2")), s("OPEN"));
    EXPECT_EQ(tree.parentKey(s("#2")), s("#1"));
}

TEST_F(Presentation, ClearLeavesTheFixedNodesAndEmptyColumns) {
    clsBMSList list;
    list.setOTreeView(&tree);
    list.setOListView(&view);
    list.ListMkDir(s("a"), 0);
    addEntry(list, s("x"), 0);
    list.ExpandTree();
    list.ExpandList(0);
    // ListClear leaves only the root and the two fixed nodes, empties the rows, remakes the
    // columns in default order and empties both tables.
    list.ListClear();
    EXPECT_EQ(tree.keysInDisplayOrder(), keys({"#0", "sresult", "duplicates"}));
    EXPECT_EQ(view.itemCount(), 0);
    EXPECT_EQ(view.columnKeysInDisplayOrder(), kDefaultOrder);
    EXPECT_EQ(list.lBMSsCount(), 0);
    EXPECT_EQ(list.lDirCount(), 0);
}

TEST_F(Presentation, StatusLineShowsProgressAndIsClearedAfterwards) {
    // Even without views, each expand first shows a progress text and then clears the status line
    // with the empty string.
    cattest::RecordingSeams seams;
    clsBMSList list;
    list.ExpandTree();
    list.ExpandList(0);
    EXPECT_EQ(seams.statuses, QStringList({s("ツリーを展開しています..."), QString(),
                                           s("リストを展開しています..."), QString()}));
}

// With no views attached, the view work is skipped: nothing is saved to ColumnOrder, while folder
// moves and entry counts still work on the tables.
TEST_F(Presentation, CatalogueWithoutViewsDoesNothingForThem) {
    clsBMSList list;
    list.ListMkDir(s("a"), 0);
    addEntry(list, s("x"), 0);
    list.ExpandTree();
    list.ExpandList(0);
    list.ListSelectAll();
    list.ListRemoveSelected();
    list.SaveListHeaderPos();
    EXPECT_EQ(ColumnOrder[1], QString());
    EXPECT_EQ(list.ListMvDir(1, 0), 1);
    EXPECT_EQ(list.lBMSsCount(), 1);
}

} // namespace
