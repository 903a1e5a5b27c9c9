// The charts' identities kept beside the list file: the companion's bytes,
// saving and loading it with the list (a stale value is unknown, a damaged
// companion costs nothing of the list), and finding entries by digest,
// duplicates among them.
#include "catalogue_testing.h"
#include "chartwriter.h"
#include "digests.h"
#include "recordprinter.h"

#include "catalogue/identityfilecodec.h"
#include "catalogue/listfilecodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using cattest::addEntry;
using cattest::RecordingSeams;
using cattest::readFile;
using cattest::s;

ChartIdentity identity(const char* chartText, double archiveDate = 0.0, bool gone = false) {
    ChartIdentity id = testsupport::identityOf(chartText);
    id.ArchiveDate = archiveDate;
    id.FileGone = gone;
    return id;
}

// Entries of every kind a companion holds: a plain chart with digests, a
// chart in an archive (with the archive's date), one found gone, one never
// digested, and one whose name holds a byte that is no character.
CatalogueTables sampleTables() {
    CatalogueTables t;
    t.entries.resize(6);
    t.entries[1].FileName = s("/charts/雨.bms");
    t.entries[1].FileDate = 45000.5;
    t.entries[1].Identity = identity("#TITLE rain\r\n");
    t.entries[2].FileName = s("/charts/pack.zip>hard/song.bme");
    t.entries[2].Identity = identity("#TITLE hard\r\n", 45123.25);
    t.entries[3].FileName = s("/charts/lost.bms");
    t.entries[3].FileDate = 44000.0;
    t.entries[3].Identity = identity("#TITLE lost\r\n", 0.0, true);
    t.entries[4].FileName = s("/charts/never.bms");
    t.entries[4].FileDate = 44001.0;
    t.entries[5].FileName = QString(s("/charts/odd")) + QChar(0xDC80) + s(".bms"); // a lone surrogate
    t.entries[5].FileDate = -0.0;
    t.entries[5].Identity = identity("#TITLE odd\r\n");
    return t;
}

CatalogueTables withoutIdentities(CatalogueTables t) {
    for (BMSData& entry : t.entries)
        entry.Identity = {};
    return t;
}

// ---- the companion's bytes -----------------------------------------------------------------

TEST(IdentityFileCodec, RoundTripGivesEveryValueBack) {
    const CatalogueTables saved = sampleTables();
    CatalogueTables loaded = withoutIdentities(saved);
    EXPECT_EQ(identityfile::apply(identityfile::toBytes(saved), loaded), std::optional<qint32>(4));
    EXPECT_EQ(loaded.entries, saved.entries);
}

TEST(IdentityFileCodec, EntriesFindTheirValuesByNameAndDateWhenTheListWasReordered) {
    const CatalogueTables saved = sampleTables();
    CatalogueTables loaded = withoutIdentities(saved);
    std::swap(loaded.entries[1], loaded.entries[5]);
    std::swap(loaded.entries[2], loaded.entries[3]);
    ASSERT_TRUE(identityfile::apply(identityfile::toBytes(saved), loaded));
    EXPECT_EQ(loaded.entries[5].Identity, saved.entries[1].Identity);
    EXPECT_EQ(loaded.entries[1].Identity, saved.entries[5].Identity);
    EXPECT_EQ(loaded.entries[3].Identity, saved.entries[2].Identity);
    EXPECT_EQ(loaded.entries[2].Identity, saved.entries[3].Identity);
}

// What a list changed without its companion (by an older copy, or the
// converter) leaves: a value whose entry's name or date is not the record's
// is not known, never another chart's.
struct StaleCase {
    const char* name;
    void (*change)(BMSData&);
};

class StaleValue : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleValue, IsUnknown) {
    const CatalogueTables saved = sampleTables();
    CatalogueTables loaded = withoutIdentities(saved);
    GetParam().change(loaded.entries[1]);
    ASSERT_TRUE(identityfile::apply(identityfile::toBytes(saved), loaded));
    EXPECT_EQ(loaded.entries[1].Identity, ChartIdentity{});
    for (size_t i = 2; i < saved.entries.size(); ++i)
        EXPECT_EQ(loaded.entries[i].Identity, saved.entries[i].Identity) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleValue,
    ::testing::Values(StaleCase{"NewerFileDate", [](BMSData& e) { e.FileDate += 1.0 / 86400; }},
                      StaleCase{"OlderFileDate", [](BMSData& e) { e.FileDate -= 1.0; }},
                      StaleCase{"OtherFile", [](BMSData& e) { e.FileName = s("/charts/晴れ.bms"); }},
                      StaleCase{"NameInOtherCase", [](BMSData& e) { e.FileName = e.FileName.toUpper(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdentityFileCodec, TwoRecordsOfOneNameAndDateThatDisagreeGiveNothing) {
    CatalogueTables saved;
    saved.entries.resize(3);
    for (size_t i : {1u, 2u}) {
        saved.entries[i].FileName = s("/charts/same.bms");
        saved.entries[i].FileDate = 45000.0;
    }
    saved.entries[1].Identity = identity("one");
    saved.entries[2].Identity = identity("two");
    // A third entry of that name and date in a list of another order cannot
    // tell which record is its own.
    CatalogueTables loaded;
    loaded.entries.resize(3);
    loaded.entries[1].FileName = s("/charts/other.bms");
    loaded.entries[2].FileName = s("/charts/another.bms");
    loaded.entries.push_back(saved.entries[1]);
    loaded.entries[3].Identity = {};
    ASSERT_TRUE(identityfile::apply(identityfile::toBytes(saved), loaded));
    EXPECT_EQ(loaded.entries[3].Identity, ChartIdentity{});
}

TEST(IdentityFileCodec, EveryCutOrChangedHeaderIsRefusedAndChangesNothing) {
    const CatalogueTables saved = sampleTables();
    const QByteArray whole = identityfile::toBytes(saved);
    CatalogueTables before = withoutIdentities(saved);
    before.entries[1].Identity = identity("kept");
    for (qsizetype length = 0; length < whole.size(); ++length) {
        CatalogueTables loaded = before;
        EXPECT_FALSE(identityfile::apply(whole.first(length), loaded)) << length;
        EXPECT_EQ(loaded.entries, before.entries) << length;
    }
    for (const auto& [at, byte] : {std::pair{0, 'V'}, std::pair{8, '\x02'}, std::pair{12, '\x07'}}) {
        QByteArray changed = whole;
        changed[at] = byte;
        CatalogueTables loaded = before;
        EXPECT_FALSE(identityfile::apply(changed, loaded)) << at;
    }
    CatalogueTables loaded = before;
    EXPECT_FALSE(identityfile::apply(whole + '\0', loaded)) << "bytes left over";
}

// ---- beside the list file ------------------------------------------------------------------

class Companion : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("default.vsk"));
        companion = identityfile::pathFor(path);
    }

    void fill(clsBMSList& list) {
        const CatalogueTables sample = sampleTables();
        for (size_t i = 1; i < sample.entries.size(); ++i) {
            addEntry(list, s("chart"), 0, {}, {}, sample.entries[i].FileName);
            tBMSData = sample.entries[i];
            list.SetlBMSsData(list.lBMSsCount());
        }
    }

    QTemporaryDir dir;
    QString path;
    QString companion;
};

TEST_F(Companion, IsSavedBesideTheListAndLoadedWithIt) {
    clsBMSList saved;
    fill(saved);
    ASSERT_TRUE(saved.ListSave(path, false));
    EXPECT_EQ(readFile(path), listfile::toBytes(saved.tables())) << "the list file's layout does not change";
    EXPECT_TRUE(QFile::exists(companion));

    clsBMSList loaded;
    RecordingSeams seams;
    ASSERT_TRUE(loaded.ListLoad(path, false));
    EXPECT_EQ(loaded.tables().entries, saved.tables().entries);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_FALSE(seams.statuses.last().contains(s("ハッシュ値"))) << seams.statuses.last().toStdString();
}

TEST_F(Companion, CatalogueWithoutValuesLeavesNoneButOneThatHadThemWritesItsOwn) {
    clsBMSList list;
    addEntry(list, s("plain"), 0, {}, {}, s("/charts/a.bms"));
    ASSERT_TRUE(list.ListSave(path, false));
    EXPECT_FALSE(QFile::exists(companion));

    // Once a companion is there, it is replaced, so its old values are not
    // read with the new list.
    clsBMSList full;
    fill(full);
    ASSERT_TRUE(full.ListSave(path, false));
    ASSERT_TRUE(list.ListSave(path, false));
    clsBMSList loaded;
    ASSERT_TRUE(loaded.ListLoad(path, false));
    EXPECT_EQ(loaded.tables().entries, list.tables().entries);
}

TEST_F(Companion, ListChangedWithoutItGivesItsChangedEntriesNoValue) {
    clsBMSList saved;
    fill(saved);
    ASSERT_TRUE(saved.ListSave(path, false));
    // The list rewritten without its companion, as an older copy would: the
    // first chart has a newer date now.
    CatalogueTables edited = saved.tables();
    edited.entries[1].FileDate += 1.0;
    ASSERT_TRUE(testsupport::writeFile(path, listfile::toBytes(withoutIdentities(edited))));

    clsBMSList loaded;
    ASSERT_TRUE(loaded.ListLoad(path, false));
    EXPECT_FALSE(loaded.tables().entries[1].Identity.Known);
    EXPECT_EQ(loaded.tables().entries[2].Identity, saved.tables().entries[2].Identity);
}

TEST_F(Companion, DamagedOneCostsNothingOfTheListAndIsCopiedAside) {
    clsBMSList saved;
    fill(saved);
    ASSERT_TRUE(saved.ListSave(path, false));
    QByteArray damaged = readFile(companion);
    damaged.chop(3);
    ASSERT_TRUE(testsupport::writeFile(companion, damaged));

    clsBMSList loaded;
    RecordingSeams seams;
    EXPECT_TRUE(loaded.ListLoad(path, false)) << "the list itself loaded whole";
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(loaded.tables().entries, withoutIdentities(saved.tables()).entries);
    EXPECT_TRUE(seams.statuses.last().contains(companion + s(".damaged")))
        << seams.statuses.last().toStdString();
    EXPECT_EQ(readFile(companion + s(".damaged")), damaged);
    EXPECT_EQ(readFile(companion), damaged) << "a load never changes the file it reads";

    // Damaged otherwise, it is kept beside the first copy, and the status
    // line names where.
    damaged.chop(1);
    ASSERT_TRUE(testsupport::writeFile(companion, damaged));
    seams.statuses.clear();
    EXPECT_TRUE(loaded.ListLoad(path, false));
    EXPECT_TRUE(seams.statuses.last().contains(companion + s(".damaged-2")))
        << seams.statuses.last().toStdString();
    EXPECT_EQ(readFile(companion + s(".damaged-2")), damaged);

    // The next save writes a whole companion again.
    ASSERT_TRUE(loaded.ListSave(path, false));
    clsBMSList again;
    ASSERT_TRUE(again.ListLoad(path, false));
    EXPECT_EQ(again.tables().entries, loaded.tables().entries);
}

// ---- finding entries by digest ---------------------------------------------------------------

class ByDigest : public ::testing::Test {
protected:
    qint32 add(const char* chartText, qint32 dir = 0) {
        const qint32 index = addEntry(list, s(chartText), dir, {}, {}, s("/charts/") + s(chartText));
        tBMSData.Identity = testsupport::identityOf(chartText);
        list.SetlBMSsData(index);
        return index;
    }

    clsBMSList list;
};

TEST_F(ByDigest, EntriesAreFoundByEitherDigestInCatalogueOrder) {
    add("a");
    add("b");
    add("a");
    addEntry(list, s("never digested"), 0);
    const ChartIdentity a = testsupport::identityOf("a");
    EXPECT_EQ(list.EntriesWithMd5(a.Md5), (std::vector<qint32>{1, 3}));
    EXPECT_EQ(list.EntriesWithSha256(a.Sha256), (std::vector<qint32>{1, 3}));
    EXPECT_EQ(list.EntriesWithMd5(testsupport::identityOf("c").Md5), std::vector<qint32>{});
    EXPECT_EQ(list.EntriesWithMd5(Md5Digest{}), std::vector<qint32>{}) << "unknown digests match nothing";
}

TEST_F(ByDigest, DuplicatesAreGroupedByMd5InCatalogueOrder) {
    add("x");
    add("y");
    add("x");
    add("z");
    add("y");
    add("x");
    addEntry(list, s("unknown 1"), 0);
    addEntry(list, s("unknown 2"), 0);
    EXPECT_EQ(list.DuplicateGroups(), (std::vector<std::vector<qint32>>{{1, 3, 6}, {2, 5}}));

    // The index follows the catalogue: a removal renumbers, a change regroups.
    list.ListRemoveEntries({1});
    EXPECT_EQ(list.DuplicateGroups(), (std::vector<std::vector<qint32>>{{1, 4}, {2, 5}}));
    list.GetlBMSsData(4);
    tBMSData.Identity = testsupport::identityOf("z");
    list.SetlBMSsData(4);
    EXPECT_EQ(list.DuplicateGroups(), (std::vector<std::vector<qint32>>{{2, 5}, {3, 4}}));
}

} // namespace
