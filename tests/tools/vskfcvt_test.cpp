// The converter as the catalogue and users run it: the real program in a
// working folder of its own.
#include "catalogue/identityfilecodec.h"
#include "catalogue/listfilecodec.h"
#include "support/chartidentity.h"
#include "support/cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals such as the Japanese titles into QStrings.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The file the converter writes into its working folder for a list or text input; every test reads
// its result from here.
const QString kResult = QStringLiteral("cvtemp.$$$");

struct Outcome {
    // Stays -1 when the program crashes or does not end normally, so a crash never passes as
    // success.
    int exitCode = -1;
    QString errors;
};

class Converter : public ::testing::Test {
protected:
    // A folder that could not be made would send every path below into the current folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    void write(const char* name, const QByteArray& bytes) {
        QFile f(file(name));
        // Truncate lets a test write a file again with shorter contents.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QByteArray read(const QString& path) const {
        QFile f(path);
        // A file that cannot be opened reads as empty bytes; hasResult tells a missing result from
        // an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray result() const { return read(dir.filePath(kResult)); }
    bool hasResult() const { return QFile::exists(dir.filePath(kResult)); }

    Outcome convert(const QStringList& args) {
        QProcess p;
        p.setProgram(QStringLiteral(VSKFCVT_PATH));
        p.setArguments(args);
        // Relative outputs such as kResult land in the test's own folder, which the checks of
        // leftover files rely on.
        p.setWorkingDirectory(dir.path());
        p.start();
        // Waits up to 60 s for the program to end.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Removed with everything in it when the fixture ends.
    QTemporaryDir dir;
};

// The first entry's digests: any 32 and 64 hexadecimal digits will do.
const char* kMd5 = "2d6d8ba1f0a6d5a1b6a5a1e5f9e1b2c3";
// kMd5 has 32 digits and kSha256 has 64: the lengths the converter checks.
const char* kSha256 = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Every field, with texts that need escapes and numbers at their edges, in
// form 2 (digests after FileDate) or form 1 (without them).
QByteArray everyFieldText(int form = 2) {
    // Form 2 gives each entry two more fields. Entry 1 carries kMd5 and kSha256, and entries 2 to
    // 5 have the two fields empty.
    const QByteArray digests = form == 2 ? QByteArray("\t") + kMd5 + "\t" + kSha256 : QByteArray();
    const QByteArray none = form == 2 ? QByteArray("\t\t") : QByteArray();
    // The text must be exactly what --export writes, since the round trip compares it byte for
    // byte. A number written any other way, say "-0.0" for "-0", would break that check. Edge
    // values include INT32 min and max, 255, ±32767 / -32768, and "0,0" in the Reserved field.
    // Entries 4 and 5 give BPM and FileDate as hexadecimal bit patterns. Entry 1 is 7 + 17 = 24
    // fields in form 1, plus the two digests in form 2.
    return QByteArray("vesk-catalogue\t") + QByteArray::number(form) +
           "\n"
           "info\t"
           "52656c65617365206e6f74657300000000000000000000000000000000000000"
           "0000000000000000000000000000000000000000000000000000000000000000"
           "0000000000000000000000000000000000000000000000000000000000000000"
           "00000000000000000000000000000000000000000000000000000000000000ff\n"
           "folder\t1\t0\t譜面\n"
           "folder\t2\t3\ttab\\there\n"
           "folder\t3\t0\t\n"
           "entry\t1\t0\t0\t雨の日\tアーティスト\tポップ\t145.5\t1\t7\t2\t\t-"
           "1\t0\t120\t3\t100\t250\t17600\t345\t0,0\t"
           "stage.bmp\t/home/u/雨.bms\t45000.5" +
           digests +
           "\n"
           "entry\t2\t-2147483648\t2\tline\\nbreak\\r\tback\\\\slash\tctl\\x01\\x7F\t-"
           "0\t255\t255\t255\tm.mid\t0\t-1\t255"
           "\t255\t255\t-32768\t2147483647\t32767\t0,0\t\tpack.zip>a/b.bms\t-0" +
           none +
           "\n"
           "entry\t3\t2147483647\t-7\tCafé 한국 "
           "🎵\t\t\t1e-45\t0\t0\t0\t\t0\t0\t0\t0\t0\t32767\t-1\t-32768\t0,0\t\t\t"
           "1.7976931348623157e+308" +
           none +
           "\n"
           "entry\t4\t0\t0\tnan\t\t\t0x7fc00001\t0\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,"
           "0\t\t\t0xfff0000000000000" +
           none +
           "\n"
           "entry\t5\t0\t0\tinf\t\t\t0x7f800000\t0\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,"
           "0\t\t\t45000.12345678901" +
           none + "\n";
}

TEST_F(Converter, TextAndListRoundTripExactly) {
    write("catalogue.txt", everyFieldText());
    ASSERT_EQ(convert({file("catalogue.txt")}).exitCode, 0);
    const QByteArray list = result();
    ASSERT_TRUE(listfile::headerMatches(list));
    const listfile::Decoded decoded = listfile::fromBytes(list);
    ASSERT_TRUE(decoded.complete);
    // Entries and folders are indexed by their number, so entries[2] is "entry 2" and dirs[2] is
    // "folder 2".
    ASSERT_EQ(decoded.tables.entryCount(), 5);
    EXPECT_EQ(decoded.tables.dirs[2].Name, s("tab\there"));
    EXPECT_EQ(decoded.tables.entries[2].Title, s("line\nbreak\r"));
    // \x01 and \x7F come back as the control characters themselves.
    EXPECT_EQ(decoded.tables.entries[2].Genre, QString(s("ctl")) + QChar(1) + QChar(0x7F));
    EXPECT_EQ(decoded.tables.entries[3].Artist, QString());
    // "1e-45" parses to the smallest denormal float, not to zero.
    EXPECT_EQ(decoded.tables.entries[3].BPM, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(decoded.tables.entries[3].FileDate, std::numeric_limits<double>::max());
    quint32 nanBits = 0;
    // The bits are compared because a NaN never equals anything, and the payload bit must survive.
    std::memcpy(&nanBits, &decoded.tables.entries[4].BPM, 4);
    EXPECT_EQ(nanBits, 0x7fc00001u) << "a NaN keeps its payload";
    // Entry 2's FileDate "-0" keeps its sign; comparing with 0.0 could not tell it from +0.
    EXPECT_TRUE(std::signbit(decoded.tables.entries[2].FileDate));

    // The list back to text gives the same text, and that text the same list.
    ASSERT_EQ(convert({QStringLiteral("--export"), dir.filePath(kResult), file("back.txt")}).exitCode, 0);
    EXPECT_EQ(read(file("back.txt")), everyFieldText());
    // Saved aside because the next conversion writes kResult again.
    ASSERT_TRUE(QFile::rename(dir.filePath(kResult), file("first.vsk")));
    ASSERT_EQ(convert({file("back.txt")}).exitCode, 0);
    EXPECT_EQ(result(), read(file("first.vsk")));
}

// The digests go into the result's companion, where vesk reads them, and
// come out of a list's companion into the text.
TEST_F(Converter, DigestsTravelThroughTheCompanionOfTheList) {
    write("catalogue.txt", everyFieldText());
    ASSERT_EQ(convert({file("catalogue.txt")}).exitCode, 0);
    listfile::Decoded decoded = listfile::fromBytes(result());
    ASSERT_TRUE(decoded.complete);
    // The companion sits beside the list at the path identityfile::pathFor gives. apply returns
    // how many entries received digests: only entry 1.
    const QByteArray companion = read(identityfile::pathFor(dir.filePath(kResult)));
    ASSERT_EQ(identityfile::apply(companion, decoded.tables), std::optional<qint32>(1));
    const ChartIdentity& first = decoded.tables.entries[1].Identity;
    ASSERT_TRUE(first.Known);
    EXPECT_EQ(chartidentity::hex(first.Md5), QLatin1String(kMd5));
    EXPECT_EQ(chartidentity::hex(first.Sha256), QLatin1String(kSha256));
    for (qint32 i = 2; i <= 5; ++i)
        EXPECT_FALSE(decoded.tables.entries[size_t(i)].Identity.Known) << i;

    // Without its companion a list exports with empty digests.
    ASSERT_TRUE(QFile::rename(dir.filePath(kResult), file("alone.vsk")));
    ASSERT_EQ(convert({QStringLiteral("--export"), file("alone.vsk"), file("alone.txt")}).exitCode, 0);
    QByteArray withoutDigests = everyFieldText();
    // Entries 2 to 5 already export empty digests, so only entry 1's digests become "\t\t".
    withoutDigests.replace(QByteArray("\t") + kMd5 + "\t" + kSha256, "\t\t");
    EXPECT_EQ(read(file("alone.txt")), withoutDigests);

    // A text without digests leaves no companion, not even one of an earlier run.
    write("none.txt", withoutDigests);
    ASSERT_EQ(convert({file("none.txt")}).exitCode, 0);
    // The companion left from 635 must be deleted, not kept, since it no longer belongs to the new
    // kResult.
    EXPECT_FALSE(QFile::exists(identityfile::pathFor(dir.filePath(kResult))));
}

// Form 1, written before the digests, still reads: the same list, no digests.
TEST_F(Converter, Form1GivesTheSameListWithoutDigests) {
    write("form1.txt", everyFieldText(1));
    ASSERT_EQ(convert({file("form1.txt")}).exitCode, 0);
    const QByteArray fromForm1 = result();
    // Form 1 carries no digests, so no companion is written.
    EXPECT_FALSE(QFile::exists(identityfile::pathFor(dir.filePath(kResult))));
    write("form2.txt", everyFieldText(2));
    ASSERT_EQ(convert({file("form2.txt")}).exitCode, 0);
    // Digests live only in the companion, so form 2's list bytes match form 1's exactly.
    EXPECT_EQ(result(), fromForm1);
}

// A list whose header only differs takes its companion along with its body.
TEST_F(Converter, HeaderVariantKeepsItsCompanion) {
    write("catalogue.txt", everyFieldText());
    ASSERT_EQ(convert({file("catalogue.txt")}).exitCode, 0);
    QByteArray list = result();
    const QByteArray companion = read(identityfile::pathFor(dir.filePath(kResult)));
    // Only the first eight header bytes change, into capitals, which is a header variant the
    // converter copies.
    list.replace(0, 8, "VESKLIST");
    write("old.vsk", list);
    // The name must be the one identityfile::pathFor gives for old.vsk, or the converter finds no
    // companion to take along.
    write("old.vsk.ids", companion);
    ASSERT_TRUE(QFile::remove(dir.filePath(kResult)));
    // Both are removed, so the check below can only pass if this conversion wrote the companion
    // again.
    ASSERT_TRUE(QFile::remove(identityfile::pathFor(dir.filePath(kResult))));
    ASSERT_EQ(convert({file("old.vsk")}).exitCode, 0);
    EXPECT_EQ(read(identityfile::pathFor(dir.filePath(kResult))), companion);
}

TEST_F(Converter, TextMayHaveAByteOrderMarkWindowsLineEndsAndComments) {
    QByteArray text = everyFieldText();
    text.replace("\n", "\r\n");
    // Inserted before the first folder line, after the info line. A comment and a blank line, both
    // with CRLF, must be skipped.
    text.insert(text.indexOf("folder"), "# a comment\r\n\r\n");
    // The UTF-8 byte order mark goes before the text.
    write("edited.txt", "\xEF\xBB\xBF" + text);
    write("plain.txt", everyFieldText());
    ASSERT_EQ(convert({file("edited.txt")}).exitCode, 0);
    const QByteArray fromEdited = result();
    ASSERT_EQ(convert({file("plain.txt")}).exitCode, 0);
    EXPECT_EQ(result(), fromEdited);
}

struct HeaderCase {
    const char* name;
    QByteArray header;
};

class HeaderVariants : public Converter, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderVariants, HaveTheirBodyCopiedUnchanged) {
    CatalogueTables t;
    // Index 0 of dirs and entries stays a default placeholder; the real folder and entry are
    // number 1.
    t.dirs = {DirData{}, DirData{s("曲集"), 0}};
    t.entries = {BMSData{}, BMSData{}};
    t.entries[1].Title = s("タイトル");
    t.entries[1].DirID = 1;
    QByteArray bytes = listfile::toBytes(t);
    // Reserved words that are not zero: a copy keeps them, a rewrite would not.
    bytes[bytes.size() - 8 - 2 - 2 - 4] = '\x05';
    // The body starts after the 20-byte header.
    const QByteArray body = bytes.mid(20);
    write("old.vsk", GetParam().header + body);
    ASSERT_EQ(convert({file("old.vsk")}).exitCode, 0);
    // Only the header is rewritten, to the current "vesklist0002" padded with spaces to 20 bytes.
    // The body, with its byte of 5, is copied as it is.
    EXPECT_EQ(result(), QByteArray("vesklist0002        ") + body);
    EXPECT_EQ(read(file("old.vsk")), GetParam().header + body) << "the input is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderVariants,
                         ::testing::Values(HeaderCase{"Capitals", QByteArray("VESKLIST0002        ")},
                                           HeaderCase{"MixedCase", QByteArray("VeskList0002        ")},
                                           HeaderCase{"CapitalsWithNuls",
                                                      QByteArray("  VESKLIST0002\0\0\0\0\0\0", 20)},
                                           HeaderCase{"Current", QByteArray("vesklist0002        ")}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    // Cases that only test arguments leave it empty, so no file is written.
    QByteArray input;    // written to input.txt unless empty
    QStringList args;    // "IN" stands for the input file, "OUT" for out.txt
    const char* message; // part of what stderr must say
};

class Refusals : public Converter, public ::testing::WithParamInterface<FailCase> {};

TEST_P(Refusals, ExplainAndLeaveNoResult) {
    const FailCase& c = GetParam();
    if (!c.input.isEmpty()) write("input.txt", c.input);
    QStringList args;
    // Placeholders become real paths inside the test's folder.
    for (const QString& a : c.args)
        args << (a == QLatin1String("IN")    ? file("input.txt")
                 : a == QLatin1String("OUT") ? file("out.txt")
                                             : a);
    const Outcome r = convert(args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains(s(c.message))) << r.errors.toStdString();
    // A refusal writes neither the result nor the export target.
    EXPECT_FALSE(hasResult());
    EXPECT_FALSE(QFile::exists(file("out.txt")));
    // Hidden files count too. Only input.txt may remain, or nothing if no input was written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.input.isEmpty() ? 0 : 1)
        << "no temporary file is left behind either";
}

QByteArray damagedList() {
    // An empty but valid list. Capitals make it a header variant, which would normally be copied,
    // and chopping the last byte must still be caught as damage.
    QByteArray bytes = listfile::toBytes(CatalogueTables{});
    bytes.replace(0, 12, "VESKLIST0002");
    bytes.chop(1);
    return bytes;
}

QByteArray withLine(const char* line) {
    return QByteArray("vesk-catalogue\t1\n") + line + '\n';
}

QByteArray withLineForm2(const QByteArray& line) {
    return QByteArray("vesk-catalogue\t2\n") + line + '\n';
}

// Seven fields: entry, number 1, two zeros, title, artist and genre. Each case appends 17 more for
// the 24 of form 1, and a form 2 case adds two digests to make 26.
const char* kEntryStart = "entry\t1\t0\t0\tt\ta\tg\t";

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        FailCase{"NoArguments", {}, {}, "usage"},
        FailCase{"TooManyArguments", {}, {QStringLiteral("a"), QStringLiteral("b")}, "usage"},
        FailCase{"UnknownOption", {}, {QStringLiteral("--frobnicate")}, "usage"},
        FailCase{"MissingFile", {}, {QStringLiteral("/nonexistent/list.vsk")}, "cannot read"},
        FailCase{
            "Garbage", "just some words", {QStringLiteral("IN")}, "neither a list file nor a text catalogue"},
        FailCase{"DamagedList", damagedList(), {QStringLiteral("IN")}, "damaged"},
        FailCase{"NotUtf8", withLine("folder\t1\t0\t\xFF"), {QStringLiteral("IN")}, "not UTF-8"},
        FailCase{"UnknownLine", withLine("chart\t1"), {QStringLiteral("IN")}, "line 2"},
        FailCase{"FolderOutOfOrder",
                 withLine("folder\t2\t0\tx"),
                 {QStringLiteral("IN")},
                 "folder 2 comes where folder 1"},
        FailCase{"ParentTooLarge", withLine("folder\t1\t40000\tx"), {QStringLiteral("IN")}, "Parent"},
        FailCase{"BadEscape", withLine("folder\t1\t0\ta\\qb"), {QStringLiteral("IN")}, "unknown escape"},
        FailCase{"LoneBackslash", withLine("folder\t1\t0\tab\\"), {QStringLiteral("IN")}, "lone backslash"},
        FailCase{"ShortEntry", withLine("entry\t1\t0\t0\tt"), {QStringLiteral("IN")}, "24 fields"},
        FailCase{
            "Form2EntryWithoutDigests",
            withLineForm2(QByteArray(kEntryStart) + "150\t1\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,0\t\t\t0"),
            {QStringLiteral("IN")},
            "26 fields"},
        FailCase{"Md5TooShort",
                 withLineForm2(QByteArray(kEntryStart) +
                               "150\t1\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,0\t\t\t0\tabc\t"),
                 {QStringLiteral("IN")},
                 "md5"},
        FailCase{"DigestNotHexadecimal",
                 withLineForm2(QByteArray(kEntryStart) +
                               "150\t1\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,0\t\t\t0\t" + QByteArray(32, 'g') +
                               "\t" + QByteArray(64, '0')),
                 {QStringLiteral("IN")},
                 "sha256"},
        FailCase{"UnknownForm", "vesk-catalogue\t3\n", {QStringLiteral("IN")}, "neither a list file"},
        FailCase{"PlayerTooLarge",
                 withLine((QByteArray(kEntryStart) + "150\t256\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,0\t\t\t0")
                              .constData()),
                 {QStringLiteral("IN")},
                 "Player"},
        FailCase{"BpmNotANumber",
                 withLine((QByteArray(kEntryStart) + "fast\t1\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t0,0\t\t\t0")
                              .constData()),
                 {QStringLiteral("IN")},
                 "BPM"},
        FailCase{"ReservedNotZero",
                 withLine((QByteArray(kEntryStart) + "1\t1\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\t1,0\t\t\t0")
                              .constData()),
                 {QStringLiteral("IN")},
                 "Reserved"},
        FailCase{"ExportOfDamagedList",
                 damagedList(),
                 {QStringLiteral("--export"), QStringLiteral("IN"), QStringLiteral("OUT")},
                 "damaged"},
        FailCase{"ExportOfText",
                 withLine("folder\t1\t0\tx"),
                 {QStringLiteral("--export"), QStringLiteral("IN"), QStringLiteral("OUT")},
                 "not a list file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Converter, ExportIntoAFolderThatCannotBeWrittenFails) {
    write("list.vsk", listfile::toBytes(CatalogueTables{}));
    // The output's folder does not exist, so the export cannot write it.
    const Outcome r = convert({QStringLiteral("--export"), file("list.vsk"), file("missing-folder/out.txt")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains(s("cannot write"))) << r.errors.toStdString();
}

TEST_F(Converter, BytesThatAreNoCharacterTravelAsByteEscapes) {
    // Texts as other encodings leave them in a list file: テスト with a stray
    // byte, ≒ in its NEC form, marked UTF-8 with a stray byte, a lead byte alone.
    const QByteArray odd[] = {"\x83\x65\x83\x58\x83\x67\xFF", "\x87\x90", "\xEF\xBB\xBF\xC3\xA9\xA9", "\x82"};
    CatalogueTables t;
    // decodeLossless keeps bytes that do not decode. toBytes writes them back as the original
    // bytes, which is what the loop at 852 checks.
    t.dirs = {DirData{}, DirData{cp932::decodeLossless(odd[1]), 0}};
    t.entries = {BMSData{}, BMSData{}};
    t.entries[1].Title = cp932::decodeLossless(odd[0]);
    t.entries[1].Artist = cp932::decodeLossless(odd[2]);
    t.entries[1].Midi = cp932::decodeLossless(odd[3]);
    const QByteArray list = listfile::toBytes(t);
    for (const QByteArray& bytes : odd)
        ASSERT_TRUE(list.contains(bytes));
    write("odd.vsk", list);

    ASSERT_EQ(convert({QStringLiteral("--export"), file("odd.vsk"), file("odd.txt")}).exitCode, 0);
    const QByteArray text = read(file("odd.txt"));
    // Neither byte of the folder's name decodes, so both are written as \x escapes.
    EXPECT_TRUE(text.contains("folder\t1\t0\t\\x87\\x90\n")) << text.toStdString();
    // Decoded text is written as UTF-8 and each stray byte as an escape. The marked artist comes
    // out as é plus \xA9, with no mark in the text.
    EXPECT_TRUE(text.contains("\t" + s("テスト").toUtf8() + "\\xFF\t" + s("é").toUtf8() + "\\xA9\t"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\t\\x82\t")) << text.toStdString();

    // Converting the exported text back gives the list's body exactly, mark and stray bytes
    // included.
    ASSERT_EQ(convert({file("odd.txt")}).exitCode, 0);
    // Compared from byte 20 on, past the header, as hex text so that a mismatch prints readable
    // bytes.
    EXPECT_EQ(result().mid(20).toHex(' ').toStdString(), list.mid(20).toHex(' ').toStdString());
}

TEST_F(Converter, ByteEscapesFrom80OnAreBytesOfTheListFile) {
    // \x41 is still the letter A; \xE9 is the byte E9, not é.
    write("bytes.txt", withLine("folder\t1\t0\t\\x41\\xE9\\x20\\x82\\xA0"));
    ASSERT_EQ(convert({file("bytes.txt")}).exitCode, 0);
    // The bytes 05 00 match the five bytes of the name that follow. Only \x41 became a character;
    // \xE9, \x82 and \xA0 are single raw bytes.
    const QByteArray expected = QByteArray("\x05\x00", 2) + "A\xE9 \x82\xA0";
    // The folder's bytes are read at kTablesOffset + 4 in the result.
    EXPECT_EQ(result().mid(listfile::kTablesOffset + 4, expected.size()).toHex(' ').toStdString(),
              expected.toHex(' ').toStdString());
}

} // namespace
