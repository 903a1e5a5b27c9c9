// Importing chart files, folders and archives into a catalogue, on real
// folders and real archives made in a temporary folder, with the real archive
// layer doing the extraction.
#include "archive/commandline.h"
#include "archivewriters.h"
#include "catalogue/bmslist.h"
#include "catalogue_testing.h"
#include "controls/dragdata.h"
#include "importfixtures.h"
#include "memoryviews.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cattest;
using testsupport::ArchiveMember;
using testsupport::fileMember;

namespace {

// What the tests compare of an entry: where it went and what was read.
struct Filed {
    QString title;
    qint32 dir;
    QString fileName;
    // Defaulted equality compares title, folder id and file name field by field, so whole vectors
    // of Filed can go straight into EXPECT_EQ.
    friend bool operator==(const Filed&, const Filed&) = default;
    // gtest finds PrintTo by argument-dependent lookup, so a failing comparison prints each entry
    // as {title, dir id, path} rather than as raw bytes.
    friend void PrintTo(const Filed& f, std::ostream* os) {
        *os << "{" << f.title.toStdString() << ", dir " << f.dir << ", " << f.fileName.toStdString() << "}";
    }
};

// Each test gets a fresh temporary folder for its charts and archives, and a catalogue whose
// folder nodes go to an in-memory tree. The global extraction folder is pointed into the temporary
// folder, so nothing an import extracts reaches other tests or outlives the test.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QTemporaryDir can fail to create its folder; stopping here keeps every later path from
        // pointing at nothing.
        ASSERT_TRUE(dir.isValid());
        // The tree is attached before any import, so folders made during an import appear as nodes
        // that parentKey and hasNode can check.
        list.setOTreeView(&tree);
        // sTempPath is global state shared by every test in the program. It is saved here and put
        // back in TearDown, and the test that sets its own extraction folder relies on that.
        savedTemp = sTempPath;
        sTempPath = dir.filePath(QStringLiteral("temp/"));
        // Imports extract archive members into this folder, so it must exist before the first
        // archive is read; tests list it afterwards to see that nothing was left in it.
        ASSERT_TRUE(QDir().mkpath(sTempPath));
    }
    void TearDown() override { sTempPath = savedTemp; }

    // For example, path("pack/a.bms") gives the file a.bms in folder pack of this test's temporary
    // folder; expected entry file names are built the same way.
    QString path(const QString& relative) const { return dir.filePath(relative); }

    // An ASSERT inside a helper only leaves the helper, so the test goes on after a failed write;
    // the failure is still recorded and names the relative path.
    void chart(const QString& relative, const QString& title) {
        ASSERT_TRUE(testsupport::writeChart(path(relative), title)) << qPrintable(relative);
    }

    // Parent folders are made first because writeBytes only writes the file. Member names are
    // stored in code page 932 unless a test asks for UTF-8, as the test with names outside that
    // code page does.
    void zip(const QString& relative, const QList<ArchiveMember>& members,
             testsupport::NameCoding names = testsupport::NameCoding::Cp932) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        ASSERT_TRUE(testsupport::writeBytes(path(relative), testsupport::zipArchive(members, names)));
    }

    // Each member holds a chart whose title is the given text, so the title of an entry tells
    // which member it was read from.
    static ArchiveMember chartMember(const QString& name, const QString& title) {
        return fileMember(name, testsupport::simpleChart(title));
    }

    // Entries are numbered from 1 to lBMSsCount. Slot 0 is not a chart and is skipped, so a
    // catalogue with no charts gives an empty vector.
    std::vector<Filed> filed() const {
        std::vector<Filed> out;
        for (qint32 i = 1; i <= list.lBMSsCount(); ++i) {
            const BMSData& e = list.tables().entries[size_t(i)];
            out.push_back({e.Title, e.DirID, e.FileName});
        }
        return out;
    }

    // The folder named so under parent, or -1.
    qint32 folder(const QString& name, qint32 parent) const {
        // Folder ids run from 1 to lDirCount, and the first folder with both the name and the
        // parent wins. The -1 result lets callers catch a missing folder with ASSERT_GT(id, 0).
        for (qint32 id = 1; id <= list.lDirCount(); ++id)
            if (list.sDirName(id) == name && list.tables().dirs[size_t(id)].Parent == parent) return id;
        return -1;
    }

    // The window's drop of one path from the file manager onto a folder.
    void dropPath(const QString& dropped, qint32 target) {
        // An existing file, whether a chart or an archive, goes to ListAdd. Anything else, a
        // folder or a path that does not exist, goes to SeekAdd, followed by ExpandTree so the
        // folders the walk made show in the tree.
        if (QFileInfo(dropped).isFile()) {
            list.ListAdd(dropped, target);
        } else {
            list.SeekAdd(dropped, target);
            list.ExpandTree();
        }
    }

    // Members are destroyed in reverse order: list goes before tree, whose address it holds, and
    // dir goes last, which removes the temporary folder with everything the test wrote.
    QTemporaryDir dir;
    // The argument is how far the recorded clock moves at each reading. With 100, time passes
    // between readings, so status texts during a walk are recorded too.
    RecordingSeams seams{100};
    MemoryTreeView tree;
    clsBMSList list;
    QString savedTemp;
};

// Pack is dropped onto X. Its own chart a.bms is filed in X, while the archive and the charts of
// song1, song2 and deeper go into folders made for pack and sub. Only folders that hold subfolders
// get a catalogue folder of their own.
TEST_F(ImportTest, PackFolderLandsInTheFoldersOfItsCollection) {
    chart(QStringLiteral("pack/a.bms"), QStringLiteral("a"));
    zip(QStringLiteral("pack/z.zip"), {chartMember(QStringLiteral("z.bms"), QStringLiteral("z"))});
    chart(QStringLiteral("pack/song1/b.bms"), QStringLiteral("b"));
    chart(QStringLiteral("pack/song1/c.bme"), QStringLiteral("c"));
    chart(QStringLiteral("pack/song2/d.bms"), QStringLiteral("d"));
    chart(QStringLiteral("pack/sub/deeper/e.bms"), QStringLiteral("e"));
    const qint32 x = list.ListMkDir(QStringLiteral("X"), 0);
    list.ExpandTree();

    dropPath(path(QStringLiteral("pack")), x);

    const qint32 pack = folder(QStringLiteral("pack"), x);
    const qint32 sub = folder(QStringLiteral("sub"), pack);
    ASSERT_GT(pack, 0);
    ASSERT_GT(sub, 0);
    EXPECT_EQ(list.lDirCount(), 3) << "no folder for song1, song2 or deeper";
    // The order shows how the walk goes: a folder's charts before its archives, and a folder's own
    // files before those of its subfolders, taken in name order (song1, song2, sub).
    EXPECT_EQ(filed(),
              (std::vector<Filed>{
                  {QStringLiteral("a"), x, path(QStringLiteral("pack/a.bms"))},
                  {QStringLiteral("z"), pack, path(QStringLiteral("pack/z.zip")) + QStringLiteral(">z.bms")},
                  {QStringLiteral("b"), pack, path(QStringLiteral("pack/song1/b.bms"))},
                  {QStringLiteral("c"), pack, path(QStringLiteral("pack/song1/c.bme"))},
                  {QStringLiteral("d"), pack, path(QStringLiteral("pack/song2/d.bms"))},
                  {QStringLiteral("e"), sub, path(QStringLiteral("pack/sub/deeper/e.bms"))},
              }));
    // The tree mirrors the catalogue's parent links: pack hangs under X and sub under pack.
    EXPECT_EQ(tree.parentKey(clsBMSList::KeyFor(pack)), clsBMSList::KeyFor(x));
    EXPECT_EQ(tree.parentKey(clsBMSList::KeyFor(sub)), clsBMSList::KeyFor(pack));
    // The flag is false once the walk has returned, and the status line's last text is an empty
    // one.
    EXPECT_FALSE(list.importRunning());
    EXPECT_EQ(seams.statuses.last(), QString()) << "the status line is cleared at the end";
}

TEST_F(ImportTest, WindowGetsToProcessMessagesAtEveryFolderAndBeforeEverySubfolder) {
    chart(QStringLiteral("pack/song1/b.bms"), QStringLiteral("b"));
    chart(QStringLiteral("pack/song2/d.bms"), QStringLiteral("d"));
    chart(QStringLiteral("pack/sub/deeper/e.bms"), QStringLiteral("e"));
    int calls = 0;
    bool runningMeanwhile = true;
    // The hook runs wherever the walk lets the window process messages. Counting its calls shows
    // where that happens, and the flag turns false if any call sees importRunning false.
    platform::seams().doEvents = [&] {
        ++calls;
        runningMeanwhile = runningMeanwhile && list.importRunning();
    };
    list.SeekAdd(path(QStringLiteral("pack")), 0);
    // Five folders start (pack, song1, song2, sub, deeper); four are subfolders.
    EXPECT_EQ(calls, 9);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(list.importRunning());
}

// Files matching each pattern are taken together: .bms before .bme before archives. Within a
// pattern they go by name without regard to case, so a.bms comes before C.BMS. readme.txt matches
// no pattern and is not read.
TEST_F(ImportTest, FilesOfAFolderComeByPatternThenByNameWithoutRegardToCase) {
    zip(QStringLiteral("f/A.ZIP"), {chartMember(QStringLiteral("in.bms"), QStringLiteral("zip"))});
    chart(QStringLiteral("f/b.bme"), QStringLiteral("b.bme"));
    chart(QStringLiteral("f/C.BMS"), QStringLiteral("C.BMS"));
    chart(QStringLiteral("f/a.bms"), QStringLiteral("a.bms"));
    chart(QStringLiteral("f/readme.txt"), QStringLiteral("not a chart"));
    list.SeekAdd(path(QStringLiteral("f")), 0);
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("a.bms"), QStringLiteral("C.BMS"),
                                         QStringLiteral("b.bme"), QStringLiteral("zip")}));
}

TEST_F(ImportTest, FileSpecTakesTheFolderItselfOnlyAndAnyOtherFileIsReadAsAChart) {
    chart(QStringLiteral("f/a.bms"), QStringLiteral("a"));
    chart(QStringLiteral("f/b.BME"), QStringLiteral("b"));
    chart(QStringLiteral("f/notes.txt"), QStringLiteral("text"));
    chart(QStringLiteral("f/song/c.bme"), QStringLiteral("in a subfolder"));
    list.SearchFileSpec(path(QStringLiteral("f/")), QStringLiteral("*.bme;*.txt"), 0);
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("b"), QStringLiteral("text")}));
    // No catalogue folder is made: everything goes straight into the target, here the root.
    EXPECT_EQ(list.lDirCount(), 0);
}

TEST_F(ImportTest, ManyChartsAreFiledInTheOrderFound) {
    // Scans run side by side; the catalogue must not show it.
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        // Three digits with leading zeros make name order equal number order: 7 becomes "007",
        // which sorts before "010".
        const QString name = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        chart(QStringLiteral("many/") + name + QStringLiteral(".bms"), name);
        expected.append(name);
    }
    list.SeekAdd(path(QStringLiteral("many")), 0);
    // titles lists entries in catalogue order, so this checks that order, not just the set of
    // titles.
    EXPECT_EQ(titles(list), expected);
}

// A single file dropped on the root goes through ListAdd, giving one entry in folder 0 and no
// folder.
TEST_F(ImportTest, SingleChartOntoTheRootAddsOneEntryAndNoFolder) {
    chart(QStringLiteral("one.bms"), QStringLiteral("one"));
    dropPath(path(QStringLiteral("one.bms")), 0);
    EXPECT_EQ(filed(), (std::vector<Filed>{{QStringLiteral("one"), 0, path(QStringLiteral("one.bms"))}}));
    EXPECT_EQ(list.lDirCount(), 0);
    const BMSData& entry = list.tables().entries[1];
    // BPM and level come from the chart's content, which shows the chart was parsed and not only
    // listed.
    EXPECT_EQ(entry.BPM, 150.0f);
    EXPECT_EQ(entry.PlayLevel, 3);
    EXPECT_GT(entry.FileDate, 0.0) << "a chart file has a date";
}

TEST_F(ImportTest, ArchiveOntoTheRootFillsTheRootAndOntoAFolderGetsAFolderOfItsOwn) {
    zip(QStringLiteral("packs/pack.zip"), {chartMember(QStringLiteral("x.bms"), QStringLiteral("x"))});
    const QString archive = path(QStringLiteral("packs/pack.zip"));
    // Dropped on the root, the archive's members are filed in the root itself. Each gets the
    // archive path, a ">" and the member's name as its file name.
    dropPath(archive, 0);
    EXPECT_EQ(filed(), (std::vector<Filed>{{QStringLiteral("x"), 0, archive + QStringLiteral(">x.bms")}}));
    EXPECT_EQ(list.lDirCount(), 0);
    EXPECT_EQ(list.tables().entries[1].FileDate, 0.0) << "an archive member has no date of its own";

    const qint32 x = list.ListMkDir(QStringLiteral("X"), 0);
    // Dropped on X, the members go into a folder named after the folder the archive lies in
    // (packs). That folder is made once under X, and the second drop finds and reuses it.
    dropPath(archive, x);
    dropPath(archive, x);
    const qint32 packs = folder(QStringLiteral("packs"), x);
    ASSERT_GT(packs, 0) << "named after the archive's folder";
    EXPECT_EQ(list.lDirCount(), 2) << "the second drop reuses the folder";
    // Entry 1 comes from the drop on the root, and entries 2 and 3 from the two drops on X.
    EXPECT_EQ(dirIds(list), (std::vector<qint32>{0, packs, packs}));
    EXPECT_TRUE(tree.hasNode(clsBMSList::KeyFor(packs)));
}

// Members that are not charts (an image, a sound) make no entry. A member in a subfolder keeps its
// path inside the archive after the ">".
TEST_F(ImportTest, OnlyChartMembersOfAnArchiveAreImported) {
    zip(QStringLiteral("p.zip"),
        {chartMember(QStringLiteral("x.bms"), QStringLiteral("x")), fileMember(QStringLiteral("x.bmp"), "BM"),
         chartMember(QStringLiteral("sub/y.bme"), QStringLiteral("y")),
         fileMember(QStringLiteral("kick.wav"), "RIFF")});
    list.ListAdd(path(QStringLiteral("p.zip")), 0);
    EXPECT_EQ(filed(), (std::vector<Filed>{
                           {QStringLiteral("x"), 0, path(QStringLiteral("p.zip>x.bms"))},
                           {QStringLiteral("y"), 0, path(QStringLiteral("p.zip>sub/y.bme"))},
                       }));
    // QDir::Hidden is needed for files whose names start with a dot to be listed at all.
    EXPECT_EQ(QDir(sTempPath).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "extracted copies and the member list are gone";
}

TEST_F(ImportTest, EveryArchiveFormatImports) {
    // One chart in a subfolder of the archive and one sound file, so each format must keep member
    // paths and skip non-charts.
    const QList<ArchiveMember> members{chartMember(QStringLiteral("sub/one.bms"), QStringLiteral("one")),
                                       fileMember(QStringLiteral("sub/one.wav"), "RIFF")};
    // sfx.exe is an executable stub of 4096 bytes followed by a zip, and it must still import as
    // an archive.
    const struct {
        const char* name;
        QByteArray bytes;
    } archives[] = {
        {"pack.lzh", testsupport::lzhArchive(members)},
        {"pack.cab", testsupport::cabArchive(members)},
        {"pack.rar", testsupport::rar4Archive(members)},
        {"pack5.rar", testsupport::rar5Archive(members)},
        {"sfx.exe", testsupport::mzStub(4096) + testsupport::zipArchive(members)},
    };
    for (const auto& archive : archives) {
        // SCOPED_TRACE adds the archive's name to any failure inside this round.
        SCOPED_TRACE(archive.name);
        const QString file = path(QString::fromLatin1(archive.name));
        ASSERT_TRUE(testsupport::writeBytes(file, archive.bytes));
        // ListClear empties the catalogue between formats, so each round expects exactly one
        // entry, numbered 1.
        list.ListClear();
        list.ListAdd(file, 0);
        EXPECT_EQ(filed(),
                  (std::vector<Filed>{{QStringLiteral("one"), 0, file + QStringLiteral(">sub/one.bms")}}));
    }
}

// Charts of today: long-note .bml, nine-key .pms and JSON .bmson files, from
// folders and archives alike, and their extensions in any letter case.
TEST_F(ImportTest, EveryChartFormatImportsFromFoldersAndArchives) {
    // A minimal bmson file: a title, a starting BPM of 120, a nine-key hint and one bar line at
    // pulse 960.
    const auto bmson = [](const char* title) {
        return QByteArray(R"({"info":{"title":")") + title +
               R"(","init_bpm":120,"mode_hint":"popn-9k"},)"
               R"("lines":[{"y":960}]})";
    };
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("songs"))));
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("songs/a.bms")), "#TITLE bms\r\n"));
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("songs/b.bml")), "#TITLE bml\r\n"));
    // A .PMS file in capitals with #PLAYER 3 and one note on channel 22.
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("songs/c.PMS")),
                                        "#TITLE pms\r\n#PLAYER 3\r\n#00122:0101\r\n"));
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("songs/d.bmson")), bmson("json")));
    // The .bmsonx extension only begins like a chart's, so "not a chart" must be absent from the
    // titles.
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("songs/e.bmsonx")), bmson("not a chart")));
    zip(QStringLiteral("songs/p.zip"), {fileMember(QStringLiteral("in/f.Bmson"), bmson("zipped json")),
                                        fileMember(QStringLiteral("in/g.pms"), "#TITLE zipped pms\r\n")});
    list.SeekAdd(path(QStringLiteral("songs")), 0);
    // The folder's four charts come first, then the archive's two members; nothing comes from
    // e.bmsonx.
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("bms"), QStringLiteral("bml"), QStringLiteral("pms"),
                                         QStringLiteral("json"), QStringLiteral("zipped json"),
                                         QStringLiteral("zipped pms")}));
    // Entry 3 is the pms chart, the folder's third file.
    const BMSData& pms = list.tables().entries[3];
    EXPECT_EQ(pms.Player, 1) << "a pop'n chart is one player's";
    EXPECT_EQ(pms.KeySlotCount, 1) << "its keys 6 to 9 lie on channels 22 to 25";
    const BMSData& json = list.tables().entries[4];
    EXPECT_EQ(json.BPM, 120.0f);
    // With bmson's default resolution of 240 pulses per beat, the line at 960 is four beats, which
    // at 120 BPM last 2000 ms.
    EXPECT_EQ(json.Length, 2000);
    // This bmson file lies in a folder, so unlike an archive member it gets a date.
    EXPECT_NE(json.FileDate, 0.0);
}

// Names starting with a dot are skipped whether they are charts, folders (.git) or charts inside a
// song folder.
TEST_F(ImportTest, HiddenFoldersAndHiddenChartsAreSkipped) {
    chart(QStringLiteral("f/seen.bms"), QStringLiteral("seen"));
    chart(QStringLiteral("f/.hidden.bms"), QStringLiteral("hidden chart"));
    chart(QStringLiteral("f/.git/inside.bms"), QStringLiteral("hidden folder"));
    chart(QStringLiteral("f/song/.also.bme"), QStringLiteral("hidden in a song"));
    list.SeekAdd(path(QStringLiteral("f")), 0);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("seen")});

    // ListAdd applies the same rule as the walk, so the count stays at the one chart found before.
    list.ListAdd(path(QStringLiteral("f/.hidden.bms")), 0);
    EXPECT_EQ(list.lBMSsCount(), 1) << "a hidden chart dropped on its own is not imported either";
}

// Dropping a folder twice files every chart again, while the catalogue folders the walk made are
// found and reused.
TEST_F(ImportTest, TheSameFolderTwiceDoublesTheEntriesButNotTheFolders) {
    chart(QStringLiteral("pack/song/a.bms"), QStringLiteral("a"));
    chart(QStringLiteral("pack/song/b.bms"), QStringLiteral("b"));
    dropPath(path(QStringLiteral("pack")), 0);
    const qint32 folders = list.lDirCount();
    dropPath(path(QStringLiteral("pack")), 0);
    EXPECT_EQ(list.lDirCount(), folders);
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                                         QStringLiteral("b")}));
}

// back leads from inner up to loop, twin is a second name for inner, and linked.bms is a link to
// a.bms.
TEST_F(ImportTest, LinkLoopsAndLinksToFoldersAreWalkedOnce) {
    chart(QStringLiteral("loop/a.bms"), QStringLiteral("a"));
    chart(QStringLiteral("loop/inner/b.bms"), QStringLiteral("b"));
    ASSERT_EQ(::symlink("..", QFile::encodeName(path(QStringLiteral("loop/inner/back"))).constData()), 0);
    ASSERT_EQ(::symlink("inner", QFile::encodeName(path(QStringLiteral("loop/twin"))).constData()), 0);
    ASSERT_EQ(::symlink("a.bms", QFile::encodeName(path(QStringLiteral("loop/linked.bms"))).constData()), 0);
    list.SeekAdd(path(QStringLiteral("loop")), 0);
    // a comes twice (a.bms and linked.bms), then b once. inner is walked once although it is
    // reached both as inner and as twin, and back does not walk loop again.
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}))
        << "a link to a chart counts as a chart; each folder once";
}

// Links to folders elsewhere are followed (players link other disks into
// their chart folders), but one back to the folder it is in or above it would
// walk everything again, "/" the whole machine; and pipes are no files.
TEST_F(ImportTest, LinksUpTheTreeAndToTheSystemsFoldersAreNotFollowed) {
    chart(QStringLiteral("packs/mine/a.bms"), QStringLiteral("a"));
    chart(QStringLiteral("other disk/b.bms"), QStringLiteral("b"));
    const auto link = [this](const char* target, const char* name) {
        ASSERT_EQ(::symlink(target, QFile::encodeName(path(QString::fromUtf8(name))).constData()), 0) << name;
    };
    link("/", "packs/mine/root");
    link("/proc", "packs/mine/proc");
    link("/sys/kernel", "packs/mine/kernel");
    link("/dev", "packs/mine/dev");
    link("..", "packs/mine/parent");
    link("../..", "packs/mine/grandparent");
    link(QFile::encodeName(path(QStringLiteral("packs"))).constData(), "packs/mine/absolute-up");
    link(QFile::encodeName(path(QStringLiteral("other disk"))).constData(), "packs/mine/elsewhere");
    link("/dev/null", "packs/mine/null.bms");
    // Opening a named pipe for reading waits for a writer, so reading pipe.bms as a chart would
    // stall the walk.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("packs/mine/pipe.bms"))).constData(), 0600), 0);
    list.SeekAdd(path(QStringLiteral("packs")), 0);
    // a comes from mine itself and b through the link elsewhere; none of the other links is
    // walked.
    EXPECT_EQ(titles(list), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(list.lBMSsCount(), 2) << "nor an entry for the device or the pipe";

    list.ListClear();
    // A path under /proc given as the drop itself is refused, just as a link to it is.
    list.SeekAdd(QStringLiteral("/proc/self"), 0);
    EXPECT_EQ(list.lBMSsCount(), 0) << "nor when /proc is dropped itself";
}

// Found by fuzzing: a name the walk cannot open as a file (here a link that
// leads nowhere) is looked for as a folder, and that look started the walk's
// record of visited folders afresh, so a link back to the top folder walked
// it a second time.
TEST_F(ImportTest, ANameThatIsNoFileDoesNotMakeTheWalkForgetWhereItWas) {
    chart(QStringLiteral("loop/a.bms"), QStringLiteral("a"));
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(path(QStringLiteral("loop/broken.bms"))).constData()),
              0);
    // self leads to loop, which the walk is already in. Had the walk lost its record of loop, a
    // would be filed twice.
    ASSERT_EQ(::symlink(".", QFile::encodeName(path(QStringLiteral("loop/self"))).constData()), 0);
    list.SeekAdd(path(QStringLiteral("loop")), 0);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("a")});
}

// Four paths are dropped together: two charts, an archive and a folder, all into the folder
// selected in the tree.
TEST_F(ImportTest, DropProcessImportsEveryFileIntoTheDropFolder) {
    chart(QStringLiteral("d/one.bms"), QStringLiteral("one"));
    chart(QStringLiteral("d/folder/two.bms"), QStringLiteral("two"));
    zip(QStringLiteral("d/packs/p.zip"), {chartMember(QStringLiteral("z.bms"), QStringLiteral("z"))});
    chart(QStringLiteral("d/three.bms"), QStringLiteral("three"));
    const qint32 x = list.ListMkDir(QStringLiteral("X"), 0);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path(QStringLiteral("d/one.bms"))),
                  QUrl::fromLocalFile(path(QStringLiteral("d/packs/p.zip"))),
                  QUrl::fromLocalFile(path(QStringLiteral("d/folder"))),
                  QUrl::fromLocalFile(path(QStringLiteral("d/three.bms")))});
    DragData data(&mime);
    // iAtDir names the folder selected in the tree, and the drop files into it.
    list.iAtDir = qint16(x);
    // FileDnDProcess takes each dropped path in turn, in the order the URLs were set, which is the
    // order of the entries below.
    list.FileDnDProcess(&data, 1, 1, 0, 0, 0);
    EXPECT_EQ(filed(), (std::vector<Filed>{
                           {QStringLiteral("one"), x, path(QStringLiteral("d/one.bms"))},
                           {QStringLiteral("z"), x, path(QStringLiteral("d/packs/p.zip>z.bms"))},
                           {QStringLiteral("two"), x, path(QStringLiteral("d/folder/two.bms"))},
                           {QStringLiteral("three"), x, path(QStringLiteral("d/three.bms"))},
                       }))
        << "an archive dropped with the others joins the drop folder, and so does what follows it";
    // lDropDir is back at -1 once the drop is done, while iAtDir keeps the selected folder.
    EXPECT_EQ(list.lDropDir, -1);
    EXPECT_EQ(list.iAtDir, x);
}

// A list file among the dropped paths is loaded in place of the catalogue. The entry made before
// is gone, and later.bms, dropped after it, is not imported.
TEST_F(ImportTest, DropProcessWithAListFileFirstLoadsIt) {
    clsBMSList saved;
    addEntry(saved, QStringLiteral("from the list"), 0);
    const QString listFile = path(QStringLiteral("other.VSK"));
    // It is saved quietly under an upper-case extension, which is still taken as a list file.
    ASSERT_TRUE(saved.ListSave(listFile, true));
    chart(QStringLiteral("later.bms"), QStringLiteral("later"));
    addEntry(list, QStringLiteral("before"), 0);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(listFile), QUrl::fromLocalFile(path(QStringLiteral("later.bms")))});
    DragData data(&mime);
    list.FileDnDProcess(&data, 1, 1, 0, 0, 0);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("from the list")}) << "nothing else is imported";
    EXPECT_EQ(list.lDropDir, 0) << "stays set after a load";
}

// ---- the mends ------------------------------------------------------------

TEST_F(ImportTest, TwoMembersOfOneNameEachGetTheirOwnEntry) {
    // Three members share the name song.bms in different folders; each is read from its own path
    // and gives its own title.
    zip(QStringLiteral("p.zip"), {chartMember(QStringLiteral("pack/easy/song.bms"), QStringLiteral("easy")),
                                  chartMember(QStringLiteral("pack/normal.bms"), QStringLiteral("normal")),
                                  chartMember(QStringLiteral("pack/hard/song.bms"), QStringLiteral("hard")),
                                  chartMember(QStringLiteral("pack/x/song.bms"), QStringLiteral("another"))});
    list.ListAdd(path(QStringLiteral("p.zip")), 0);
    const QString archive = path(QStringLiteral("p.zip"));
    EXPECT_EQ(filed(), (std::vector<Filed>{
                           {QStringLiteral("easy"), 0, archive + QStringLiteral(">pack/easy/song.bms")},
                           {QStringLiteral("normal"), 0, archive + QStringLiteral(">pack/normal.bms")},
                           {QStringLiteral("hard"), 0, archive + QStringLiteral(">pack/hard/song.bms")},
                           {QStringLiteral("another"), 0, archive + QStringLiteral(">pack/x/song.bms")},
                       }))
        << "table-of-contents order, each with its own values";
}

// Hidden chart members are neither taken out nor filed, as hidden files in
// folders are not; archives made on some systems hold "._song.bms" beside
// each chart. Nothing taken out stays in the temporary folder.
TEST_F(ImportTest, HiddenChartMembersAreNeitherExtractedNorFiled) {
    // Only song/a.bms is filed. .k0.bms and song/.b.bme begin with a dot, and so does the last
    // part of __MACOSX/song/._a.bms.
    zip(QStringLiteral("p.zip"),
        {chartMember(QStringLiteral(".k0.bms"), QStringLiteral("dot")),
         chartMember(QStringLiteral("__MACOSX/song/._a.bms"), QStringLiteral("fork")),
         chartMember(QStringLiteral("song/a.bms"), QStringLiteral("a")),
         chartMember(QStringLiteral("song/.b.bme"), QStringLiteral("dot too"))});
    list.ListAdd(path(QStringLiteral("p.zip")), 0);
    EXPECT_EQ(filed(),
              (std::vector<Filed>{{QStringLiteral("a"), 0, path(QStringLiteral("p.zip>song/a.bms"))}}));
    // AllEntries with NoDotAndDotDot also catches folders made for members such as song/, so the
    // extraction folder must be left empty.
    EXPECT_EQ(QDir(sTempPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Each member reads its own chart: a ":" is part of a name, and of two
// members whose paths differ only in case each is itself.
TEST_F(ImportTest, MembersWithColonsAndCaseTwinsReadTheirOwnCharts) {
    // The colon in "Op.1: intro.bms" is part of the member's name. pack/Song/A.bms and
    // pack/song/a.bms differ only in case, yet each entry gets its own member's title.
    zip(QStringLiteral("p.zip"),
        {chartMember(QStringLiteral("pack/Op.1: intro.bms"), QStringLiteral("colon")),
         chartMember(QStringLiteral("pack/Song/A.bms"), QStringLiteral("twin")),
         chartMember(QStringLiteral("pack/song/a.bms"), QStringLiteral("exact"))});
    list.ListAdd(path(QStringLiteral("p.zip")), 0);
    const QString archive = path(QStringLiteral("p.zip>"));
    EXPECT_EQ(filed(), (std::vector<Filed>{
                           {QStringLiteral("colon"), 0, archive + QStringLiteral("pack/Op.1: intro.bms")},
                           {QStringLiteral("twin"), 0, archive + QStringLiteral("pack/Song/A.bms")},
                           {QStringLiteral("exact"), 0, archive + QStringLiteral("pack/song/a.bms")},
                       }));
}

// A member stored as a symbolic link gives no chart. Its entry stays with an empty title, BPM 0
// and length 0, but keeps its own path and the folder made for the archive.
TEST_F(ImportTest, MemberThatFailsKeepsItsNameAndFolder) {
    ArchiveMember link =
        testsupport::linkMember(QStringLiteral("songs/broken.bms"), QStringLiteral("/etc/passwd"));
    zip(QStringLiteral("packs/p.zip"),
        {chartMember(QStringLiteral("songs/good.bms"), QStringLiteral("good")), link});
    const qint32 x = list.ListMkDir(QStringLiteral("X"), 0);
    list.ListAdd(path(QStringLiteral("packs/p.zip")), x);
    const qint32 packs = folder(QStringLiteral("packs"), x);
    ASSERT_EQ(list.lBMSsCount(), 2);
    // filed()[1] is the second entry: the good member comes first in the archive and is filed
    // first.
    EXPECT_EQ(filed()[1], (Filed{QString(), packs, path(QStringLiteral("packs/p.zip>songs/broken.bms"))}));
    const BMSData& failed = list.tables().entries[2];
    EXPECT_EQ(failed.BPM, 0.0f);
    EXPECT_EQ(failed.Length, 0);
    EXPECT_EQ(filed()[0].title, QStringLiteral("good"));
}

TEST_F(ImportTest, NamesThatWouldBreakTheCommandLineImport) {
    // A temporary folder, folders, an archive and members whose names hold
    // blanks, double quotes, "@", ">", "#", and characters outside code page 932.
    sTempPath = path(QStringLiteral("temp with \"blank\"/"));
    // The folder with quotes and a blank set just above must exist before extraction; TearDown
    // puts back the value saved in SetUp.
    ASSERT_TRUE(QDir().mkpath(sTempPath));
    const QString pack = QStringLiteral("my \"best\" @pack> #1/");
    const QString archive = pack + QStringLiteral("@\"x\" > #2 é.zip");
    // UTF-8 names are used, since the accented, Korean and emoji names cannot be written in code
    // page 932.
    zip(archive,
        {chartMember(QStringLiteral("曲 \"a\"/say \"hi\" #1.bms"), QStringLiteral("quoted")),
         chartMember(QStringLiteral("Café/노래 🎵.bms"), QStringLiteral("unicode")),
         chartMember(QStringLiteral("@at.bms"), QStringLiteral("at")),
         chartMember(QStringLiteral("-dash > x.bme"), QStringLiteral("dash"))},
        testsupport::NameCoding::Utf8);
    chart(pack + QStringLiteral("a \"b\" > c #d.bms"), QStringLiteral("plain"));
    // pack is dropped on the root, and only its own chart and archive are filed, so every entry
    // lands in folder 0.
    list.SeekAdd(path(pack), 0);
    const QString a = path(archive) + QLatin1Char('>');
    // The folder's own chart comes first, then the archive's members in their stored order.
    EXPECT_EQ(filed(), (std::vector<Filed>{
                           {QStringLiteral("plain"), 0, path(pack + QStringLiteral("a \"b\" > c #d.bms"))},
                           {QStringLiteral("quoted"), 0, a + QStringLiteral("曲 \"a\"/say \"hi\" #1.bms")},
                           {QStringLiteral("unicode"), 0, a + QStringLiteral("Café/노래 🎵.bms")},
                           {QStringLiteral("at"), 0, a + QStringLiteral("@at.bms")},
                           {QStringLiteral("dash"), 0, a + QStringLiteral("-dash > x.bme")},
                       }));
}

// ---- while an import runs ---------------------------------------------------

TEST_F(ImportTest, StopEndsTheWalkAndKeepsWhatWasFiled) {
    // StopImport called from inside the hook ends the walk that is running; charts already filed
    // stay in the catalogue.
    chart(QStringLiteral("c/a/1.bms"), QStringLiteral("1"));
    chart(QStringLiteral("c/b/2.bms"), QStringLiteral("2"));
    chart(QStringLiteral("c/c/3.bms"), QStringLiteral("3"));
    int calls = 0;
    platform::seams().doEvents = [&] {
        // The window closes while the walk is in its second song folder.
        if (++calls == 4) list.StopImport();
    };
    list.SeekAdd(path(QStringLiteral("c")), 0);
    EXPECT_EQ(titles(list), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(list.importRunning());

    // An empty hook keeps the counter above from stopping the second walk, which files all three
    // charts: 1 + 3 = 4.
    platform::seams().doEvents = [] {};
    list.SeekAdd(path(QStringLiteral("c")), 0);
    EXPECT_EQ(list.lBMSsCount(), 4) << "a stop ends one import only";
}

TEST_F(ImportTest, EntriesNeverGoIntoAFolderThatWentAwayDuringTheWalk) {
    // The stack list can be emptied while a drop into it is walked.
    chart(QStringLiteral("c/a/1.bms"), QStringLiteral("1"));
    chart(QStringLiteral("c/b/2.bms"), QStringLiteral("2"));
    int calls = 0;
    platform::seams().doEvents = [&] {
        // ListClear at the third call removes the folders made so far while the walk is still
        // filing into them.
        if (++calls == 3) list.ListClear();
    };
    list.SeekAdd(path(QStringLiteral("c")), 0);
    // Every entry's folder id must be the root or a folder that still exists.
    for (qint32 dirId : dirIds(list)) {
        EXPECT_GE(dirId, 0);
        EXPECT_LE(dirId, list.lDirCount());
    }
}

// Forty charts, each of which could set the status line.
TEST_F(ImportTest, StatusLineIsNotRepaintedForEveryChart) {
    for (int i = 0; i < 40; ++i)
        chart(QStringLiteral("s/%1.bms").arg(i), QStringLiteral("t"));
    // frozen records the status texts from here on. With a clock that does not move, the throttle
    // lets through only the folder's text and the final clear.
    RecordingSeams frozen(0); // no time passes: only the first text and the final clear show
    list.SeekAdd(path(QStringLiteral("s")), 0);
    EXPECT_EQ(frozen.statuses,
              (QStringList{QStringLiteral("検索中...") + path(QStringLiteral("s")), QString()}));
}

// With the fixture's clock moving 100 per reading, enough time passes for the status line to name
// the folder being searched and then the chart being read.
TEST_F(ImportTest, StatusLineNamesFolderAndChartAsTimePasses) {
    chart(QStringLiteral("s/a.bms"), QStringLiteral("t"));
    list.SeekAdd(path(QStringLiteral("s")), 0);
    EXPECT_TRUE(seams.statuses.contains(QStringLiteral("検索中...") + path(QStringLiteral("s"))));
    EXPECT_TRUE(
        seams.statuses.contains(QStringLiteral("BMS読み込み中... ") + path(QStringLiteral("s/a.bms"))));
}

} // namespace
