// RAR 4 member names as Japanese archivers write them: code page 932, whose
// second bytes may be 0x5C (ソ 83 5C, 表 95 5C, 能 94 5C), alone or with
// RAR's Unicode form of the name, or UTF-8; and the same names in every
// other format.
#include "archive/carcunrar.h"
#include "archive/libarchivelayer.h"
#include "archive/rar4name.h"
#include "archive/resultcodes.h"
#include "formatcases.h"
#include "support/cp932.h"
#include "support/modsub.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace archivetest;
using testsupport::ArchiveMember;
using testsupport::fileMember;
using testsupport::folderMember;
using testsupport::linkMember;
using testsupport::Rar4Names;

namespace {

// Opens the archive through the layer, collects each member that findFirst and findNext give under
// "*.*" until either returns nonzero, then closes the handle. A zero handle means the open failed
// and yields an empty list, so callers' size assertions fail instead of reading members.
std::vector<arc::MemberInfo> listAll(arc::Layer& layer, const QString& path) {
    std::vector<arc::MemberInfo> members;
    const arc::ArcHandle handle = layer.openArchive(0, path, 0);
    if (handle == 0) return members;
    arc::MemberInfo info;
    for (qint32 r = layer.findFirst(handle, QStringLiteral("*.*"), info); r == 0;
         r = layer.findNext(handle, info))
        members.push_back(info);
    layer.closeArchive(handle);
    return members;
}

// Lists only files, hidden ones included, sorted by name. Subfolders do not appear, so callers
// also read the file at out plus its bare name to show where it landed.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The extract command the import builds: DefaultCommand, archive, folder, members.
QString extractCommand(const QString& defaultCommand, const QString& archive, const QString& out,
                       const QString& members) {
    // Archive and output folder are quoted here. members is appended as given, so callers quote a
    // single name themselves or pass an @list.
    return defaultCommand + QLatin1Char(' ') + modSub::QuotePath(archive) + QLatin1Char(' ') +
           modSub::QuotePath(out) + QLatin1Char(' ') + members;
}

// path uses '/' separators. inCodePage932 is false when some character has no CP932 form, which
// keeps that name out of the Cp932-only coding.
struct NameCase {
    const char* name;
    const char16_t* path;
    bool inCodePage932;
};

// Covers 5C second bytes inside names, a folder whose last byte before its separator is 5C, no
// folder and several folders, single-byte half-width kana, ASCII with a space, and characters
// CP932 cannot hold.
const NameCase kNames[] = {
    {"SecondBytesAre5C", u"ソフト/表示.bms", true},
    {"FolderEndsIn5CBeforeItsSeparator", u"能/機能.bme", true},
    {"NoFolder", u"表.bms", true},
    {"DeepFolders", u"曲/ソ/ト/表示.bms", true},
    {"HalfWidthKana", u"ｿﾌﾄ/ﾃﾞｰﾀ.bms", true},
    {"Ascii", u"songs/a b.bms", true},
    {"OutsideCodePage932", u"é/한글 曲.bms", false},
};

struct CodingCase {
    const char* name;
    Rar4Names coding;
};

const CodingCase kCodings[] = {
    {"Cp932", Rar4Names::Cp932},
    {"Cp932AndUnicode", Rar4Names::Cp932AndUnicode},
    {"Utf8", Rar4Names::Utf8},
};

// Every name in every coding that can hold it.
std::vector<std::tuple<NameCase, CodingCase>> namesAndCodings() {
    // Crosses the seven names with the three codings and drops only a name outside CP932 paired
    // with Rar4Names::Cp932, giving 7 × 3 − 1 = 20 cases.
    std::vector<std::tuple<NameCase, CodingCase>> cases;
    for (const NameCase& name : kNames)
        for (const CodingCase& coding : kCodings)
            if (name.inCodePage932 || coding.coding != Rar4Names::Cp932) cases.emplace_back(name, coding);
    return cases;
}

class Rar4NameForms : public ::testing::TestWithParam<std::tuple<NameCase, CodingCase>> {
protected:
    void SetUp() override {
        // Writes pack.rar holding the name under test with the chart bytes, plus a plain
        // other.bms, in the case's coding.
        archive = writeArchive(
            dir, QStringLiteral("pack.rar"),
            testsupport::rar4Archive(
                {fileMember(path(), chart), fileMember(QStringLiteral("other.bms"), "other")}, coding()));
        // An empty path means the archive was not written; a fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_FALSE(archive.isEmpty());
    }
    const NameCase& name() const { return std::get<0>(GetParam()); }
    Rar4Names coding() const { return std::get<1>(GetParam()).coding; }
    QString path() const { return QString::fromUtf16(name().path); }

    QTemporaryDir dir;
    QString archive;
    // Members are built in declaration order, so dir already exists here. The trailing '/' lets
    // callers append a file name directly.
    QString out = dir.filePath(QStringLiteral("out/"));
    const QByteArray chart = "#TITLE chart\r\n";
};

TEST_P(Rar4NameForms, ListTheTrueNameAsFolderAndFileName) {
    cArcUnrar wrapper;
    // "*.bm?" takes the chart (.bms or .bme in every case) and other.bms, hence two entries.
    ASSERT_EQ(wrapper.SetArcFile(archive, QStringLiteral("*.bm?")), 2);
    // The expected folder is everything before the last '/', with inner '/' turned to '\' and one
    // '/' appended: "曲/ソ/ト/表示.bms" gives "曲\ソ\ト/". With no '/', slash is -1, the folder is empty
    // and mid(0) keeps the whole name.
    const qsizetype slash = path().lastIndexOf(QLatin1Char('/'));
    const QString folder =
        slash < 0 ? QString()
                  : path().left(slash).replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('/');
    EXPECT_EQ(wrapper.filepath(0), folder);
    EXPECT_EQ(wrapper.Filename(0), path().mid(slash + 1));
    // The low 16 bits of the CRC-32 in upper-case hex, padded to four digits, so 0x00A1 reads
    // "00A1".
    EXPECT_EQ(wrapper.FileCRC(0), QString::number(testsupport::crc32(chart) & 0xFFFF, 16)
                                      .toUpper()
                                      .rightJustified(4, QLatin1Char('0')));
    EXPECT_EQ(wrapper.filepath(1), QString());
    EXPECT_EQ(wrapper.Filename(1), QStringLiteral("other.bms"));
}

TEST_P(Rar4NameForms, ExtractByTheTrueNameWrittenEitherWay) {
    cArcUnrar wrapper;
    QString backslashed = path();
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The member is selected once by its '/' form and once with '\' separators; both must extract
    // the same single file.
    for (const QString& selector : {path(), backslashed}) {
        // Emptied before each selector so the second pass cannot succeed on the first pass's file.
        QDir(out).removeRecursively();
        wrapper.setCommandLine(
            extractCommand(wrapper.DefaultCommand(), archive, out, modSub::QuotePath(selector)));
        EXPECT_EQ(wrapper.ReturnCode(), arc::code::Success) << qPrintable(selector);
        const QString bare = path().mid(path().lastIndexOf(QLatin1Char('/')) + 1);
        EXPECT_EQ(namesIn(out), QStringList{bare}) << qPrintable(selector);
        EXPECT_EQ(readAll(out + bare), chart) << qPrintable(selector);
    }
}

TEST_P(Rar4NameForms, ExtractThroughTheImportsMemberList) {
    const QString listPath = dir.filePath(QStringLiteral("list.tmp"));
    // A one-line member list as the import writes it: the quoted path encoded in CP932 and ended
    // by CRLF, named on the command line with a leading '@'.
    ASSERT_TRUE(testsupport::writeBytes(listPath, cp932::encode(modSub::QuotePath(path())) + "\r\n"));
    cArcUnrar wrapper;
    wrapper.setCommandLine(
        extractCommand(wrapper.DefaultCommand(), archive, out, QStringLiteral("@") + listPath));
    EXPECT_EQ(wrapper.ReturnCode(), arc::code::Success);
    EXPECT_EQ(readAll(out + path().mid(path().lastIndexOf(QLatin1Char('/')) + 1)), chart);
}

INSTANTIATE_TEST_SUITE_P(Names, Rar4NameForms, ::testing::ValuesIn(namesAndCodings()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
});

// Names are paired with libarchive's members by the place of their header, so
// members that libarchive reports differently (links with size 0, folders,
// empty files) do not shift the names of those after them.
TEST(Rar4Names, StayWithTheirMembersPastLinksFoldersAndEmptyFiles) {
    QTemporaryDir dir;
    // Headers run folder, link, empty file, then two non-empty files, so a shift caused by any of
    // the first three would move a name onto the wrong member.
    const QString archive = writeArchive(
        dir, QStringLiteral("mixed.rar"),
        testsupport::rar4Archive({folderMember(QStringLiteral("表/")),
                                  linkMember(QStringLiteral("表/リンク"), QStringLiteral("target")),
                                  fileMember(QStringLiteral("表/空.bms"), QByteArray()),
                                  fileMember(QStringLiteral("表/ソ.bms"), "sixteen bytes!!!"),
                                  fileMember(QStringLiteral("能.wav"), "w")}));
    arc::LibarchiveLayer layer(arc::Format::Rar);
    const auto members = listAll(layer, archive);
    ASSERT_EQ(members.size(), 5u);
    const QStringList expected = {QStringLiteral("表/"), QStringLiteral("表/リンク"),
                                  QStringLiteral("表/空.bms"), QStringLiteral("表/ソ.bms"),
                                  QStringLiteral("能.wav")};
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i].path, expected[qsizetype(i)]) << i;
    // The CRCs tie the last two names to their own data: a name paired with the wrong header would
    // sit beside the other file's CRC.
    EXPECT_EQ(members[3].crc, testsupport::crc32("sixteen bytes!!!"));
    EXPECT_EQ(members[4].crc, testsupport::crc32("w"));
}

// The same characters in every format, RAR 5 included: listed and extracted.
class EveryFormatsNames : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EveryFormatsNames, Hold5CSecondBytes) {
    const FormatCase& format = GetParam();
    QTemporaryDir dir;
    const QString name = QStringLiteral("ソフト/表示.bms");
    const QString archive = writeArchive(dir, QStringLiteral("pack") + QLatin1String(format.extension),
                                         format.write({fileMember(name, "chart")}));
    arc::LibarchiveLayer layer(format.format);
    const auto members = listAll(layer, archive);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].path, name);
    const QString out = dir.filePath(QStringLiteral("out/"));
    QByteArray output(1000, '\0');
    EXPECT_EQ(
        layer.command(0, extractCommand(QStringLiteral("e"), archive, out, modSub::QuotePath(name)), output),
        arc::code::Success);
    // The "e" command puts the file directly in out, without its folder.
    EXPECT_EQ(readAll(out + QStringLiteral("表示.bms")), "chart");
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormatsNames, ::testing::ValuesIn(kFormats), formatName);

// The decoding itself, over bytes, for what no writer here makes: every mode
// of the compact Unicode form, runs with a correction, and broken forms.
struct DecodeCase {
    // The raw bytes of the stored name field, whether the header's Unicode flag is set, and the
    // name the decoder must give.
    const char* name;
    QByteArray stored;
    bool unicodeFlag;
    const char16_t* expected;
};

class Rar4NameBytes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Rar4NameBytes, DecodeToTheName) {
    EXPECT_EQ(arc::decodeRar4Name(GetParam().stored, GetParam().unicodeFlag),
              QString::fromUtf16(GetParam().expected));
}

// First part "ab?", then: high byte 0x30; flags 11 01 10 00 for four
// characters: a run of two copied from the first part ("ab"), U+3042 under the
// high byte, U+D55C in two bytes, and "!" in one.
const QByteArray kEveryMode = QByteArray("ab?\0\x30\xD8\x00\x42\x5C\xD5\x21", 11);

// Without the flag, CP932 bytes are decoded and '\' becomes '/'. With the flag and no NUL, the
// bytes are read as UTF-8. Cutting two bytes off kEveryMode leaves flag pair 10 with only the 5C
// byte, so U+D55C and '!' are lost. In the NUL case, flags C0 first ask for a run with byte 00,
// length 0 + 2 giving "ab". Then a one-byte character 00 ends the name before 'z'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rar4NameBytes,
    ::testing::Values(
        DecodeCase{"CodePage932WithBackslashes", cp932::encode(u"ソフト\\表示.bms"), false,
                   u"ソフト/表示.bms"},
        DecodeCase{"Utf8UnderTheFlag", QByteArray("\xC3\xA9\\\xED\x95\x9C.bms"), true, u"é/한.bms"},
        DecodeCase{"EveryMode", kEveryMode, true, u"abあ한!"},
        // A run of 0x81 & 0x7F + 2 = 3 characters: "ABC" plus 1, under the high byte 0x30.
        DecodeCase{"RunWithACorrection", QByteArray("ABC\0\x30\xC0\x81\x01", 8), true, u"あぃい"},
        DecodeCase{"CutInsideATwoByteCharacter", kEveryMode.left(kEveryMode.size() - 2), true, u"abあ"},
        DecodeCase{"EmptyUnicodeFormLeavesTheFirstPart", cp932::encode(u"表") + QByteArray(1, '\0'), true,
                   u"表"},
        DecodeCase{"NulInTheUnicodeFormEndsTheName", QByteArray("abc\0\x00\xC0\x00\x00z", 9), true, u"ab"},
        DecodeCase{"NulInTheFirstPartWithoutTheFlag", QByteArray("ab\0cd", 5), false, u"ab"},
        DecodeCase{"NothingAtAll", QByteArray(), true, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rar4NameBytes, RunsCannotOutgrowTheStoredName) {
    // Every flag asks for a run of 129 characters.
    QByteArray stored("a\0\x30", 3);
    for (int i = 0; i < 200; ++i)
        stored += QByteArray("\xFF\x7F\x7F\x7F\x7F", 5);
    const QString name = arc::decodeRar4Name(stored, true);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), stored.size());
}

} // namespace
