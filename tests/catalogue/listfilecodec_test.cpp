// The list file's bytes: the exact layout, every field through a write and a
// read, the header check, and damaged data that must fail without harm.
#include "catalogue_testing.h"

#include "catalogue/listfilecodec.h"
#include "support/cp932.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using cattest::s;

// Writes v as two little-endian bytes, the form of every 16-bit field and text length in the
// expected files built below; le16(4) gives 04 00.
QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// Same as le16 for the 32-bit fields; le32(quint32(-2)) gives FE FF FF FF, so negative numbers are
// checked by their two's-complement bytes.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// A text field as stored: a 16-bit byte count, then the encoded bytes with no terminator, so
// text("c") is 01 00 63 and text("") is just 00 00.
QByteArray text(const QByteArray& encoded) {
    return le16(quint16(encoded.size())) + encoded;
}

// Puts a blank entry in slot 0 first, so the given entries land at 1..n as the reader returns
// them; the folder table is left empty, and the writer still emits one blank folder record for it.
CatalogueTables withEntries(std::initializer_list<BMSData> entries) {
    CatalogueTables t;
    t.entries.emplace_back();
    for (const BMSData& e : entries)
        t.entries.push_back(e);
    return t;
}

// 214 = 20 header + 128 list info + 4 folder count + 4 entry count + 4 for the blank folder slot +
// 54 for the blank entry slot; the blank slots are written even though the tables passed in hold
// no slot 0.
TEST(ListFileBytes, EmptyCatalogueIs214Bytes) {
    const QByteArray bytes = listfile::toBytes(CatalogueTables{});
    const QByteArray expected = QByteArray("vesklist0002        ") + QByteArray(128, '\0') + le32(0) +
                                le32(0) + QByteArray(4 + 54, '\0');
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 214);
    const listfile::Decoded back = listfile::fromBytes(bytes);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.tables.dirCount(), 0);
    EXPECT_EQ(back.tables.entryCount(), 0);
    // Both tables exist after a read, with their blank slot 0.
    EXPECT_EQ(back.tables.dirs.size(), 1u);
    EXPECT_EQ(back.tables.entries.size(), 1u);
}

// Pins the byte layout of a folder record (name text, then 16-bit parent) and an entry record,
// field by field and with no padding. The same layout fixes the 54-byte blank entry: 4+4, three
// empty texts of 2, float 4, three single bytes, Midi 2, two flags of 2, three count bytes, Total
// 2, Length 4, KeySlotCount 2, reserved 4, two empty texts of 2, double 8.
TEST(ListFileBytes, RecordsAreLaidOutFieldByFieldWithoutGaps) {
    CatalogueTables t;
    t.listInfo = QByteArray(128, 'i');
    t.dirs = {DirData{}, DirData{s("あb"), 0}, DirData{s("c"), 1}};
    BMSData e;
    e.SourceIndex = -2;
    e.DirID = 2;
    e.Title = s("T");
    e.Artist = s("ア");
    e.Genre = s("");
    e.BPM = 150.0f;
    e.Player = 1;
    e.PlayLevel = 2;
    e.Rank = 3;
    e.Midi = s("m");
    e.RandomFlag = -1;
    e.Line7Flag = 0;
    e.WavCount = 4;
    e.BmpCount = 5;
    e.VolWav = 6;
    e.Total = -7;
    e.Length = 17600;
    e.KeySlotCount = 8;
    e.StageBmp = s("s");
    e.FileName = s("/f");
    e.FileDate = 1.5;
    t.entries = {BMSData{}, e};

    // The counts leave out slot 0: three folders give 2 and two entries give 1.
    QByteArray expected = QByteArray("vesklist0002        ") + QByteArray(128, 'i') + le32(2) + le32(1);
    expected += le16(0) + le16(0); // folder slot 0
    // The name's first character takes two bytes and "b" takes one, so its length field reads 3.
    expected += text("\x82\xA0"
                     "b") +
                le16(0);              // folder 1
    expected += text("c") + le16(1);  // folder 2
    expected += QByteArray(54, '\0'); // entry slot 0
    expected += le32(quint32(-2)) + le32(2) + text("T") + text("\x83\x41") + text("");
    expected += le32(0x43160000); // 150.0f
    // Player, PlayLevel and Rank take one byte each; RandomFlag -1 is stored as the 16-bit FFFF.
    expected += QByteArray("\x01\x02\x03", 3) + text("m") + le16(0xFFFF) + le16(0);
    expected += QByteArray("\x04\x05\x06", 3) + le16(quint16(-7)) + le32(17600) + le16(8);
    // The two 16-bit reserved words are written as zeros whatever the entry holds.
    expected += le32(0); // reserved words
    expected += text("s") + text("/f");
    // FileDate is stored as the little-endian bits of an 8-byte double.
    expected += QByteArray("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8); // 1.5
    EXPECT_EQ(listfile::toBytes(t), expected);
    // Reading the exact bytes back gives the same tables, so the writer and the reader agree on
    // every offset.
    EXPECT_EQ(listfile::fromBytes(expected).tables, t);
}

// Tables with entries but no folders are still written with the blank folder record first. Reading
// them back gives a folder table with only its blank slot 0.
TEST(ListFileBytes, RootEntriesWithoutFoldersFollowOneBlankFolderRecord) {
    BMSData a;
    a.Title = s("a");
    BMSData b;
    b.Title = s("b");
    const QByteArray bytes = listfile::toBytes(withEntries({a, b}));
    EXPECT_EQ(bytes.mid(listfile::kTablesOffset, 4), QByteArray(4, '\0'));
    EXPECT_EQ(bytes.mid(listfile::kTablesOffset + 4, 54), QByteArray(54, '\0'));
    const listfile::Decoded back = listfile::fromBytes(bytes);
    ASSERT_TRUE(back.complete);
    EXPECT_EQ(back.tables.entries, withEntries({a, b}).entries);
    EXPECT_EQ(back.tables.dirs, std::vector<DirData>{DirData{}});
}

// One byte for a, two for the double-byte character and one for b make 4. The length field checked
// is the first one after the 4-byte blank folder slot.
TEST(ListFileBytes, ThreeCharactersWithOneDoubleByteTakeFourBytes) {
    CatalogueTables t;
    t.dirs = {DirData{}, DirData{s("aあb"), 0}};
    const QByteArray bytes = listfile::toBytes(t);
    EXPECT_EQ(bytes.mid(listfile::kTablesOffset + 4, 2), le16(4));
}

// ---- every field through a write and a read ----

struct FieldCase {
    // Used as the test's name suffix; set changes one field of a default entry.
    const char* name;
    void (*set)(BMSData&);
};

// == on float and double holds for -0.0 against 0.0, so the raw bits of BPM and FileDate are
// compared too, and a sign of zero lost on the way shows up.
bool sameBits(const BMSData& a, const BMSData& b) {
    return a == b && std::memcmp(&a.BPM, &b.BPM, sizeof a.BPM) == 0 &&
           std::memcmp(&a.FileDate, &b.FileDate, sizeof a.FileDate) == 0;
}

class EveryField : public ::testing::TestWithParam<FieldCase> {};

// The changed entry sits at slot 2 behind a default one at slot 1. A field written or read at a
// wrong offset would disturb slot 1 or lose the value, and both are checked.
TEST_P(EveryField, SurvivesAWriteAndARead) {
    BMSData e;
    GetParam().set(e);
    const CatalogueTables t = withEntries({BMSData{}, e});
    const listfile::Decoded back = listfile::fromBytes(listfile::toBytes(t));
    ASSERT_TRUE(back.complete);
    ASSERT_EQ(back.tables.entryCount(), 2);
    EXPECT_TRUE(sameBits(back.tables.entries[2], e));
    EXPECT_EQ(back.tables.entries[1], BMSData{});
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EveryField,
    ::testing::Values(
        FieldCase{"SourceIndexLowest",
                  [](BMSData& e) { e.SourceIndex = std::numeric_limits<qint32>::min(); }},
        FieldCase{"SourceIndexHighest",
                  [](BMSData& e) { e.SourceIndex = std::numeric_limits<qint32>::max(); }},
        FieldCase{"DirIdNegative", [](BMSData& e) { e.DirID = -1; }},
        FieldCase{"DirIdLarge", [](BMSData& e) { e.DirID = 32767; }},
        FieldCase{"TitleKanjiAndKana", [](BMSData& e) { e.Title = s("雨の日のワルツ～第２楽章～"); }},
        FieldCase{"TitleHalfWidthKatakana", [](BMSData& e) { e.Title = s("ﾃｽﾄ"); }},
        FieldCase{"TitleWithBackslashTrailByte", [](BMSData& e) { e.Title = s("表示ソ"); }},
        FieldCase{"ArtistOutsideCodePage", [](BMSData& e) { e.Artist = s("Beyoncé 한국 🎵"); }},
        FieldCase{"GenreWithControlCharacters", [](BMSData& e) { e.Genre = s("a\tb\r\nc"); }},
        FieldCase{"BpmFraction", [](BMSData& e) { e.BPM = 145.5f; }},
        FieldCase{"BpmNegativeZero", [](BMSData& e) { e.BPM = -0.0f; }},
        FieldCase{"BpmSmallestSubnormal",
                  [](BMSData& e) { e.BPM = std::numeric_limits<float>::denorm_min(); }},
        FieldCase{"BpmLargest", [](BMSData& e) { e.BPM = std::numeric_limits<float>::max(); }},
        FieldCase{"PlayerHighest", [](BMSData& e) { e.Player = 255; }},
        FieldCase{"PlayLevelHighest", [](BMSData& e) { e.PlayLevel = 255; }},
        FieldCase{"RankUnknown", [](BMSData& e) { e.Rank = 200; }},
        FieldCase{"Midi", [](BMSData& e) { e.Midi = s("曲.mid"); }},
        FieldCase{"RandomFlag", [](BMSData& e) { e.RandomFlag = -1; }},
        FieldCase{"Line7Flag", [](BMSData& e) { e.Line7Flag = -1; }},
        FieldCase{"Counts",
                  [](BMSData& e) {
                      // These counts each take one byte in the record, so 255 is their top.
                      e.WavCount = 255;
                      e.BmpCount = 128;
                      e.VolWav = 1;
                  }},
        FieldCase{"TotalNegative", [](BMSData& e) { e.Total = std::numeric_limits<qint16>::min(); }},
        FieldCase{"LengthLongest", [](BMSData& e) { e.Length = std::numeric_limits<qint32>::max(); }},
        FieldCase{"KeySlotCountHighest", [](BMSData& e) { e.KeySlotCount = 32767; }},
        FieldCase{"StageBmp", [](BMSData& e) { e.StageBmp = s("ｽﾃｰｼﾞ.bmp"); }},
        FieldCase{"FileNameArchiveForm", [](BMSData& e) { e.FileName = s("/home/u/パック.zip>曲/a.bms"); }},
        FieldCase{"FileDateWithTime", [](BMSData& e) { e.FileDate = 45000.123456789012; }},
        FieldCase{"FileDateBefore1899", [](BMSData& e) { e.FileDate = -1.75; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reserved values in memory are written as zeros, and nonzero reserved bytes in a file are read as
// zeros, so the field never carries data either way.
TEST(ListFileBytes, ReservedWordsAreWrittenAsZeroAndReadAsZero) {
    BMSData e;
    e.Reserved = {7, -1};
    QByteArray bytes = listfile::toBytes(withEntries({e}));
    const qsizetype reservedAt =
        listfile::kTablesOffset + 4 + 54 + 4 + 4 + 6 + 4 + 3 + 2 + 2 + 2 + 3 + 2 + 4 + 2;
    EXPECT_EQ(bytes.mid(reservedAt, 4), QByteArray(4, '\0'));
    // Puts nonzero bytes into the file so the reader's zeroing is exercised.
    bytes.replace(reservedAt, 4, QByteArray("\x01\x02\x03\x04", 4));
    const listfile::Decoded back = listfile::fromBytes(bytes);
    ASSERT_TRUE(back.complete);
    EXPECT_EQ(back.tables.entries[1].Reserved, (std::array<qint16, 2>{0, 0}));
}

// The character cp932::escapedByte gives for a byte; a read text carries it where the byte was,
// and writing turns it back into that byte.
QString kept(int byte) {
    return QString(QChar(cp932::escapedByte(static_cast<unsigned char>(byte))));
}
// The character cp932::formMark gives for a lead byte; the cases below put it after a character,
// as with ≒ followed by formMark(0x87).
QString formMark(int lead) {
    return QString(QChar(cp932::formMark(static_cast<unsigned char>(lead))));
}

// Texts as other programs and other encodings leave them: bytes that are no
// character of code page 932, characters in their NEC and IBM forms, UTF-8
// with stray bytes, and a marked text that code page 932 could hold.
const QByteArray kOddTexts[] = {
    QByteArray("\x83\x65\x83\x58\x83\x67\xFF"), // テスト and a stray byte
    QByteArray("\x82"),                         // a lead byte alone
    QByteArray("caf\xE9 \x82\x20"),             // Latin-1 é, then a lead byte before a blank
    QByteArray("\x87\x90\xED\x40\xFA\x4A\x80\xA0\xFD"),
    QByteArray("\xEF\xBB\xBF\xED\x95\x9C\xC3"), // marked UTF-8 한 with a cut-off sequence
    QByteArray("\xEF\xBB\xBF"
               "abc"),
    QByteArray("\xEF\xBB\xBF"),
};

// Builds the file by hand: header, zeroed list info, the same count for folders and entries, the
// blank folder slot, each odd text as a folder name with parent 0, the blank entry, then an entry
// per odd text with every text field set to it and every number zero. Writing the decoded tables
// must reproduce it exactly; comparing hex shows where they part.
TEST(ListFileBytes, TextsOfAnyBytesAreWrittenBackByteForByte) {
    // A file as another program may have written it, every text field odd.
    QByteArray file = listfile::headerBytes() + QByteArray(128, '\0') + le32(std::size(kOddTexts)) +
                      le32(std::size(kOddTexts));
    file += QByteArray(4, '\0');
    for (const QByteArray& odd : kOddTexts)
        file += text(odd) + le16(0);
    file += QByteArray(54, '\0');
    for (const QByteArray& odd : kOddTexts) {
        // SourceIndex, DirID, Title, Artist and Genre, BPM, the three single bytes, then Midi.
        file +=
            le32(0) + le32(0) + text(odd) + text(odd) + text(odd) + le32(0) + QByteArray(3, '\0') + text(odd);
        // Two flags, three counts, Total, Length, KeySlotCount and the reserved words as zeros,
        // then StageBmp, FileName and an all-zero FileDate.
        file += QByteArray(2 + 2 + 3 + 2 + 4 + 2 + 4, '\0') + text(odd) + text(odd) + QByteArray(8, '\0');
    }
    const listfile::Decoded decoded = listfile::fromBytes(file);
    ASSERT_TRUE(decoded.complete);
    EXPECT_EQ(listfile::toBytes(decoded.tables).toHex(' '), file.toHex(' '));
    // The stray byte of the first text is kept, not replaced.
    EXPECT_EQ(decoded.tables.entries[1].Title, s("テスト") + kept(0xFF));
}

TEST(ListFileBytes, ALargeCatalogueIsWrittenAndReadWholeAndInOrder) {
    // Enough entries to be encoded and decoded in runs on several threads, with texts
    // that many entries share (one QString, as after a load) and texts that
    // begin at the same character but are not the same length.
    static const QChar chars[] = {u'共', u'有', u'の', u'文', u'字'};
    // fromRawData shares one array, so whole and start are the same characters, and start is only
    // the first three of them.
    const QString whole = QString::fromRawData(chars, 5);
    const QString start = QString::fromRawData(chars, 3);
    const QString artist = s("アーティスト");
    CatalogueTables t;
    t.dirs.emplace_back();
    t.entries.emplace_back();
    for (int i = 1; i <= 70000; ++i) {
        BMSData e;
        e.Title = i % 2 ? whole : start;
        e.Artist = artist;
        e.Genre = QStringLiteral("genre %1").arg(i % 7);
        e.FileName = QStringLiteral("/charts/%1.bms").arg(i);
        e.Length = i;
        t.entries.push_back(e);
    }
    const QByteArray bytes = listfile::toBytes(t);
    const listfile::Decoded decoded = listfile::fromBytes(bytes);
    ASSERT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.tables, t);

    // Cut inside the last entry: every entry before it is read, in order.
    const listfile::Decoded cut = listfile::fromBytes(bytes.first(bytes.size() - 3));
    EXPECT_FALSE(cut.complete);
    ASSERT_EQ(cut.tables.entryCount(), 69999);
    EXPECT_EQ(cut.tables.entries[69999], t.entries[69999]);
    EXPECT_EQ(cut.tables.entries[35000], t.entries[35000]);
}

// storedBytes is the length field the writer must emit, and readBack is the name after decoding
// those bytes.
struct CutCase {
    const char* name;
    QString text;
    qsizetype storedBytes;
    QString readBack;
};

class LongTexts : public ::testing::TestWithParam<CutCase> {};

TEST_P(LongTexts, AreCutAtACharacterBoundary) {
    const CutCase& c = GetParam();
    CatalogueTables t;
    t.dirs = {DirData{}, DirData{c.text, 0}};
    const QByteArray bytes = listfile::toBytes(t);
    // The first real folder's name length sits just after the 4-byte blank folder slot.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + listfile::kTablesOffset + 4), c.storedBytes);
    const listfile::Decoded back = listfile::fromBytes(bytes);
    ASSERT_TRUE(back.complete);
    EXPECT_EQ(back.tables.dirs[1].Name, c.readBack);
}

// The 16-bit length caps a text at 65535 bytes, and a cut never splits a character. FitsExactly is
// 1+32767×2 = 65535. With ab in front, 2+65534 = 65536, so one double-byte character goes and
// 65534 are stored. Utf8 is a 3-byte mark plus 2 for é plus 21843×3 = 65534, and one more
// character would pass the limit. A kept byte counts 1: 2+65532+1 fits, but 3+65532+1 drops it. In
// the NEC-form cases ≒ counts 2 and the mark counts nothing: 1+65532+2 fits, 2+65532+2 drops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongTexts,
    ::testing::Values(CutCase{"FitsExactly", s("a") + QString(32767, QChar(0x3042)), 65535,
                              s("a") + QString(32767, QChar(0x3042))},
                      // 65536 bytes: the last double-byte character would straddle the limit and goes whole.
                      CutCase{"DoubleByteAtTheLimit", s("ab") + QString(32767, QChar(0x3042)), 65534,
                              s("ab") + QString(32766, QChar(0x3042))},
                      CutCase{"SingleBytes", QString(70000, QChar(u'x')), 65535, QString(65535, QChar(u'x'))},
                      // Marked UTF-8: three bytes of mark, then three-byte characters (é has two, 한 three).
                      CutCase{"Utf8", s("é") + QString(30000, QChar(0xD55C)), 3 + 2 + 21843 * 3,
                              s("é") + QString(21843, QChar(0xD55C))},
                      // A kept lead byte is one byte of its own, not half of a character.
                      CutCase{"KeptLeadByteAtTheLimit", s("ab") + QString(32766, QChar(0x3042)) + kept(0x82),
                              65535, s("ab") + QString(32766, QChar(0x3042)) + kept(0x82)},
                      CutCase{"KeptLeadByteJustPastTheLimit",
                              s("abc") + QString(32766, QChar(0x3042)) + kept(0x82), 65535,
                              s("abc") + QString(32766, QChar(0x3042))},
                      // ≒ in its NEC form goes whole or not at all, in that form.
                      CutCase{"OtherFormAtTheLimit",
                              s("a") + QString(32766, QChar(0x3042)) + s("≒") + formMark(0x87), 65535,
                              s("a") + QString(32766, QChar(0x3042)) + s("≒") + formMark(0x87)},
                      CutCase{"OtherFormJustPastTheLimit",
                              s("ab") + QString(32766, QChar(0x3042)) + s("≒") + formMark(0x87), 65534,
                              s("ab") + QString(32766, QChar(0x3042))},
                      // In UTF-8 a kept A9 looks like a continuation byte but is a character of its own.
                      CutCase{"Utf8KeptBytesPastTheLimit", s("é") + QString(65531, QChar(0xDCA9)), 65535,
                              s("é") + QString(65530, QChar(0xDCA9))}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- header ----

struct HeaderCase {
    const char* name;
    QByteArray header;
    bool matches;
};

class Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Header, IsComparedWithoutNulsAndOuterSpaces) {
    // In the cases below NULs anywhere and spaces at either end are dropped before comparing.
    // Capitals, a tab, a space inside, another version number and an empty header do not match.
    EXPECT_EQ(listfile::headerMatches(GetParam().header), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Header,
    ::testing::Values(HeaderCase{"AsWritten", QByteArray("vesklist0002        "), true},
                      HeaderCase{"NulsForSpaces", QByteArray("vesklist0002\0\0\0\0\0\0\0\0", 20), true},
                      HeaderCase{"LeadingSpaces", QByteArray("   vesklist0002     "), true},
                      HeaderCase{"NulsInside", QByteArray("vesk\0list0002 \0     ", 20), true},
                      HeaderCase{"OnlyTheTextInAShortFile", QByteArray("vesklist0002"), true},
                      HeaderCase{"Capitals", QByteArray("VESKLIST0002        "), false},
                      HeaderCase{"OneCapital", QByteArray("Vesklist0002        "), false},
                      HeaderCase{"OlderVersion", QByteArray("vesklist0001        "), false},
                      HeaderCase{"TabPadding", QByteArray("vesklist0002\t       "), false},
                      HeaderCase{"SpaceInside", QByteArray("vesk list0002       "), false},
                      HeaderCase{"Empty", QByteArray(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- damaged data ----

// Two folders and three entries with texts of several lengths.
CatalogueTables smallCatalogue() {
    // Folder 1 names folder 2 as its parent. Entry i gets DirID i%3, so entries 1, 2 and 3 point
    // at folders 1, 2 and 0.
    CatalogueTables t;
    t.listInfo = QByteArray(128, '\x07');
    t.dirs = {DirData{}, DirData{s("一"), 2}, DirData{s("two"), 0}};
    t.entries.emplace_back();
    for (int i = 1; i <= 3; ++i) {
        BMSData e;
        e.DirID = i % 3;
        e.Title = QStringLiteral("曲%1").arg(i);
        e.Artist = s("作者");
        e.FileName = QStringLiteral("/c/%1.bms").arg(i);
        e.BPM = 120.0f + float(i);
        t.entries.push_back(e);
    }
    return t;
}

// Cuts the file at every length short of the whole, from nothing up to one byte less. Every cut
// must be reported incomplete, yet keep both blank slot 0s and a record-for-record prefix of what
// was written. Only whole records are kept. Since folders are stored first, any entry read means
// every folder was.
TEST(DamagedListFile, EveryTruncationFailsAndKeepsOnlyWholeRecords) {
    const CatalogueTables original = smallCatalogue();
    const QByteArray bytes = listfile::toBytes(original);
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const listfile::Decoded d = listfile::fromBytes(QByteArrayView(bytes).first(length));
        EXPECT_FALSE(d.complete);
        ASSERT_GE(d.tables.dirs.size(), 1u);
        ASSERT_GE(d.tables.entries.size(), 1u);
        EXPECT_EQ(d.tables.dirs[0], DirData{});
        EXPECT_EQ(d.tables.entries[0], BMSData{});
        // What was read is a prefix of what was written, record for record.
        ASSERT_LE(d.tables.dirCount(), original.dirCount());
        ASSERT_LE(d.tables.entryCount(), original.entryCount());
        for (qint32 i = 1; i <= d.tables.dirCount(); ++i)
            EXPECT_EQ(d.tables.dirs[size_t(i)], original.dirs[size_t(i)]);
        for (qint32 i = 1; i <= d.tables.entryCount(); ++i)
            EXPECT_EQ(d.tables.entries[size_t(i)], original.entries[size_t(i)]);
        if (d.tables.entryCount() > 0) {
            EXPECT_EQ(d.tables.dirCount(), original.dirCount()) << "entries come after all folders";
        }
    }
    EXPECT_TRUE(listfile::fromBytes(bytes).complete);
}

struct DamageCase {
    const char* name;
    // Changes the written bytes in place; foldersKept and entriesKept are the counts the reader
    // must still return.
    void (*damage)(QByteArray&);
    qint32 foldersKept;
    qint32 entriesKept;
};

// Overwrites a 32-bit little-endian count at offset.
void setCount(QByteArray& b, qsizetype offset, qint32 value) {
    qToLittleEndian(value, b.data() + offset);
}

class DamagedVariants : public ::testing::TestWithParam<DamageCase> {};

// Apart from the counts kept, the capacities show that the reader does not reserve room from a
// count in the file. The data can hold at most size / smallest record size records, plus slot 0.
TEST_P(DamagedVariants, FailWithoutTrustingTheirCounts) {
    QByteArray bytes = listfile::toBytes(smallCatalogue());
    GetParam().damage(bytes);
    const listfile::Decoded d = listfile::fromBytes(bytes);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.tables.dirCount(), GetParam().foldersKept);
    EXPECT_EQ(d.tables.entryCount(), GetParam().entriesKept);
    // No more room than the data could fill was set aside.
    EXPECT_LE(d.tables.entries.capacity(), size_t(bytes.size() / listfile::kMinEntryRecord) + 1);
    EXPECT_LE(d.tables.dirs.capacity(), size_t(bytes.size() / listfile::kMinDirRecord) + 1);
}

// The folder count comes first and the entry count follows it.
constexpr qsizetype kDirCountAt = listfile::kCountsOffset;
constexpr qsizetype kEntryCountAt = listfile::kCountsOffset + 4;

// A bad folder count keeps nothing, and 32768 is past what the 16-bit parent field can name. A bad
// or wrong entry count is read as far as whole records go. Too low a count keeps two entries, and
// the bytes left over mark the file incomplete, as does one trailing byte. A name length of 0xFFFF
// runs past the end and keeps no folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedVariants,
    ::testing::Values(
        DamageCase{"NegativeFolderCount", [](QByteArray& b) { setCount(b, kDirCountAt, -1); }, 0, 0},
        // A negative entry count is read as far as the data goes too.
        DamageCase{"NegativeEntryCount", [](QByteArray& b) { setCount(b, kEntryCountAt, -5); }, 2, 3},
        DamageCase{"LowestEntryCount",
                   [](QByteArray& b) { setCount(b, kEntryCountAt, std::numeric_limits<qint32>::min()); }, 2,
                   3},
        DamageCase{"MoreFoldersThanIdsCanName", [](QByteArray& b) { setCount(b, kDirCountAt, 32768); }, 0, 0},
        // The huge count is read as far as the data goes: every entry that is
        // there whole is kept.
        DamageCase{"AbsurdEntryCount",
                   [](QByteArray& b) { setCount(b, kEntryCountAt, std::numeric_limits<qint32>::max()); }, 2,
                   3},
        DamageCase{"EntryCountOneTooHigh", [](QByteArray& b) { setCount(b, kEntryCountAt, 4); }, 2, 3},
        // Too low a count leaves records unread at the end.
        DamageCase{"EntryCountOneTooLow", [](QByteArray& b) { setCount(b, kEntryCountAt, 2); }, 2, 2},
        DamageCase{"TrailingByte", [](QByteArray& b) { b.append('\0'); }, 2, 3},
        // The first folder's name claims more bytes than the file holds.
        DamageCase{
            "TextPastTheEnd",
            [](QByteArray& b) { qToLittleEndian(quint16(0xFFFF), b.data() + listfile::kTablesOffset + 4); },
            0, 0},
        DamageCase{"OnlyTheHeader", [](QByteArray& b) { b.truncate(20); }, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 128-byte list info follows the 20-byte header. A 100-byte file cuts it off, and it then
// reads as all zeros, not as the part that was there. At 150 bytes it is whole.
TEST(DamagedListFile, ReservedAreaOfAShortFileIsNotInvented) {
    const QByteArray bytes = listfile::toBytes(smallCatalogue());
    EXPECT_EQ(listfile::fromBytes(bytes.first(100)).tables.listInfo, QByteArray(128, '\0'));
    EXPECT_EQ(listfile::fromBytes(bytes.first(150)).tables.listInfo, QByteArray(128, '\x07'));
}

} // namespace
