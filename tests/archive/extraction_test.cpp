/*
 * Runs extraction commands through arc::LibarchiveLayer on archives written for each format case,
 * then checks what lands in the output folder. The Extraction fixture builds each command the way
 * the wrapper's DefaultCommand starts it: command, quoted archive, quoted output folder, then
 * members or an @list file. Each run uses a fresh layer with its own per-member limit. Budget
 * tests wrap runs in an ExtractionBudgetScope so that several commands share one ExtractionBudget.
 * CommandFailure pairs each malformed command with its result code on one ZIP, and two standalone
 * tests cover UTF-8 names and the path through the wrapper.
 */
#include "archive/commandline.h"
#include "archive/extractionbudget.h"
#include "archive/layerregistry.h"
#include "archive/libarchivelayer.h"
#include "archive/resultcodes.h"
#include "formatcases.h"
#include "support/cp932.h"
#include "support/modsub.h"
#include "wrappercases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace archivetest;
using testsupport::ArchiveMember;
using testsupport::fileMember;
using testsupport::folderMember;
using testsupport::linkMember;

namespace {

// Names in a folder, hidden ones included.
QStringList namesIn(const QString& folder) {
    // System also lists entries such as pipes or dangling links that AllEntries alone skips, so
    // anything odd left in the folder shows up. Sorting by Name gives the expected lists a fixed
    // order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Looks up the wrapper case whose format matches the test's format.
const WrapperCase& wrapperFor(arc::Format format) {
    for (const WrapperCase& wrapper : kWrappers)
        if (wrapper.format == format) return wrapper;
    // With no match it falls back to the first wrapper, so a format missing from kWrappers quietly
    // takes that wrapper's default command instead of failing.
    return kWrappers[0];
}

// Parameterised over kFormats. Each test gets its own temporary folder, deleted with the fixture.
class Extraction : public ::testing::TestWithParam<FormatCase> {
protected:
    QTemporaryDir dir;
    // Initialised after dir because members are initialised in declaration order. The folder need
    // not exist, and the trailing slash is kept in the command. Tests may point it elsewhere
    // before calling run.
    QString out = dir.filePath(QStringLiteral("out/"));

    // The command the import and the player build: DefaultCommand, archive, folder, members.
    QString commandFor(const QString& archive, const QString& members) const {
        // QuotePath keeps paths with spaces, such as "my pack" or "out folder", in one piece when
        // the command is split. Members are appended exactly as the test gives them.
        return QString::fromUtf16(wrapperFor(GetParam().format).defaultCommand) + QLatin1Char(' ') +
               modSub::QuotePath(archive) + QLatin1Char(' ') + modSub::QuotePath(out) + QLatin1Char(' ') +
               members;
    }

    // limit is the per-member byte ceiling handed to the layer. Tests lower it to 4096 so that a
    // few kilobytes of data are enough to trigger DiskFull.
    qint32 run(const QString& archive, const QString& members, qint64 limit = arc::kMaxMemberBytes) {
        arc::LibarchiveLayer layer(GetParam().format, limit);
        // The layer's output text is never inspected here; the buffer only has to offer room.
        QByteArray output(20800, '\0');
        return layer.command(0, commandFor(archive, members), output);
    }

    QString write(const QString& name, const QList<ArchiveMember>& members) {
        // The extension comes from the format case, so Rar and Rar5 both write .rar files. An
        // empty path means the write failed, which each test asserts against.
        return writeArchive(dir, name + QLatin1String(GetParam().extension), GetParam().write(members));
    }
};

TEST_P(Extraction, WritesChosenMembersUnderTheirBareNames) {
    const QString archive = write(QStringLiteral("pack"), {fileMember(QStringLiteral("pack/a.bms"), "A"),
                                                           fileMember(QStringLiteral("pack/sub/b.bme"), "B"),
                                                           fileMember(QStringLiteral("c.wav"), "C")});
    ASSERT_FALSE(archive.isEmpty());
    // The second name differs in letter case and uses backslashes, yet it still selects
    // pack/sub/b.bme. c.wav is not asked for and must not appear.
    EXPECT_EQ(run(archive, QStringLiteral("pack/a.bms PACK\\SUB\\b.bme")), arc::code::Success);
    // Both members land directly in out, with their folders dropped.
    EXPECT_EQ(namesIn(out), (QStringList{QStringLiteral("a.bms"), QStringLiteral("b.bme")}));
    EXPECT_EQ(readAll(out + QStringLiteral("b.bme")), "B");
}

TEST_P(Extraction, MakesTheFolderAndOverwritesWhatIsThere) {
    const QString archive = write(QStringLiteral("pack"), {fileMember(QStringLiteral("a.bms"), "new"),
                                                           folderMember(QStringLiteral("sub/")),
                                                           fileMember(QStringLiteral("sub/b.wav"), "B")});
    ASSERT_FALSE(archive.isEmpty());
    // Neither level of this folder exists yet, so the first run must create both.
    out = dir.filePath(QStringLiteral("deep/er/"));
    ASSERT_EQ(run(archive, QStringLiteral("*.*")), arc::code::Success);
    // The planted file is longer than the member, so the read-back of exactly "new" shows the file
    // was truncated, not just overwritten at its start.
    ASSERT_TRUE(testsupport::writeBytes(out + QStringLiteral("a.bms"), "old and longer"));
    EXPECT_EQ(run(archive, QStringLiteral("*.*")), arc::code::Success);
    EXPECT_EQ(readAll(out + QStringLiteral("a.bms")), "new");
    // The folder member sub/ leaves no folder behind, because every member is written under its
    // bare name.
    EXPECT_EQ(namesIn(out), (QStringList{QStringLiteral("a.bms"), QStringLiteral("b.wav")}));
}

TEST_P(Extraction, FollowsAMemberListWithQuotedAndJapaneseNames) {
    const QString archive =
        write(QStringLiteral("my pack"), {fileMember(QStringLiteral("曲/譜面 1.bms"), "1"),
                                          fileMember(QStringLiteral("曲/譜面2.bme"), "2"),
                                          fileMember(QStringLiteral("曲/skip.bms"), "3")});
    ASSERT_FALSE(archive.isEmpty());
    out = dir.filePath(QStringLiteral("out folder/"));
    // One member per line through QuotePath, in code page 932, CR LF: as the import writes it.
    QByteArray list;
    for (const QString& member : {QStringLiteral("曲/譜面 1.bms"), QStringLiteral("曲/譜面2.bme")})
        list += cp932::encode(modSub::QuotePath(member)) + "\r\n";
    const QString listPath = dir.filePath(QStringLiteral("list.tmp"));
    ASSERT_TRUE(testsupport::writeBytes(listPath, list));
    // The @ prefix makes the layer read member names from the file instead of the command line.
    // skip.bms is not listed and so is not extracted.
    EXPECT_EQ(run(archive, QStringLiteral("@") + listPath), arc::code::Success);
    EXPECT_EQ(namesIn(out), (QStringList{QStringLiteral("譜面 1.bms"), QStringLiteral("譜面2.bme")}));
}

TEST_P(Extraction, MemberListNamesWhatTwoMembersOfOneNameAreWrittenAs) {
    const QString archive =
        write(QStringLiteral("pack"), {fileMember(QStringLiteral("easy/song.bms"), "easy"),
                                       fileMember(QStringLiteral("hard/song.bms"), "hard"),
                                       fileMember(QStringLiteral("x/song.bms"), "x"),
                                       fileMember(QStringLiteral("y/other.bms"), "y")});
    ASSERT_FALSE(archive.isEmpty());
    const QString listPath = dir.filePath(QStringLiteral("list.tmp"));
    // A name that is no plain file name is not taken: the member keeps its own.
    ASSERT_TRUE(testsupport::writeBytes(
        listPath, arc::memberListLine(QStringLiteral("easy/song.bms")) +
                      arc::memberListLine(QStringLiteral("hard/song.bms"), QStringLiteral("nhQrD 2.tmp")) +
                      arc::memberListLine(QStringLiteral("x/song.bms"), QStringLiteral("../escape.bms")) +
                      arc::memberListLine(QStringLiteral("y/other.bms"))));
    // easy/song.bms and x/song.bms share the bare name song.bms and are written over one another.
    // hard/song.bms takes the name its list line gives it. x/song.bms is refused "../escape.bms"
    // and falls back to song.bms.
    EXPECT_EQ(run(archive, QStringLiteral("@") + listPath), arc::code::Success);
    EXPECT_EQ(namesIn(out), (QStringList{QStringLiteral("nhQrD 2.tmp"), QStringLiteral("other.bms"),
                                         QStringLiteral("song.bms")}));
    EXPECT_EQ(readAll(out + QStringLiteral("nhQrD 2.tmp")), "hard");
    EXPECT_EQ(readAll(out + QStringLiteral("song.bms")), "x")
        << "the last of the members without a name of their own";
    // The refused name must not have reached the folder above out either.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.bms"))));
}

TEST_P(Extraction, AnEmptyMemberListExtractsNothing) {
    const QString archive = write(QStringLiteral("pack"), {fileMember(QStringLiteral("a.bms"), "A")});
    const QString listPath = dir.filePath(QStringLiteral("empty.tmp"));
    ASSERT_TRUE(testsupport::writeBytes(listPath, QByteArray()));
    // An empty list selects no members rather than all of them, and that still counts as success.
    EXPECT_EQ(run(archive, QStringLiteral("@") + listPath), arc::code::Success);
    EXPECT_TRUE(namesIn(out).isEmpty());
}

TEST_P(Extraction, RefusesAMemberBeyondTheSizeLimit) {
    const QByteArray data(5000, 'x');
    const QString archive = write(QStringLiteral("pack"), {fileMember(QStringLiteral("big.bms"), data),
                                                           fileMember(QStringLiteral("small.bms"), "s")});
    ASSERT_FALSE(archive.isEmpty());
    // 5000 bytes exceed the 4096 limit, so big.bms is refused while small.bms is still written.
    // The overall result reports DiskFull.
    EXPECT_EQ(run(archive, QStringLiteral("*.*"), 4096), arc::code::DiskFull);
    EXPECT_EQ(namesIn(out), QStringList{QStringLiteral("small.bms")});
}

TEST_P(Extraction, StopsAMemberThatExpandsBeyondItsClaimAndTheLimit) {
    ArchiveMember lying = fileMember(QStringLiteral("lying.bms"), QByteArray(8000, 'x'));
    // The header claims 100 bytes while 8000 are stored, so a check against the claimed size alone
    // would let it through.
    lying.claimedSize = 100;
    const QString archive =
        write(QStringLiteral("pack"), {lying, fileMember(QStringLiteral("ok.bms"), "ok")});
    ASSERT_FALSE(archive.isEmpty());
    const qint32 result = run(archive, QStringLiteral("*.*"), 4096);
    // The ZIP and CAB readers notice the false size themselves; the others
    // deliver the data, and the limit stops it.
    if (GetParam().format == arc::Format::Zip || GetParam().format == arc::Format::Cab) {
        EXPECT_NE(result, arc::code::Success);
    } else {
        EXPECT_EQ(result, arc::code::DiskFull);
    }
    // In either outcome, no partial lying.bms is left behind.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("lying.bms")));
    EXPECT_FALSE(namesIn(out).join(QLatin1Char(' ')).contains(QLatin1Char('.') + QStringLiteral("vesk")));
}

// The commands of one import or play draw on one budget: what would pass it
// is not written, nor is anything after it, and what was written whole stays.
TEST_P(Extraction, StopsAtTheBudgetAndKeepsWhatIsWhole) {
    const QString archive =
        write(QStringLiteral("pack"), {fileMember(QStringLiteral("a.wav"), QByteArray(3000, 'a')),
                                       fileMember(QStringLiteral("b.wav"), QByteArray(3000, 'b')),
                                       fileMember(QStringLiteral("c.wav"), QByteArray(3000, 'c')),
                                       fileMember(QStringLiteral("d.wav"), "d")});
    ASSERT_FALSE(archive.isEmpty());
    // Worked through: a and b take 3000 each, leaving 1000. c would need 3000 more, so extraction
    // stops there, and d is not written even though one byte would fit.
    arc::ExtractionBudget budget(7000);
    {
        const arc::ExtractionBudgetScope drawOn(budget);
        EXPECT_EQ(run(archive, QStringLiteral("*.*")), arc::code::DiskFull);
    }
    EXPECT_EQ(namesIn(out), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}));
    EXPECT_EQ(readAll(out + QStringLiteral("b.wav")), QByteArray(3000, 'b'));
    EXPECT_TRUE(budget.reached());
    // 7000 - 3000 - 3000 = 1000. The refused c.wav is not charged.
    EXPECT_EQ(budget.remaining(), 1000);

    // The next command of the same budget has only what is left.
    QDir(out).removeRecursively();
    {
        const arc::ExtractionBudgetScope drawOn(budget);
        // a.wav needs 3000 of the 1000 left and is refused. d.wav's single byte still fits, so an
        // exhausted budget blocks only what exceeds the remainder.
        EXPECT_EQ(run(archive, QStringLiteral("a.wav")), arc::code::DiskFull);
        EXPECT_EQ(run(archive, QStringLiteral("d.wav")), arc::code::Success);
    }
    EXPECT_EQ(namesIn(out), QStringList{QStringLiteral("d.wav")});
}

TEST_P(Extraction, BudgetsMemberLimitRefusesOnlyTheLargeMember) {
    const QString archive =
        write(QStringLiteral("pack"), {fileMember(QStringLiteral("big.bms"), QByteArray(5000, 'x')),
                                       fileMember(QStringLiteral("small.bms"), "s")});
    ASSERT_FALSE(archive.isEmpty());
    // The second argument is a per-member ceiling, while the total stays at kMaxExtractBytes.
    arc::ExtractionBudget budget(arc::kMaxExtractBytes, 4096);
    const arc::ExtractionBudgetScope drawOn(budget);
    EXPECT_EQ(run(archive, QStringLiteral("*.*")), arc::code::DiskFull);
    EXPECT_EQ(namesIn(out), QStringList{QStringLiteral("small.bms")});
    EXPECT_FALSE(budget.reached()) << "a member refused for its own size does not stop the archive";
}

// Two members whose paths differ only in letter case: the one named exactly
// is the one extracted, whichever comes first.
TEST_P(Extraction, TheMemberNamedExactlyWinsOverItsCaseTwin) {
    // Both orders are tried, so the exact match cannot win just by being first or last.
    for (const bool exactFirst : {true, false}) {
        SCOPED_TRACE(exactFirst ? "exact first" : "twin first");
        const ArchiveMember exact = fileMember(QStringLiteral("song/a.bms"), "exact");
        const ArchiveMember twin = fileMember(QStringLiteral("Song/A.bms"), "twin");
        const QString archive =
            write(QStringLiteral("twins"), exactFirst ? QList{exact, twin} : QList{twin, exact});
        ASSERT_FALSE(archive.isEmpty());
        // Clears the previous iteration's output, so each pass checks only its own extraction.
        QDir(out).removeRecursively();
        EXPECT_EQ(run(archive, QStringLiteral("song/a.bms")), arc::code::Success);
        EXPECT_EQ(namesIn(out), QStringList{QStringLiteral("a.bms")});
        EXPECT_EQ(readAll(out + QStringLiteral("a.bms")), "exact");
    }
}

TEST_P(Extraction, IsReachedThroughTheWrapper) {
    const QString archive = write(QStringLiteral("pack"), {fileMember(QStringLiteral("pack/a.bms"), "A")});
    const WrapperCase& wrapperCase = wrapperFor(GetParam().format);
    // The wrapper is built around the layer registered for the format, not the fixture's own
    // layer, so the registry is exercised as well.
    const std::unique_ptr<cArc> wrapper = wrapperCase.make(arc::layerFor(GetParam().format));
    // setCommandLine runs the command itself. ReturnCode, ErrString and OutPut are read afterwards
    // to see how it went.
    wrapper->setCommandLine(wrapper->DefaultCommand() + QLatin1Char(' ') + archive + QLatin1Char(' ') + out +
                            QStringLiteral(" *.*"));
    EXPECT_EQ(wrapper->ReturnCode(), 0);
    EXPECT_EQ(wrapper->ErrString(), QString());
    // The reported output names the member by its full stored path, even though the file is
    // written under its bare name.
    EXPECT_TRUE(wrapper->OutPut().contains(QStringLiteral("pack/a.bms")));
    EXPECT_EQ(readAll(out + QStringLiteral("a.bms")), "A");
}

TEST(Utf8Names, AreWrittenAsTheyAreStored) {
    QTemporaryDir dir;
    const QString archive =
        writeArchive(dir, QStringLiteral("u.zip"),
                     testsupport::zipArchive({fileMember(QStringLiteral("é/한글 曲.bms"), "x")},
                                             testsupport::NameCoding::Utf8));
    const QString out = dir.filePath(QStringLiteral("out/"));
    arc::LibarchiveLayer layer(arc::Format::Zip);
    QByteArray output(100, '\0');
    // Here the member is quoted inside the command, because its name contains a space. The layer
    // keeps its default member limit.
    EXPECT_EQ(layer.command(0,
                            QStringLiteral("-x ") + archive + QLatin1Char(' ') + out +
                                QStringLiteral(" \"é/한글 曲.bms\""),
                            output),
              arc::code::Success);
    // Only the bare name is written; the folder é/ is dropped.
    EXPECT_EQ(readAll(out + QStringLiteral("한글 曲.bms")), "x");
}

// command builds the whole command line from the valid archive, the output folder and the
// temporary folder's root.
struct FailureCase {
    const char* name;
    qint32 expected;
    QString (*command)(const QString& archive, const QString& out, const QString& dir);
};

class CommandFailure : public ::testing::TestWithParam<FailureCase> {};

// Every case gets one valid ZIP plus a plain file called "file", which serves both as a
// non-archive and as something blocking a folder.
TEST_P(CommandFailure, ReturnsItsResultCode) {
    QTemporaryDir dir;
    const QString archive = writeArchive(dir, QStringLiteral("pack.zip"),
                                         testsupport::zipArchive({fileMember(QStringLiteral("a.bms"), "A")}));
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath(QStringLiteral("file")), "in the way"));
    arc::LibarchiveLayer layer(arc::Format::Zip);
    QByteArray output(100, '\0');
    EXPECT_EQ(layer.command(0, GetParam().command(archive, dir.filePath(QStringLiteral("out/")), dir.path()),
                            output),
              GetParam().expected);
    // No failing command may extract a.bms into the output folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/a.bms"))));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandFailure,
    ::testing::Values(FailureCase{"MissingArchive", arc::code::CannotOpenArchive,
                                  [](const QString&, const QString& out, const QString& dir) {
                                      // The archive path points at a file that does not exist.
                                      return QStringLiteral("-x ") + dir + QStringLiteral("/none.zip ") + out;
                                  }},
                      FailureCase{"NotThisFormat", arc::code::NotThisFormat,
                                  [](const QString&, const QString& out, const QString& dir) {
                                      // An existing file that is not a ZIP.
                                      return QStringLiteral("-x ") + dir + QStringLiteral("/file ") + out;
                                  }},
                      FailureCase{"NoCommand", arc::code::CommandWrong,
                                  [](const QString& archive, const QString& out, const QString&) {
                                      // --i is not a command the layer knows.
                                      return QStringLiteral("--i ") + archive + QLatin1Char(' ') + out;
                                  }},
                      FailureCase{"NoOutputFolder", arc::code::CommandWrong,
                                  [](const QString& archive, const QString&, const QString&) {
                                      // Only a member name follows the archive, so no output
                                      // folder is given.
                                      return QStringLiteral("-x ") + archive + QStringLiteral(" a.bms");
                                  }},
                      FailureCase{"MissingMemberList", arc::code::CannotOpenWorkFile,
                                  [](const QString& archive, const QString& out, const QString& dir) {
                                      // The @ list file does not exist.
                                      return QStringLiteral("-x ") + archive + QLatin1Char(' ') + out +
                                             QStringLiteral(" @") + dir + QStringLiteral("/none.tmp");
                                  }},
                      FailureCase{"FolderBlockedByAFile", arc::code::CannotMakeFolder,
                                  [](const QString& archive, const QString&, const QString& dir) {
                                      // "file" is a regular file, so the output folder file/sub/
                                      // cannot be created below it.
                                      return QStringLiteral("-x ") + archive + QLatin1Char(' ') + dir +
                                             QStringLiteral("/file/sub/");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests are named after each format case's name, so Rar and Rar5 stay apart.
INSTANTIATE_TEST_SUITE_P(Formats, Extraction, ::testing::ValuesIn(kFormats), formatName);

} // namespace
