/*
 * Checks that the settings file in the program folder is read into, and written from, the global
 * column order, the two load toggles and an optional window layout. SetUp clears the globals,
 * keeps a copy of the platform seam table, and points the program folder, message boxes and status
 * text at this fixture. TearDown puts the seams back before clearing the globals again. Each test
 * either writes raw bytes and calls LoadSettings, or sets the globals, calls SaveSettings, and
 * then compares the exact bytes or loads them back. Every box or status shown lands in reports, so
 * a test can demand silence.
 */
#include "filebytes.h"
#include "mainwindow/settings.h"
#include "printers.h"
#include "readonlyfolder.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Slot 0 stays empty and only slots 1 to 9 are named. Slots 10 to 12 keep empty strings, and those
// three become the trailing empty fields of kDefaultFile.
const std::array<QString, 13> kDefaultOrder = {QString(),
                                               QStringLiteral("ARTIST"),
                                               QStringLiteral("GENRE"),
                                               QStringLiteral("TITLE"),
                                               QStringLiteral("BPM"),
                                               QStringLiteral("PLAYER"),
                                               QStringLiteral("PLAYLEVEL"),
                                               QStringLiteral("PLAYRANK"),
                                               QStringLiteral("LENGTH"),
                                               QStringLiteral("FILENAME")};

// The file the default settings make: nine columns with three empty fields,
// both toggles off.
const QByteArray kDefaultFile =
    "[ListSettings]\r\n"
    "ColumnHeaders=ARTIST,GENRE,TITLE,BPM,PLAYER,PLAYLEVEL,PLAYRANK,LENGTH,FILENAME,,,\r\n"
    "[kwo:01]\r\n"
    "RealtimeLoad=False\r\n"
    "ArcRealtimeLoad=False\r\n";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test writes into this folder, so a failure to make it stops the test before any
        // global is touched.
        ASSERT_TRUE(folder.isValid());
        resetGlobals();
        // Copied before the seams below are replaced, so TearDown can restore the originals
        // exactly.
        saved = platform::seams();
        platform::seams().programFolder = [this] { return folder.path(); };
        // Answers Ok to every box so no test waits on a dialog; the text is kept to prove that
        // nothing was shown.
        platform::seams().messageBox = [this](const platform::MessageBoxRequest& r) {
            reports.append(r.text);
            return platform::MsgResult::Ok;
        };
        platform::seams().status = [this](const QString& text) { reports.append(text); };
    }

    void TearDown() override {
        // Seams go back first, so no lambda capturing this fixture stays installed once the
        // fixture is gone.
        platform::seams() = saved;
        resetGlobals();
    }

    QString iniPath() const { return folder.filePath(QStringLiteral("vesk.ini")); }

    void writeIni(const QByteArray& bytes) const { writeBytes(iniPath(), bytes); }
    QByteArray readIni() const { return readBytes(iniPath()); }

    QTemporaryDir folder;
    platform::Seams saved;
    QStringList reports;
};

TEST_F(SettingsTest, FileLivesInTheProgramFolder) {
    // The file name is joined to the redirected program folder with a forward slash, the form
    // QTemporaryDir::path gives.
    EXPECT_EQ(settingsFilePath(), folder.path() + QStringLiteral("/vesk.ini"));
}

TEST_F(SettingsTest, NoFileKeepsTheDefaults) {
    // No vesk.ini exists yet; loading must neither change the all-empty globals nor create the
    // file.
    LoadSettings();
    EXPECT_EQ(ColumnOrder, (std::array<QString, 13>{}));
    EXPECT_FALSE(RealtimeLoad);
    EXPECT_FALSE(ArcRealtimeLoad);
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsTest, SavesNineColumnsWithThreeEmptyFieldsAndReadsThemBack) {
    ColumnOrder = kDefaultOrder;
    // Twelve fields are written from slots 1 to 12, nine names then three empty ones, and each
    // line ends in CR LF.
    SaveSettings();
    EXPECT_EQ(readIni(), kDefaultFile);
    // Clearing the globals first proves that the names come back from the file, not from memory.
    resetGlobals();
    LoadSettings();
    EXPECT_EQ(ColumnOrder, kDefaultOrder);
}

TEST_F(SettingsTest, SavedTogglesComeBack) {
    RealtimeLoad = true;
    ArcRealtimeLoad = true;
    SaveSettings();
    // Cleared after the save so that only the file can turn them back on.
    RealtimeLoad = false;
    ArcRealtimeLoad = false;
    LoadSettings();
    EXPECT_TRUE(RealtimeLoad);
    EXPECT_TRUE(ArcRealtimeLoad);
}

TEST_F(SettingsTest, OnlyTheFirstTwelveFieldsAreKept) {
    // Fourteen fields a to n with plain LF endings: slots 1 to 12 take a to l, m and n are
    // dropped, and slot 0 is never filled.
    writeIni("[ListSettings]\nColumnHeaders=a,b,c,d,e,f,g,h,i,j,k,l,m,n\n");
    LoadSettings();
    const std::array<QString, 13> expected = {QString(),           QStringLiteral("a"), QStringLiteral("b"),
                                              QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                                              QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
                                              QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k"),
                                              QStringLiteral("l")};
    EXPECT_EQ(ColumnOrder, expected);
}

TEST_F(SettingsTest, FewerFieldsLeaveTheLaterSlotsAlone) {
    // Set before loading. The file gives only three fields, so only slots 1 to 3 are written and
    // slot 5 must survive. The empty middle field still overwrites slot 2 with an empty string.
    ColumnOrder[5] = QStringLiteral("kept");
    writeIni("[ListSettings]\nColumnHeaders=X,,Y\n");
    LoadSettings();
    EXPECT_EQ(ColumnOrder[1], QStringLiteral("X"));
    EXPECT_EQ(ColumnOrder[2], QString());
    EXPECT_EQ(ColumnOrder[3], QStringLiteral("Y"));
    EXPECT_EQ(ColumnOrder[5], QStringLiteral("kept"));
}

// Both toggles start at before, and line names one key; realtime and arcRealtime are the values
// expected after loading.
struct ToggleCase {
    const char* name;
    bool before;
    QByteArray line;
    bool realtime;
    bool arcRealtime;
};

class SettingsToggle : public SettingsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingsToggle, Converts) {
    const ToggleCase& c = GetParam();
    RealtimeLoad = c.before;
    ArcRealtimeLoad = c.before;
    // The section name is in upper case while SaveSettings writes it in lower case, so sections
    // must match in any case.
    writeIni("[KWO:01]\n" + c.line + "\n");
    LoadSettings();
    EXPECT_EQ(RealtimeLoad, c.realtime);
    EXPECT_EQ(ArcRealtimeLoad, c.arcRealtime);
}

// A word other than True or False, and an empty value, leave the toggle as it was. True and False
// match in any case. A number turns the toggle off only when it is zero, so -1 and 0.5 turn it on.
// The toggle the line does not name keeps its before value in every case.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsToggle,
    ::testing::Values(ToggleCase{"LowerCaseKeyOneTurnsOn", false, "realtimeload=1", true, false},
                      ToggleCase{"YesLeavesOff", false, "realtimeload=yes", false, false},
                      ToggleCase{"YesLeavesOn", true, "RealtimeLoad=yes", true, true},
                      ToggleCase{"TrueInAnyCase", false, "ArcRealtimeLoad=tRUE", false, true},
                      ToggleCase{"FalseTurnsOff", true, "ARCREALTIMELOAD=FALSE", true, false},
                      ToggleCase{"ZeroTurnsOff", true, "RealtimeLoad=0", false, true},
                      ToggleCase{"NegativeNumberTurnsOn", false, "RealtimeLoad=-1", true, false},
                      ToggleCase{"FractionTurnsOn", false, "RealtimeLoad=0.5", true, false},
                      ToggleCase{"EmptyLeavesOn", true, "RealtimeLoad=", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ReadOnlyProgramFolderLosesNothingAndReportsNothing) {
    // These bytes differ from what the save below would write, so any overwrite would show.
    const QByteArray before = "[ListSettings]\r\nColumnHeaders=TITLE\r\n[kwo:01]\r\nRealtimeLoad=True\r\n";
    writeIni(before);
    {
        ReadOnlyFolder guard(folder.path());
        QFile probe(folder.filePath(QStringLiteral("probe")));
        // If the folder still accepts new files, the read-only case is not being exercised, so the
        // test stops here.
        ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder must refuse new files for this test";
        ColumnOrder = kDefaultOrder;
        RealtimeLoad = false;
        SaveSettings();
    }
    EXPECT_EQ(readIni(), before);
    // Both message boxes and status text feed reports, so the failed save must have shown neither.
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// A kill in the middle of a save can leave the save's temporary file beside
// the settings; the next start removes it, and nothing else.
TEST_F(SettingsTest, TemporaryFilesOfACutShortSaveGoAtTheNextStart) {
    writeIni("[kwo:01]\r\nRealtimeLoad=True\r\n");
    // Removed: the settings file name plus a dot and six letters, in either case.
    const QStringList leftovers{QStringLiteral("vesk.ini.AbCdEf"), QStringLiteral("vesk.ini.zzzzzz")};
    // Kept: a seventh letter, digits in the suffix, a word suffix, or another base name.
    const QStringList others{QStringLiteral("vesk.ini.damaged"), QStringLiteral("vesk.ini.Ab1234"),
                             QStringLiteral("vesk.ini.AbCdEfG"), QStringLiteral("other.ini.AbCdEf"),
                             QStringLiteral("default.vsk.AbCdEf")};
    for (const QString& name : leftovers + others)
        writeBytes(folder.filePath(name), "x");
    LoadSettings();
    // The settings themselves still load after the leftovers are swept.
    EXPECT_TRUE(RealtimeLoad);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(folder.filePath(name))) << qPrintable(name);
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(folder.filePath(name))) << qPrintable(name);
    EXPECT_TRUE(QFile::exists(iniPath()));
}

// ---- the window's layout ----------------------------------------------------

TEST_F(SettingsTest, WindowLayoutGoesToASectionOfItsOwnAndComesBack) {
    ColumnOrder = kDefaultOrder;
    // A negative Left is kept as given. 210 and 140 are the tree width and stack height, and the
    // two trues are Maximized and StackCollapsed.
    const WindowSettings window{QRect(-20, 35, 800, 600), true, 210, 140, true};
    SaveSettings(window);
    // The [Window] section follows the other two, and its keys come in this fixed order.
    EXPECT_EQ(readIni(), kDefaultFile + "[Window]\r\n"
                                        "Left=-20\r\nTop=35\r\nWidth=800\r\nHeight=600\r\nMaximized=True\r\n"
                                        "TreeWidth=210\r\nStackHeight=140\r\nStackCollapsed=True\r\n");
    // LoadSettings returns the layout, while it fills the other settings into the globals.
    EXPECT_EQ(LoadSettings(), window);
}

TEST_F(SettingsTest, FileOfTheVersionBeforeHoldsNoWindowLayout) {
    writeIni("[ListSettings]\r\nColumnHeaders=TITLE,,,,,,,,,,,\r\n[kwo:01]\r\nRealtimeLoad=True\r\n");
    // A file without a [Window] section gives an all-empty layout but still fills the column order
    // and the toggles.
    EXPECT_EQ(LoadSettings(), WindowSettings{});
    EXPECT_TRUE(RealtimeLoad);
    EXPECT_EQ(ColumnOrder[1], QStringLiteral("TITLE"));
}

// What the window does not give is left as the file has it.
TEST_F(SettingsTest, ValuesTheWindowDoesNotGiveStayInTheFile) {
    // The file holds a place, a size and a tree width of 99; the window then gives only a tree
    // width of 120.
    writeIni("[Window]\r\nLeft=1\r\nTop=2\r\nWidth=300\r\nHeight=200\r\nTreeWidth=99\r\n");
    WindowSettings window;
    window.treeWidth = 120;
    SaveSettings(window);
    // Expected: the file's geometry 1,2 300x200 with tree width 120, not 99.
    window.geometry = QRect(1, 2, 300, 200);
    EXPECT_EQ(LoadSettings(), window);
}

struct WindowValueCase {
    const char* name;
    QByteArray lines;
    WindowSettings expected;
};

class WindowValues : public SettingsTest, public ::testing::WithParamInterface<WindowValueCase> {};

TEST_P(WindowValues, AreReadWithinTheirBounds) {
    // The section name is in lower case; each case's lines must come back as exactly its expected
    // layout.
    writeIni("[window]\r\n" + GetParam().lines);
    EXPECT_EQ(LoadSettings(), GetParam().expected);
}

WindowSettings geometryOnly(const QRect& geometry) {
    WindowSettings window;
    window.geometry = geometry;
    return window;
}

WindowSettings splittersOnly(std::optional<qint32> treeWidth, std::optional<qint32> stackHeight) {
    WindowSettings window;
    window.treeWidth = treeWidth;
    window.stackHeight = stackHeight;
    return window;
}

// Geometry is kept only when all four values are present with a nonzero size. Left at -32768 drops
// the whole rectangle, while ±32767 is accepted. Splitter sizes allow blanks around the number but
// reject trailing letters, exponents and negatives; zero is accepted. Maximized and StackCollapsed
// take true and 0 in any case of key and word.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WindowValues,
    ::testing::Values(
        WindowValueCase{"SixteenBitsAtTheEdges", "Left=-32767\nTop=32767\nWidth=32767\nHeight=1\n",
                        geometryOnly(QRect(-32767, 32767, 32767, 1))},
        WindowValueCase{"PlaceBeyondSixteenBits", "Left=-32768\nTop=0\nWidth=10\nHeight=10\n", {}},
        WindowValueCase{"NoSize", "Left=0\nTop=0\nWidth=0\nHeight=10\n", {}},
        WindowValueCase{"PlaceWithoutASize", "Left=0\nTop=0\n", {}},
        WindowValueCase{"BlanksAroundNumbers", "TreeWidth= 80 \nStackHeight=\t0\n", splittersOnly(80, 0)},
        WindowValueCase{"LettersAfterANumber", "TreeWidth=12abc\nStackHeight=1e2\n", {}},
        WindowValueCase{"NegativeSplitters", "TreeWidth=-1\nStackHeight=-100\n", {}},
        WindowValueCase{"KeysAndWordsInAnyCase", "MAXIMIZED=true\nstackcollapsed=0\n",
                        WindowSettings{std::nullopt, true, std::nullopt, std::nullopt, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, GarbageFileKeepsTheDefaults) {
    QByteArray garbage;
    // 70000 bytes from a repeating arithmetic pattern, with nothing of a settings file's
    // structure.
    for (int i = 0; i < 70000; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    writeIni(garbage);
    LoadSettings();
    // Content that cannot be parsed must leave every global at its cleared value.
    EXPECT_EQ(ColumnOrder, (std::array<QString, 13>{}));
    EXPECT_FALSE(RealtimeLoad);
    EXPECT_FALSE(ArcRealtimeLoad);
}

} // namespace
