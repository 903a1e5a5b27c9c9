/*
 * Checks clsIniFile against files written byte for byte in a temporary folder. It covers how
 * values and integers are found, how writes and deletes keep the rest of the file, and how code
 * page 932, garbage and files over kMaxFileBytes are handled. It also covers how sections and
 * their lines are listed. The fixture names the file in SetUp, and each test picks a section with
 * setSection before any read, write or delete, since those act on the section set last. Each
 * parameter table gives one case per row, named for the test output.
 */
#include "filebytes.h"
#include "mainwindow/inifile.h"
#include "printers.h"
#include "readonlyfolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // The file does not exist until a test writes it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ini.setFilename(path());
    }

    QString path() const { return dir.filePath(QStringLiteral("test.ini")); }

    void writeFile(const QByteArray& bytes) const { writeBytes(path(), bytes); }
    QByteArray readFile() const { return readBytes(path()); }

    QTemporaryDir dir;
    clsIniFile ini;
};

// ---- reading -------------------------------------------------------------

struct LookupCase {
    const char* name;
    // Raw bytes of the whole file, so line endings, blanks and double-byte characters are exact.
    QByteArray file;
    const char* section;
    const char* key;
    QString expected;
};

class IniLookup : public IniFileTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(IniLookup, FindsTheValue) {
    const LookupCase& c = GetParam();
    writeFile(c.file);
    ini.setSection(QString::fromUtf8(c.section));
    // No case stores the default, so every miss shows as <default>.
    EXPECT_EQ(ini.GetString(QString::fromUtf8(c.key), QStringLiteral("<default>")), c.expected);
}

// Sections and keys match without regard to case. Blanks around names and values are dropped, one
// pair of quotes is stripped, the first of two matching keys wins, and an empty value counts as
// missing.
INSTANTIATE_TEST_SUITE_P(
    Files, IniLookup,
    ::testing::Values(
        LookupCase{"NamesInOtherCase", "[listsettings]\r\ncolumnheaders=A,B\r\n", "ListSettings",
                   "COLUMNHEADERS", QStringLiteral("A,B")},
        LookupCase{"BlanksAroundNamesAndValue", "  [ kwo:01 ]  \n\t RealtimeLoad \t=  True \t\n", "KWO:01",
                   "realtimeload", QStringLiteral("True")},
        LookupCase{"OneQuotePairRemoved", "[s]\nk=\"  spaced  \"\n", "s", "k", QStringLiteral("  spaced  ")},
        LookupCase{"FirstOfTwoKeys", "[s]\nk=1\nK=2\n", "s", "k", QStringLiteral("1")},
        LookupCase{"KeyOfAnotherSectionIgnored", "[a]\nk=1\n[b]\nx=2\n", "b", "k",
                   QStringLiteral("<default>")},
        LookupCase{"KeyBeforeAnySectionIgnored", "k=1\n[s]\n", "s", "k", QStringLiteral("<default>")},
        LookupCase{"CommentIsNoKey", "[s]\n;k=1\n", "s", "k", QStringLiteral("<default>")},
        LookupCase{"EmptyValueGivesDefault", "[s]\nk=\n", "s", "k", QStringLiteral("<default>")},
        LookupCase{"LastLineWithoutNewline", "[s]\nk=v", "s", "k", QStringLiteral("v")},
        LookupCase{"EditorsUtf8MarkBeforeFirstSection", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k",
                   QStringLiteral("v")},
        // 日本 is 93 FA 96 7B; ソ (83 5C) and 表 (95 5C) end in a backslash byte.
        LookupCase{"CodePage932Value", "[s]\nk=\x93\xFA\x96\x7B\x83\x5C\x95\x5C\n", "s", "k",
                   QStringLiteral("日本ソ表")},
        // ] (5D) and [ (5B) as second bytes of double-byte characters: ゾ is 83 5D, ゼ 83 5B.
        LookupCase{"SectionNameWithBracketBytes", "[\x83\x5D\x83\x5B]\nk=v\n", "ゾゼ", "k",
                   QStringLiteral("v")},
        LookupCase{"MissingFileGivesDefault", QByteArray(), "s", "k", QStringLiteral("<default>")}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntegerCase {
    const char* name;
    QByteArray value;
    qint32 expected;
};

class IniInteger : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniInteger, ReadsTheLeadingNumber) {
    writeFile("[s]\nk=" + GetParam().value + "\n");
    ini.setSection(QStringLiteral("s"));
    // 77 is the default, so an empty value can be told apart from text with no digits, which reads
    // as 0.
    EXPECT_EQ(ini.GetInteger(QStringLiteral("k"), 77), GetParam().expected);
}

// Values beyond the range of qint32 are held at its limits, 2147483647 and -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Values, IniInteger,
    ::testing::Values(IntegerCase{"Plain", "42", 42}, IntegerCase{"Negative", "-7", -7},
                      IntegerCase{"TrailingText", "12abc", 12}, IntegerCase{"NoDigits", "abc", 0},
                      IntegerCase{"EmptyGivesDefault", "", 77},
                      IntegerCase{"TooLargeHeldAtMaximum", "99999999999", 2147483647},
                      IntegerCase{"TooSmallHeldAtMinimum", "-99999999999", -2147483647 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, MissingKeyGivesIntegerDefault) {
    ini.setSection(QStringLiteral("s"));
    EXPECT_EQ(ini.GetInteger(QStringLiteral("k"), -5), -5);
}

TEST_F(IniFileTest, OverlongValueIsCutAtACharacterBoundary) {
    // "a" and 20,000 あ take 40,001 bytes; 32,766 bytes hold "a" and 16,382 あ,
    // as the next あ would end on byte 32,767.
    const QString value = QStringLiteral("a") + QString(20000, QChar(0x3042));
    ini.setSection(QStringLiteral("s"));
    // The write succeeds although the value does not fit; only the read-back shows the cut.
    ASSERT_TRUE(ini.SetString(QStringLiteral("k"), value));
    EXPECT_EQ(ini.GetString(QStringLiteral("k"), QString()), value.left(1 + 16382));
}

// ---- writing -------------------------------------------------------------

TEST_F(IniFileTest, CreatesFileAndSections) {
    // A new file gets CR LF endings and its sections in the order they were first written, with
    // names spelt as given.
    ini.setSection(QStringLiteral("ListSettings"));
    ASSERT_TRUE(ini.SetString(QStringLiteral("ColumnHeaders"), QStringLiteral("A,B")));
    ini.setSection(QStringLiteral("kwo:01"));
    ASSERT_TRUE(ini.SetString(QStringLiteral("RealtimeLoad"), QStringLiteral("False")));
    ASSERT_TRUE(ini.SetString(QStringLiteral("ArcRealtimeLoad"), QStringLiteral("True")));
    EXPECT_EQ(readFile(), QByteArray("[ListSettings]\r\nColumnHeaders=A,B\r\n"
                                     "[kwo:01]\r\nRealtimeLoad=False\r\nArcRealtimeLoad=True\r\n"));
}

TEST_F(IniFileTest, ChangingOneKeyKeepsEveryOtherLine) {
    const QByteArray before = "; written by hand\n"
                              "stray line before sections\n"
                              "[ListSettings]\n"
                              "  ColumnHeaders = OLD   \n"
                              "# not ours=1\n"
                              "\n"
                              "[Other]\r\n"
                              "x=\"quoted\"\n"
                              "binary \x01\x02\xFF line";
    writeFile(before);
    ini.setSection(QStringLiteral("listsettings"));
    // Only the one line changes. It keeps the file's spelling of the key and its LF ending but
    // loses the blanks, and every other line, the binary one too, stays byte for byte.
    ASSERT_TRUE(ini.SetString(QStringLiteral("COLUMNHEADERS"), QStringLiteral("NEW")));
    QByteArray expected = before;
    expected.replace("  ColumnHeaders = OLD   \n", "ColumnHeaders=NEW\n");
    EXPECT_EQ(readFile(), expected);
}

TEST_F(IniFileTest, NewKeyGoesAfterTheSectionsLastLine) {
    writeFile("[a]\nx=1\n\n[b]\ny=2");
    ini.setSection(QStringLiteral("A"));
    // z goes right after x=1, before the blank line that ends section a.
    ASSERT_TRUE(ini.SetString(QStringLiteral("z"), QStringLiteral("3")));
    ini.setSection(QStringLiteral("b"));
    // y=2 has no line ending, so one is added before w=4 goes after it.
    ASSERT_TRUE(ini.SetString(QStringLiteral("w"), QStringLiteral("4")));
    // The file's own line ending is used for new lines.
    EXPECT_EQ(readFile(), QByteArray("[a]\nx=1\nz=3\n\n[b]\ny=2\nw=4\n"));
}

// Found by fuzzing: a last line that ends in a lone CR, with a line added
// after it, took the CR for the first half of a CR LF ending, and its value
// lost its last character.
TEST_F(IniFileTest, LineAddedAfterALoneCarriageReturnLeavesTheValueBeforeIt) {
    writeFile("[a]\nx=1\r");
    ini.setSection(QStringLiteral("a"));
    ASSERT_TRUE(ini.SetString(QStringLiteral("y"), QStringLiteral("2")));
    // The lone CR stays part of x's value, and y is written on a line of its own.
    EXPECT_EQ(ini.GetString(QStringLiteral("x"), QString()), QStringLiteral("1\r"));
    EXPECT_EQ(ini.GetString(QStringLiteral("y"), QString()), QStringLiteral("2"));
}

TEST_F(IniFileTest, CodePage932ValuesRoundTrip) {
    ini.setSection(QStringLiteral("曲"));
    // Characters that code page 932 holds, half-width katakana included, are stored in that code
    // page.
    ASSERT_TRUE(ini.SetString(QStringLiteral("キー"), QStringLiteral("日本ソ表ﾊﾝｶｸ")));
    // A value with characters outside code page 932 is stored as UTF-8 behind a byte-order mark
    // and reads back as typed.
    ASSERT_TRUE(ini.SetString(QStringLiteral("outside"), QStringLiteral("café 한")));
    EXPECT_EQ(readFile(),
              QByteArray("[\x8B\xC8]\r\n\x83\x4C\x81\x5B=\x93\xFA\x96\x7B\x83\x5C\x95\x5C\xCA\xDD\xB6\xB8\r\n"
                         "outside=\xEF\xBB\xBF"
                         "caf\xC3\xA9 \xED\x95\x9C\r\n"));
    EXPECT_EQ(ini.GetString(QStringLiteral("キー"), QString()), QStringLiteral("日本ソ表ﾊﾝｶｸ"));
    EXPECT_EQ(ini.GetString(QStringLiteral("OUTSIDE"), QString()), QStringLiteral("café 한"));
}

TEST_F(IniFileTest, DeletesKeysAndSections) {
    writeFile("[a]\nx=1\ny=2\n[b]\nz=3\n[c]\nw=4\n");
    ini.setSection(QStringLiteral("a"));
    // Keys and sections are deleted whatever their case. DeleteSection takes its name by
    // reference.
    ini.DeleteKeyName(QStringLiteral("X"));
    QString named = QStringLiteral("B");
    ini.DeleteSection(named);
    EXPECT_EQ(readFile(), QByteArray("[a]\ny=2\n[c]\nw=4\n"));

    ini.setSection(QStringLiteral("c"));
    QString empty;
    // An empty name deletes the section set last and writes that name back into the argument.
    ini.DeleteSection(empty);
    EXPECT_EQ(empty, QStringLiteral("c"));
    EXPECT_EQ(readFile(), QByteArray("[a]\ny=2\n"));
}

TEST_F(IniFileTest, DeletingWhatIsMissingLeavesNoFile) {
    // Deleting from a file that does not exist must not create it.
    ini.setSection(QStringLiteral("a"));
    ini.DeleteKeyName(QStringLiteral("x"));
    QString name = QStringLiteral("a");
    ini.DeleteSection(name);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, ReadOnlyFolderFailsTheWriteAndKeepsTheFile) {
    writeFile("[s]\nk=old\n");
    {
        // While the guard lives, the folder refuses new files, and the probe confirms this before
        // the write is tried.
        ReadOnlyFolder guard(dir.path());
        QFile probe(dir.filePath(QStringLiteral("probe")));
        ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder must refuse new files for this test";
        ini.setSection(QStringLiteral("s"));
        EXPECT_FALSE(ini.SetString(QStringLiteral("k"), QStringLiteral("new")));
    }
    // Once the guard is gone, the file still holds the old value.
    EXPECT_EQ(readFile(), QByteArray("[s]\nk=old\n"));
}

// ---- garbage -------------------------------------------------------------

QByteArray randomBytes(qsizetype size, quint32 seed) {
    // A fixed seed gives the same bytes on every run.
    QRandomGenerator rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(rng.bounded(256));
    return bytes;
}

struct GarbageCase {
    const char* name;
    QByteArray file;
};

class IniGarbage : public IniFileTest, public ::testing::WithParamInterface<GarbageCase> {};

// Whatever the file holds, the lookups fall back to their defaults and no section line is listed.
TEST_P(IniGarbage, ReadsAsEmpty) {
    writeFile(GetParam().file);
    ini.setSection(QStringLiteral("ListSettings"));
    EXPECT_EQ(ini.GetString(QStringLiteral("ColumnHeaders"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.GetInteger(QStringLiteral("ColumnHeaders"), 9), 9);
    QStringList lines;
    EXPECT_EQ(ini.EnumSectionString(lines), 0);
}

// None of these files has a usable ListSettings header within kMaxFileBytes.
INSTANTIATE_TEST_SUITE_P(
    Files, IniGarbage,
    ::testing::Values(GarbageCase{"RandomBinary", randomBytes(300000, 1)},
                      GarbageCase{"HugeLineNoSections", QByteArray(900000, 'x') + "=y"},
                      GarbageCase{"OnlyNuls", QByteArray(100000, '\0')},
                      GarbageCase{"OnlyNewlines", QByteArray(500000, '\n')},
                      GarbageCase{"UnclosedBrackets",
                                  QByteArray("[ListSettings\nColumnHeaders=A\n").repeated(1000)},
                      // A real section past the size limit is not read at all.
                      GarbageCase{"TooLarge", QByteArray(clsIniFile::kMaxFileBytes, ';') +
                                                  "\n[ListSettings]\nColumnHeaders=A\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, GarbageWithinTheLimitGetsOurSectionAppended) {
    // With every [ replaced, the random bytes hold no section header, so the new section must be
    // appended after them.
    const QByteArray garbage = randomBytes(50000, 2).replace('[', 'x');
    writeFile(garbage);
    ini.setSection(QStringLiteral("s"));
    ASSERT_TRUE(ini.SetString(QStringLiteral("k"), QStringLiteral("v")));
    // The garbage stays at the start of the file, untouched.
    EXPECT_TRUE(readFile().startsWith(garbage));
    EXPECT_EQ(ini.GetString(QStringLiteral("k"), QString()), QStringLiteral("v"));
}

// Too large to be ours: never written over, but kept aside, unchanged, and
// the settings written anew; a second such file goes beside the first.
TEST_F(IniFileTest, FileOverTheLimitIsKeptAsideAndWrittenAnew) {
    // This file is one byte over the limit, so it is treated as not ours.
    const QByteArray big(clsIniFile::kMaxFileBytes + 1, ';');
    // The first round keeps the file aside as .damaged. The second round, with .damaged already
    // there, uses .damaged-2.
    for (const char* aside : {".damaged", ".damaged-2"}) {
        writeFile(big);
        ini.setSection(QStringLiteral("s"));
        EXPECT_TRUE(ini.SetString(QStringLiteral("k"), QStringLiteral("v")));
        // The settings file is written anew with CR LF endings and holds only the new key.
        EXPECT_EQ(readFile(), "[s]\r\nk=v\r\n");
        EXPECT_EQ(readBytes(path() + QString::fromLatin1(aside)), big) << aside;
    }
}

// ---- lists ---------------------------------------------------------------

TEST_F(IniFileTest, EnumeratesSectionsAndTheirLines) {
    // 二 in code page 932 is 93 F1.
    writeFile("top=0\n[One]\na=1\n; note\nb = \"2\"\nno equals sign\n[\x93\xF1]\n[Three]\nc=3\n");
    // The list is cleared before it is filled, and top=0, which sits above any section, names no
    // section.
    QStringList sections{QStringLiteral("stale")};
    EXPECT_EQ(ini.EmnumSection(sections), 3);
    EXPECT_EQ(sections, (QStringList{QStringLiteral("One"), QStringLiteral("二"), QStringLiteral("Three")}));

    ini.setSection(QStringLiteral("one"));
    QStringList lines;
    EXPECT_EQ(ini.EnumSectionString(lines), 2);
    // Comments and lines without = are left out, and the blanks around = are dropped while the
    // quotes stay.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a=1"), QStringLiteral("b=\"2\"")}));

    ini.setSection(QStringLiteral("二"));
    // A section with no lines gives 0 and an empty list, though lines held two entries before.
    EXPECT_EQ(ini.EnumSectionString(lines), 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(IniFileTest, SectionNamesWithBytesOfAnotherEncodingLeadBackToTheirOwnSection) {
    // 80 and FF are no character of code page 932: two names that would both
    // read as one replacement character.
    writeFile("[\x80]\na=1\n[\xFF]\na=2\n");
    QStringList sections;
    ASSERT_EQ(ini.EmnumSection(sections), 2);
    // The two names must differ, so that each can find its own section again.
    EXPECT_NE(sections[0], sections[1]);
    ini.setSection(sections[1]);
    EXPECT_EQ(ini.GetString(QStringLiteral("a"), QString()), QStringLiteral("2"));
    ASSERT_TRUE(ini.SetString(QStringLiteral("b"), QStringLiteral("3")));
    // b=3 goes into the second section with the file's LF ending, and the first section is left
    // alone.
    EXPECT_EQ(readFile(), QByteArray("[\x80]\na=1\n[\xFF]\na=2\nb=3\n"));
}

TEST_F(IniFileTest, AnEmptySectionNameEndsTheSectionList) {
    writeFile("[a]\n[]\n[b]\n");
    QStringList sections;
    // [] stops the listing, so [b] after it is not returned.
    EXPECT_EQ(ini.EmnumSection(sections), 1);
    EXPECT_EQ(sections, QStringList{QStringLiteral("a")});
}

struct SplitCase {
    const char* name;
    QString buffer;
    QStringList expected;
};

class SplitNulList : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitNulList, Splits) {
    // SplitNulList splits at each NUL and stops at the first empty entry, and text after the last
    // NUL is dropped.
    EXPECT_EQ(clsIniFile::SplitNulList(GetParam().buffer), GetParam().expected);
}

QString nuls(const char16_t* text, qsizetype size) {
    // The QString is built with an explicit size so that the NULs inside the literal are kept
    // rather than ending the text.
    return QString(reinterpret_cast<const QChar*>(text), size);
}

// A buffer of 32,767 NULs has an empty first entry and so yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Buffers, SplitNulList,
    ::testing::Values(
        SplitCase{"TwoEntries", nuls(u"ab\0c\0\0", 6), {QStringLiteral("ab"), QStringLiteral("c")}},
        SplitCase{"EmptyEntryEndsTheList", nuls(u"a\0\0b\0", 5), {QStringLiteral("a")}},
        SplitCase{"NulAtTheStart", nuls(u"\0a\0", 3), {}},
        SplitCase{"TextWithoutNulDropped", nuls(u"a\0b", 3), {QStringLiteral("a")}},
        SplitCase{"Empty", QString(), {}}, SplitCase{"BufferOfNuls", QString(32767, QChar(0)), {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
