// Saving and loading list files through the catalogue: what the user sees
// (status texts, message boxes), what happens on disk (atomic replacement,
// copies of damaged files, the converter's result file), and that a list
// file written by an earlier build keeps loading.
#include "catalogue_testing.h"
#include "memoryviews.h"

#include "catalogue/listfilecodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using cattest::addEntry;
using cattest::RecordingSeams;
using cattest::readFile;
using cattest::s;
using cattest::titles;

// Writes the bytes in place of whatever the file held; a short write stops the helper with a
// failure.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The converter's result file has one fixed name in the program's folder, shared by all tests, so
// the fixture removes it before and after each test.
QString converterResult() {
    return platform::programFolder() + QStringLiteral("/cvtemp.$$$");
}

// A catalogue with folders, a moved folder and entries in all of them.
void fill(clsBMSList& list) {
    // Folders get ids in order of creation: 1, then b as 2, then c as 3 under b.
    const qint32 a = list.ListMkDir(s("曲集"), 0);
    const qint32 b = list.ListMkDir(s("b"), 0);
    const qint32 c = list.ListMkDir(s("c"), b);
    list.ListMvDir(a, c); // a (1) now lives under c (3)
    // A root entry with artist, genre and a file path, an entry whose path names a member of an
    // archive, and an entry with defaults in c.
    addEntry(list, s("in root"), 0, s("作者"), s("ジャンル"), s("/charts/r.bms"));
    addEntry(list, s("in a"), a, {}, {}, s("/charts/pack.zip>x/a.bms"));
    addEntry(list, s("in c"), c);
}

class ListFile : public ::testing::Test {
protected:
    // resetGlobals clears state other tests may have changed, and the converter's result is
    // removed so a leftover cannot be loaded in its place.
    void SetUp() override {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("default.vsk"));
        QFile::remove(converterResult());
    }
    void TearDown() override { QFile::remove(converterResult()); }

    QTemporaryDir dir;
    QString path;
};

// RecordingSeams(16) makes the time the save reports 16ms, as the expected status text shows.
TEST_F(ListFile, SaveAndLoadGiveBackTheCatalogueAndReportTheirProgress) {
    clsBMSList saved;
    fill(saved);
    {
        RecordingSeams seams(16);
        ASSERT_TRUE(saved.ListSave(path, false));
        EXPECT_EQ(seams.statuses, QStringList({s("保存しています..."), s("保存完了(16ms)")}));
        EXPECT_TRUE(seams.boxes.empty());
    }
    // The file holds exactly what listfile::toBytes makes of the tables, byte for byte.
    EXPECT_EQ(readFile(path), listfile::toBytes(saved.tables()));

    MemoryTreeView tree;
    MemoryListView view;
    clsBMSList loaded;
    loaded.setOTreeView(&tree);
    loaded.setOListView(&view);
    RecordingSeams seams(7);
    ASSERT_TRUE(loaded.ListLoad(path, false));
    // A load sets the status line four times: opening the list, expanding the tree, an empty text,
    // and the time taken.
    EXPECT_EQ(seams.statuses, QStringList({s("リストを開いています..."), s("ツリーを展開しています..."),
                                           QString(), s("読み込み完了(7ms)")}));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(loaded.tables().entries, saved.tables().entries);
    EXPECT_EQ(loaded.tables().dirs, saved.tables().dirs);
    EXPECT_EQ(loaded.iAtDir, 0);
    // The tree shows every folder, the moved one under its younger parent;
    // the list stays empty until a folder is chosen.
    EXPECT_EQ(tree.keysInDisplayOrder(),
              QStringList({s("#0"), s("#2"), s("#3"), s("#1"), s("sresult"), s("duplicates")}));
    EXPECT_EQ(tree.parentKey(s("#1")), s("#3"));
    EXPECT_EQ(view.itemCount(), 0);

    // Removing the top folder after the load removes the moved one with it.
    loaded.ListRmDir(2);
    EXPECT_EQ(loaded.lDirCount(), 0);
    // The entries in a and c go with their folders; only the root entry remains.
    EXPECT_EQ(titles(loaded), QStringList({s("in root")}));
}

// Bytes 20 to 24 lie right after the 20 bytes that the header tests replace; sListInfo gives this
// reserved area as 128 characters.
TEST_F(ListFile, ReservedAreaIsKeptThroughLoadClearAndSave) {
    QByteArray bytes = listfile::toBytes(CatalogueTables{});
    bytes.replace(20, 5, "info!");
    writeFile(path, bytes);
    clsBMSList list;
    ASSERT_TRUE(list.ListLoad(path, true));
    // ListClear empties folders and entries but keeps the reserved area, so the save below writes
    // it back.
    list.ListClear();
    EXPECT_TRUE(list.sListInfo().startsWith(s("info!")));
    EXPECT_EQ(list.sListInfo().size(), 128);
    const QString again = dir.filePath(QStringLiteral("again.vsk"));
    ASSERT_TRUE(list.ListSave(again, true));
    // Nothing else changed, so the saved file equals the one written by hand.
    EXPECT_EQ(readFile(again), bytes);
}

TEST_F(ListFile, TextsWithBytesOfAnotherEncodingAreSavedBackUnchanged) {
    // A title taken from a chart in Latin-1, a folder in an old NEC form, and
    // a path with a stray byte after UTF-8: same-length stand-ins are
    // replaced by those bytes in a file written here.
    clsBMSList written;
    written.ListMkDir(s("@@@@"), 0);
    addEntry(written, s("##########"), 1, {}, {}, s("%%%%%%%%%%%%"));
    QByteArray bytes = listfile::toBytes(written.tables());
    const qsizetype size = bytes.size();
    bytes.replace("@@@@", "\x87\x90\xED\x40");
    bytes.replace("##########", "Caf\xE9 Cr\xE8me");
    bytes.replace("%%%%%%%%%%%%", "\xEF\xBB\xBF/\xC3\xA9/\xFF.bms");
    // Each replacement has the same length as the text it replaces, so the lengths the file
    // records for these texts still hold.
    ASSERT_EQ(bytes.size(), size);
    writeFile(path, bytes);

    clsBMSList list;
    ASSERT_TRUE(list.ListLoad(path, true));
    const QString again = dir.filePath(QStringLiteral("again.vsk"));
    ASSERT_TRUE(list.ListSave(again, true));
    // Comparing hex strings makes a failure show which bytes differ.
    EXPECT_EQ(readFile(again).toHex(' '), bytes.toHex(' '));
}

// A missing file makes one box and leaves the catalogue as it was.
TEST_F(ListFile, MissingFileIsReportedOnceAndChangesNothing) {
    clsBMSList list;
    addEntry(list, s("kept"), 0);
    const QString missing = dir.filePath(QStringLiteral("nothing.vsk"));
    {
        RecordingSeams seams;
        EXPECT_FALSE(list.ListLoad(missing, false));
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, s("listfile ") + missing + s("is not exist."));
        EXPECT_EQ(seams.boxes[0].title, s("error"));
        EXPECT_EQ(seams.boxes[0].icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_EQ(titles(list), QStringList({s("kept")}));
    RecordingSeams quiet;
    // With the quiet flag the same failure shows no box, and the load creates no file.
    EXPECT_FALSE(list.ListLoad(missing, true));
    EXPECT_TRUE(quiet.boxes.empty());
    EXPECT_FALSE(QFile::exists(missing));
}

// File checks made as an ordinary user: root passes every permission check,
// so a read-only folder would not stop it.
class AsUnprivilegedUser {
public:
    // Only root changes its filesystem id. setfsuid(-1) changes nothing and returns the current
    // id, which confirms the switch to 65534.
    AsUnprivilegedUser() {
        if (geteuid() == 0) {
            setfsuid(65534);
            switched_ = setfsuid(quint32(-1)) == 65534;
        }
    }
    // Root's file id is restored, so removing the temporary folder afterwards works as before.
    ~AsUnprivilegedUser() {
        if (switched_) setfsuid(0);
    }
    // A process that is not root needs no switch. Root is usable only if the switch took effect,
    // since geteuid stays 0 after setfsuid.
    bool usable() const { return geteuid() != 0 || switched_; }

private:
    bool switched_ = false;
};

// Saving into a folder without write permission must fail before the previous file is touched.
TEST_F(ListFile, FailedSaveLeavesThePreviousFileIntact) {
    clsBMSList first;
    fill(first);
    ASSERT_TRUE(first.ListSave(path, true));
    const QByteArray before = readFile(path);

    clsBMSList other;
    addEntry(other, s("would replace"), 0);
    // Only read and search rights remain on the folder, so no file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    RecordingSeams seams;
    bool saved = true;
    {
        AsUnprivilegedUser user;
        if (!user.usable()) GTEST_SKIP() << "cannot give up root's file privileges here";
        saved = other.ListSave(path, false);
    }
    // Write permission comes back before any check, so the temporary folder can be removed at the
    // end whatever the checks find.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), before);
    // No partly written file is left beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({s("default.vsk")}));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, s("an error occured in list saving process!"));
    EXPECT_EQ(seams.boxes[0].title, s("error"));
    EXPECT_EQ(seams.boxes[0].icon, platform::MsgIcon::Error);
    // The status line still ends with the save's completion text, followed by the time.
    EXPECT_EQ(seams.statuses.last().left(5), s("保存完了("));
}

// Lets no file grow beyond a size while it lives, so that a write fails
// half-way as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ would end the process when a write passes the limit; while it is ignored, the
        // write fails with an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft one again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored first, then the signal handler, the reverse of the constructor's
    // order.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(ListFile, SaveThatFailsHalfWayLeavesThePreviousFileIntact) {
    clsBMSList first;
    fill(first);
    ASSERT_TRUE(first.ListSave(path, true));
    const QByteArray before = readFile(path);

    clsBMSList bigger;
    for (int i = 0; i < 200; ++i)
        addEntry(bigger, QStringLiteral("entry %1").arg(i), 0);
    // The new file is over four times the old one, so with a limit of twice the old size the write
    // fails after part of it is written.
    ASSERT_GT(listfile::toBytes(bigger.tables()).size(), 4 * before.size());
    RecordingSeams seams;
    bool saved = true;
    {
        // The limit applies to every file the process writes, so it is lifted at the end of this
        // block, before the files are read back.
        FileSizeLimit limit(rlim_t(2 * before.size()));
        saved = bigger.ListSave(path, false);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({s("default.vsk")}));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, s("an error occured in list saving process!"));
}

// A folder in the file's place makes the save fail. With the quiet flag there is no box, only the
// two status texts.
TEST_F(ListFile, SaveOntoAFolderFailsQuietlyWhenAskedTo) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.vsk")));
    clsBMSList list;
    RecordingSeams seams;
    EXPECT_FALSE(list.ListSave(dir.filePath(QStringLiteral("taken.vsk")), true));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(seams.statuses.size(), 2);
}

TEST_F(ListFile, DamagedFileKeepsWhatWasWholeAndIsCopiedAside) {
    clsBMSList saved;
    fill(saved);
    ASSERT_TRUE(saved.ListSave(path, true));
    QByteArray damaged = readFile(path);
    damaged.chop(5); // the last entry loses its end
    writeFile(path, damaged);

    MemoryTreeView tree;
    clsBMSList loaded;
    loaded.setOTreeView(&tree);
    RecordingSeams seams;
    // The load fails but keeps what was whole: all folders and the first two entries.
    EXPECT_FALSE(loaded.ListLoad(path, false));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, s("an error occured in list loading process!"));
    EXPECT_EQ(seams.boxes[0].title, s("error"));
    EXPECT_EQ(seams.boxes[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(seams.statuses.last().startsWith(s("読み込み完了(")));

    EXPECT_EQ(loaded.tables().dirs, saved.tables().dirs);
    EXPECT_EQ(titles(loaded), QStringList({s("in root"), s("in a")}));
    // The root, three folders and the two fixed nodes make 6.
    EXPECT_EQ(tree.nodeCount(), 6);
    EXPECT_EQ(readFile(path), damaged) << "a load never changes the file it reads";
    // The file's bytes are copied beside it under .damaged.
    EXPECT_EQ(readFile(path + s(".damaged")), damaged);

    // The same damage is not copied twice; other damage gets a copy of its own.
    EXPECT_FALSE(loaded.ListLoad(path, true));
    // Different bytes with .damaged already taken send the copy to .damaged-2, after which the
    // folder holds three files.
    damaged.chop(1);
    writeFile(path, damaged);
    EXPECT_FALSE(loaded.ListLoad(path, true));
    EXPECT_EQ(readFile(path + s(".damaged-2")), damaged);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(ListFile, EveryTruncationLoadsAsAFailureWithItsCopyAside) {
    clsBMSList saved;
    fill(saved);
    const QByteArray whole = listfile::toBytes(saved.tables());
    // Every prefix of a good file, from 0 bytes up to one byte short of whole, must fail to load
    // and be copied aside.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // Each length gets its own folder, so every copy is named .damaged and the copies do not
        // collide.
        const QString folder = dir.filePath(QString::number(length));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/default.vsk");
        writeFile(file, whole.first(length));
        clsBMSList list;
        RecordingSeams seams;
        EXPECT_FALSE(list.ListLoad(file, false));
        EXPECT_EQ(seams.boxes.size(), 1u);
        // Even a failed load leaves slot 0 in both tables.
        ASSERT_FALSE(list.tables().dirs.empty());
        ASSERT_FALSE(list.tables().entries.empty());
        EXPECT_LE(list.lBMSsCount(), saved.lBMSsCount());
        EXPECT_EQ(readFile(file + s(".damaged")), whole.first(length));
        // A failed load must not leave the converter's result behind either.
        EXPECT_FALSE(QFile::exists(converterResult()));
    }
}

// ---- list files whose load fails and cannot be kept as a copy -------------

// The first bytes of a file, for comparing files too large to read whole.
QByteArray headOf(const QString& path, qint64 length) {
    // An empty array comes back when the file cannot be opened.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(length) : QByteArray();
}

// A list file over the loader's size limit: it exists, but reading it is
// refused, so neither a load nor a copy can have its bytes. Sparse, so it
// costs no disk; a case that fails for root as well as for anyone.
void makeOversized(const QString& path) {
    clsBMSList list;
    fill(list);
    ASSERT_TRUE(list.ListSave(path, true));
    QFile file(path);
    // resize extends the file without writing, so it is sparse; one byte over the limit makes the
    // loader refuse it.
    ASSERT_TRUE(file.resize(listfile::kMaxFileBytes + 1));
}

// Takes every name a list file could be kept under beside it.
void takeSideNames(const QString& path, const QString& suffix) {
    // With suffix .damaged this writes default.vsk.damaged, then default.vsk.damaged-2 up to
    // default.vsk.damaged-100, each holding its number.
    for (int n = 1; n <= 100; ++n)
        writeFile(path + suffix + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)),
                  QByteArray("taken ") + QByteArray::number(n));
}

// A named way to make a list file that can be neither loaded nor copied aside; the name becomes
// the test's name.
struct UnkeptCase {
    const char* name;
    void (*make)(const QString& path);
};

class UnkeptListFile : public ListFile, public ::testing::WithParamInterface<UnkeptCase> {};

// When the file can be neither loaded nor copied, it is moved unchanged to .unreadable beside it,
// and the single box says where.
TEST_P(UnkeptListFile, IsMovedAsideUnchangedAndTheMessageSaysWhere) {
    GetParam().make(path);
    const qint64 size = QFileInfo(path).size();
    const QByteArray head = headOf(path, 4096);
    clsBMSList list;
    RecordingSeams seams;
    EXPECT_FALSE(list.ListLoad(path, false));
    const QString aside = path + s(".unreadable");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, s("an error occured in list loading process!\nThe list file was moved, "
                                     "unchanged, to ") +
                                       aside + s("."));
    EXPECT_FALSE(QFile::exists(path));
    // Matching size and first 4096 bytes show the move kept the file unchanged without reading it
    // whole.
    EXPECT_EQ(QFileInfo(aside).size(), size);
    EXPECT_EQ(headOf(aside, 4096), head);

    // Nothing stands in the way of the save at exit, and it touches only the new file.
    EXPECT_TRUE(list.ListSaveAtExit(path));
    // The save at exit adds no box.
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(QFileInfo(aside).size(), size);
    // The new file is a good list file.
    EXPECT_TRUE(list.ListLoad(path, true));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnkeptListFile,
    ::testing::Values(UnkeptCase{"OverTheSizeLimit", makeOversized},
                      UnkeptCase{"DamagedWithEveryCopyNameTaken",
                                 [](const QString& path) {
                                     // An empty catalogue's file without its last 3 bytes is
                                     // damaged, and every .damaged name is taken, so no copy can
                                     // be made.
                                     writeFile(path, listfile::toBytes(CatalogueTables{}).chopped(3));
                                     takeSideNames(path, s(".damaged"));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A list file that can be neither read nor moved aside: every name beside it is taken.
class StuckListFile : public ListFile {
protected:
    // The file is over the size limit and every .unreadable name is taken, so it can be neither
    // read nor moved.
    void SetUp() override {
        ListFile::SetUp();
        makeOversized(path);
        takeSideNames(path, s(".unreadable"));
    }
    clsBMSList list;
    RecordingSeams seams;
};

TEST_F(StuckListFile, IsNotSavedOverUntilTheUserSaves) {
    const qint64 size = QFileInfo(path).size();
    // This entry is gone after the failed load, as the reload at the end shows.
    addEntry(list, s("before the load"), 0);
    EXPECT_FALSE(list.ListLoad(path, false));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(
        seams.boxes[0].text,
        s("an error occured in list loading process!\nThe list file could not be moved aside either: it "
          "stays as it is at ") +
            path + s(" and is not saved over when vesk ends."));

    // The save at exit refuses to write over the file and says why in a second box.
    EXPECT_FALSE(list.ListSaveAtExit(path));
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[1].text, s("The list is not saved: ") + path +
                                       s(" could not be read at its last load and is kept as it is."));
    EXPECT_EQ(seams.boxes[1].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_FALSE(list.ListSaveAtExit(path)) << "refused for as long as the file is not replaced";

    // Saving is the user's own act: it replaces the file, and the save at exit works again.
    addEntry(list, s("made after the load"), 0);
    // A save the user asks for replaces the file and lifts the refusal.
    EXPECT_TRUE(list.ListSave(path, false));
    EXPECT_TRUE(list.ListSaveAtExit(path));
    clsBMSList reloaded;
    ASSERT_TRUE(reloaded.ListLoad(path, true));
    EXPECT_EQ(titles(reloaded), QStringList({s("made after the load")}));
}

// The refusal lasts only until the file loads again.
TEST_F(StuckListFile, MayBeSavedOverAgainOnceItLoads) {
    EXPECT_FALSE(list.ListLoad(path, true));
    EXPECT_FALSE(list.ListSaveAtExit(path));
    // The file is mended by hand, say, and reads whole.
    writeFile(path, listfile::toBytes(CatalogueTables{}));
    EXPECT_TRUE(list.ListLoad(path, true));
    EXPECT_TRUE(list.ListSaveAtExit(path));
}

// With the file gone there is nothing to write over, so the save at exit goes ahead without a box.
TEST_F(StuckListFile, RemovedByTheUserLeavesNothingToProtect) {
    EXPECT_FALSE(list.ListLoad(path, true));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(list.ListSaveAtExit(path));
    EXPECT_TRUE(seams.boxes.empty());
}

// The refusal is tied to the stuck file's path; a save at exit to another path is not refused.
TEST_F(StuckListFile, DoesNotStopTheSaveAtExitOfAnotherFile) {
    EXPECT_FALSE(list.ListLoad(path, true));
    EXPECT_TRUE(list.ListSaveAtExit(dir.filePath(s("other.vsk"))));
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ListFile, FoldersAndEntriesThatPointNowhereAreMovedToTheRoot) {
    // Folder 1 and 2 are each other's parent, folder 3 names a folder that
    // is not there, an entry names a missing folder: all would be out of reach.
    CatalogueTables t;
    // Folder 0 is the root slot. 1 and 2 name each other as parent, 3 names folder 9, which does
    // not exist, and 4 lies under 3.
    t.dirs = {DirData{}, DirData{s("a"), 2}, DirData{s("b"), 1}, DirData{s("c"), 9}, DirData{s("d"), 3}};
    t.entries.emplace_back();
    // One entry in folder 2, two in folders that do not exist (77 and -3), and one in folder 4.
    for (qint32 dirId : {2, 77, -3, 4}) {
        BMSData e;
        e.DirID = dirId;
        t.entries.push_back(e);
    }
    writeFile(path, listfile::toBytes(t));

    MemoryTreeView tree;
    clsBMSList list;
    list.setOTreeView(&tree);
    RecordingSeams seams;
    EXPECT_FALSE(list.ListLoad(path, false)) << "a repaired file was damaged";
    ASSERT_EQ(seams.boxes.size(), 1u) << "and the user is told, as for any damaged file";
    EXPECT_EQ(seams.boxes[0].text, s("an error occured in list loading process!"));
    EXPECT_EQ(readFile(path + s(".damaged")), listfile::toBytes(t)) << "what the file held is kept aside";
    // All four folders are kept: 1 and 3 move to the root, 2 stays under 1 and 4 under 3.
    EXPECT_EQ(tree.keysInDisplayOrder(),
              QStringList({s("#0"), s("#1"), s("#2"), s("#3"), s("#4"), s("sresult"), s("duplicates")}));
    EXPECT_EQ(tree.parentKey(s("#2")), s("#1")) << "the loop is opened where it was entered";
    EXPECT_EQ(tree.parentKey(s("#4")), s("#3")) << "a stray branch keeps its shape";
    // Entries in existing folders keep them, while 77 and -3 become 0.
    EXPECT_EQ(cattest::dirIds(list), (std::vector<qint32>{2, 0, 0, 4}));
}

// A file that loads whole gets no box and no copy.
TEST_F(ListFile, AWholeFileWithGoodIdsIsNoRepair) {
    clsBMSList saved;
    fill(saved);
    ASSERT_TRUE(saved.ListSave(path, true));
    clsBMSList loaded;
    RecordingSeams seams;
    EXPECT_TRUE(loaded.ListLoad(path, false));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(QFile::exists(path + s(".damaged")));
}

// Entry counts that no file can hold: every folder and every entry that is
// there whole is kept, and the file is kept aside as damaged.
class ForgedEntryCount : public ListFile, public ::testing::WithParamInterface<qint32> {};

TEST_P(ForgedEntryCount, KeepsWhatReadsWhole) {
    clsBMSList saved;
    fill(saved);
    QByteArray bytes = listfile::toBytes(saved.tables());
    const qint32 count = GetParam();
    // The count is stored as four bytes, lowest first, at kCountsOffset + 4; for example, -1
    // becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[listfile::kCountsOffset + 4 + i] = char((quint32(count) >> (8 * i)) & 0xFF);
    writeFile(path, bytes);

    clsBMSList loaded;
    RecordingSeams seams;
    EXPECT_FALSE(loaded.ListLoad(path, false));
    EXPECT_EQ(seams.boxes.size(), 1u);
    // All folders and all three entries are still read, since the bytes after the count are
    // intact.
    EXPECT_EQ(loaded.tables().dirs, saved.tables().dirs);
    EXPECT_EQ(loaded.tables().entries, saved.tables().entries);
    EXPECT_EQ(readFile(path + s(".damaged")), bytes);
}

INSTANTIATE_TEST_SUITE_P(Counts, ForgedEntryCount,
                         ::testing::Values(std::numeric_limits<qint32>::min(), -1,
                                           std::numeric_limits<qint32>::max()),
                         [](const auto& info) {
                             // Test names become Negative2147483648, Negative1 and
                             // Positive2147483647. Negating in 64 bits keeps -2147483648 from
                             // overflowing.
                             return info.param < 0 ? "Negative" + std::to_string(-qint64(info.param))
                                                   : "Positive" + std::to_string(info.param);
                         });

class ConverterRuns : public ListFile {
protected:
    // A list file whose header differs from the current one only in letter case.
    QByteArray capitalised(const CatalogueTables& t) {
        QByteArray bytes = listfile::toBytes(t);
        bytes.replace(0, 12, "VESKLIST0002");
        return bytes;
    }
};

// A header in capitals goes through the converter. Its result loads as if read directly, the
// result file is removed, and the original is left unchanged with no copy.
TEST_F(ConverterRuns, ForAHeaderInCapitalsAndItsResultIsLoadedAndRemoved) {
    clsBMSList source;
    fill(source);
    const QByteArray bytes = capitalised(source.tables());
    writeFile(path, bytes);
    clsBMSList list;
    RecordingSeams seams;
    ASSERT_TRUE(list.ListLoad(path, false));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(list.tables().entries, source.tables().entries);
    EXPECT_FALSE(QFile::exists(converterResult()));
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_FALSE(QFile::exists(path + s(".damaged")));
}

TEST_F(ConverterRuns, ForATextCatalogue) {
    // A tab-separated text catalogue: a header line, one folder line and one entry line, whose
    // length 17600 and date 45000.5 must come through the converter.
    writeFile(
        path,
        QByteArray("vesk-catalogue\t1\n"
                   "folder\t1\t0\t曲集\n"
                   "entry\t1\t0\t1\tTitle\tArtist\tGenre\t150\t1\t7\t2\t\t0\t0\t0\t0\t0\t0\t17600\t0\t0,0\t\t"
                   "/c/a.bms\t45000.5\n"));
    clsBMSList list;
    RecordingSeams seams;
    ASSERT_TRUE(list.ListLoad(path, false));
    ASSERT_EQ(list.lBMSsCount(), 1);
    EXPECT_EQ(list.sDirName(1), s("曲集"));
    EXPECT_EQ(list.tables().entries[1].Length, 17600);
    EXPECT_EQ(list.tables().entries[1].FileDate, 45000.5);
    EXPECT_FALSE(QFile::exists(converterResult()));
}

TEST_F(ConverterRuns, AndFailsOnGarbageWithoutLeavingAnythingBehind) {
    const QByteArray garbage("this is not a catalogue at all, just some text that is long enough");
    writeFile(path, garbage);
    // A result left over from an earlier run must not be taken for this file's.
    writeFile(converterResult(), listfile::toBytes(CatalogueTables{}));
    clsBMSList list;
    addEntry(list, s("gone after the clear"), 0);
    RecordingSeams seams;
    // Garbage fails even with a result file present, and the catalogue is cleared down to slot 0.
    EXPECT_FALSE(list.ListLoad(path, false));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, s("an error occured in list loading process!"));
    EXPECT_EQ(list.lBMSsCount(), 0);
    EXPECT_EQ(list.tables().entries.size(), 1u);
    EXPECT_FALSE(QFile::exists(converterResult()));
    EXPECT_EQ(readFile(path), garbage);
    EXPECT_EQ(readFile(path + s(".damaged")), garbage) << "what the user had is kept aside";
}

// A leftover result file is removed even when the load needed no conversion.
TEST_F(ConverterRuns, LeftoverResultIsRemovedAfterAnyLoad) {
    writeFile(path, listfile::toBytes(CatalogueTables{}));
    writeFile(converterResult(), QByteArray("left over"));
    clsBMSList list;
    ASSERT_TRUE(list.ListLoad(path, false));
    EXPECT_FALSE(QFile::exists(converterResult()));
}

struct HeaderVariant {
    const char* name;
    QByteArray header;
};

class AcceptedHeaders : public ListFile, public ::testing::WithParamInterface<HeaderVariant> {};

TEST_P(AcceptedHeaders, LoadDirectly) {
    clsBMSList source;
    fill(source);
    QByteArray bytes = listfile::toBytes(source.tables());
    // The first 20 bytes are replaced by each accepted form of the header.
    bytes.replace(0, 20, GetParam().header);
    writeFile(path, bytes);
    clsBMSList list;
    RecordingSeams seams;
    ASSERT_TRUE(list.ListLoad(path, false));
    EXPECT_EQ(list.tables().entries, source.tables().entries);
}

// The lengths are given explicitly because the NUL bytes would end a C string early.
INSTANTIATE_TEST_SUITE_P(Cases, AcceptedHeaders,
                         ::testing::Values(HeaderVariant{"NulPadded",
                                                         QByteArray("vesklist0002\0\0\0\0\0\0\0\0", 20)},
                                           HeaderVariant{"LeadingSpaces", QByteArray("        vesklist0002")},
                                           HeaderVariant{"Mixed", QByteArray(" \0vesklist0002 \0 \0  ", 20)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list file written by the first release of this format. Whatever changes
// later, it must keep loading to exactly this.
TEST(ReleasedListFile, StillLoads) {
    // The macro must expand to a string literal, since it is joined to the path by concatenation.
    const QString fixture = QStringLiteral(VESK_TEST_DATA_DIR "/lists/release1.vsk");
    ASSERT_TRUE(QFile::exists(fixture));
    MemoryTreeView tree;
    clsBMSList list;
    list.setOTreeView(&tree);
    RecordingSeams seams;
    ASSERT_TRUE(list.ListLoad(fixture, false));
    // A file of this format loads directly, with no box.
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(list.sListInfo().startsWith(s("release 1 fixture")));

    ASSERT_EQ(list.lDirCount(), 3);
    // Folder 1 lies under folder 3, which has a larger id, so the tree shows #2, #3, #1.
    EXPECT_EQ(list.tables().dirs[1], (DirData{s("譜面フォルダ"), 3}));
    EXPECT_EQ(list.tables().dirs[2], (DirData{s("Pack \t with tab"), 0}));
    EXPECT_EQ(list.tables().dirs[3], (DirData{s("ｻﾌﾞ"), 2}));
    EXPECT_EQ(tree.keysInDisplayOrder(),
              QStringList({s("#0"), s("#2"), s("#3"), s("#1"), s("sresult"), s("duplicates")}));

    ASSERT_EQ(list.lBMSsCount(), 4);
    BMSData rain;
    rain.Title = s("雨の日");
    rain.Artist = s("アーティスト");
    rain.Genre = s("ポップ");
    rain.BPM = 145.5f;
    rain.Player = 1;
    rain.PlayLevel = 7;
    rain.Rank = 2;
    rain.RandomFlag = -1;
    rain.WavCount = 120;
    rain.BmpCount = 3;
    rain.VolWav = 100;
    rain.Total = 250;
    rain.Length = 17600;
    rain.KeySlotCount = 345;
    rain.StageBmp = s("stage.bmp");
    rain.FileName = s("/home/user/charts/雨/rain.bms");
    rain.FileDate = 45000.5;
    EXPECT_EQ(list.tables().entries[1], rain);

    BMSData night;
    night.Title = s("Night Drive");
    night.Artist = s("DJ Test");
    night.Genre = s("Techno");
    night.BPM = 150.0f;
    night.Player = 1;
    night.PlayLevel = 12;
    night.Rank = 3;
    night.Midi = s("song.mid");
    night.Line7Flag = -1;
    night.WavCount = 255;
    night.Total = -5;
    night.FileName = s("/home/user/charts/night.bme");
    night.FileDate = 44197.25;
    EXPECT_EQ(list.tables().entries[2], night);

    BMSData cafe;
    cafe.SourceIndex = 7;
    cafe.DirID = 1;
    cafe.Title = s("Café ☕");
    cafe.Artist = s("é");
    cafe.BPM = 0.1f;
    cafe.Player = 2;
    cafe.PlayLevel = 255;
    cafe.Length = 125000;
    cafe.KeySlotCount = 32767;
    cafe.FileName = s("/home/user/archives/pack.zip>songs/café.bms");
    EXPECT_EQ(list.tables().entries[3], cafe);

    BMSData odd;
    odd.DirID = 3;
    odd.Title = s("line\nbreak");
    odd.Artist = s("back\\slash");
    odd.Genre = s("ctl\x01");
    // The smallest denormal float checks that BPM keeps its exact bits.
    odd.BPM = std::numeric_limits<float>::denorm_min();
    odd.Player = 3;
    odd.PlayLevel = 1;
    odd.Rank = 1;
    odd.WavCount = odd.BmpCount = odd.VolWav = 1;
    odd.Total = 1;
    odd.Length = 1;
    odd.KeySlotCount = 1;
    odd.FileName = s("/x/y.bms");
    // -0.0 equals 0.0 under ==, so the signbit check below is what shows the sign survived.
    odd.FileDate = -0.0;
    EXPECT_EQ(list.tables().entries[4], odd);
    EXPECT_TRUE(std::signbit(list.tables().entries[4].FileDate));

    // And it writes back byte for byte.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.vsk"));
    // Saving what was loaded must give the fixture back byte for byte, reserved area included.
    ASSERT_TRUE(list.ListSave(copy, false));
    EXPECT_EQ(readFile(copy), readFile(fixture));
}

} // namespace
