/*
 * Checks the cArc wrappers first over a FakeLayer and then over their real layers, and also the
 * helpers that turn a member record into entry texts and split a member path. Each EveryWrapper
 * case builds one wrapper over a shared fake through WrapperCase::make. Tests set the fake's
 * members, results and flags, drive the wrapper through SetArcFile, setCommandLine or
 * ConfigDialog, and read back both the wrapper's answers and what the fake recorded: the last
 * pattern, buffer size or option bytes. Per-wrapper differences come from WrapperCase fields, with
 * ZIP alone tested by format.
 */
#include "archive/entrytext.h"
#include "archive/layerregistry.h"
#include "fakelayer.h"
#include "formatcases.h"
#include "support/errors.h"
#include "support/platform.h"
#include "wrappercases.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace archivetest;

namespace {

class EveryWrapper : public ::testing::TestWithParam<WrapperCase> {
protected:
    // Declared before wrapper, so it already exists when wrapper's initialiser hands it to make.
    std::shared_ptr<FakeLayer> layer = std::make_shared<FakeLayer>();
    std::unique_ptr<cArc> wrapper = GetParam().make(layer);
    QString text(const char16_t* s) { return QString::fromUtf16(s); }
};

TEST_P(EveryWrapper, HasItsDefaultCommandAndCheckMode) {
    EXPECT_EQ(wrapper->DefaultCommand(), text(GetParam().defaultCommand));
    EXPECT_EQ(wrapper->CheckMode(), GetParam().checkMode);
    EXPECT_TRUE(wrapper->CheckArchive(QStringLiteral("/any")));
    // The fake records the mode it was given, showing that each wrapper forwards its own
    // CheckMode.
    EXPECT_EQ(layer->lastCheckMode, GetParam().checkMode);
}

TEST_P(EveryWrapper, GivesTheFindFunctionsItsPattern) {
    layer->members = {member(QStringLiteral("x.bms")), member(QStringLiteral("x.wav")),
                      member(QStringLiteral("sub/y.bme"))};
    // x.bms and sub/y.bme match "*.bm?". Wrappers that pass the pattern get two entries, with
    // y.bme second. The others ask for "*.*" and keep all three, with x.wav second, without
    // filtering on their own.
    const qint16 count = wrapper->SetArcFile(QStringLiteral("/a.arc"), QStringLiteral("*.bm?"));
    if (GetParam().passesCallerPattern) {
        EXPECT_EQ(layer->lastPattern, QStringLiteral("*.bm?"));
        ASSERT_EQ(count, 2);
        EXPECT_EQ(wrapper->Filename(1), QStringLiteral("y.bme"));
    } else {
        EXPECT_EQ(layer->lastPattern, QStringLiteral("*.*"));
        ASSERT_EQ(count, 3);
        EXPECT_EQ(wrapper->Filename(1), QStringLiteral("x.wav"));
    }
    // An empty pattern is sent as "*.*", and every handle opened so far has been closed.
    wrapper->SetArcFile(QStringLiteral("/a.arc"), QString());
    EXPECT_EQ(layer->lastPattern, QStringLiteral("*.*"));
    EXPECT_EQ(layer->opened, layer->closed);
}

TEST_P(EveryWrapper, FormsDateAndTime) {
    layer->members = {member(QStringLiteral("a.bms"))};
    ASSERT_EQ(wrapper->SetArcFile(QStringLiteral("/a.arc"), QString()), 1);
    EXPECT_EQ(wrapper->FileDate(0), text(GetParam().fileDate));
    EXPECT_EQ(wrapper->FILETIME(0), QStringLiteral("17:30:08"));
}

TEST_P(EveryWrapper, SizesTheOutputBufferFromMaxFileCount) {
    wrapper->setCommandLine(QStringLiteral("x /a.arc /out/"));
    EXPECT_EQ(layer->lastBufferBytes, GetParam().defaultBufferBytes);
    wrapper->setMaxFileCount(6);
    wrapper->setCommandLine(QStringLiteral("x /a.arc /out/"));
    // After setMaxFileCount(6) the size divides by 260 first and then multiplies by 10, so a
    // remainder of the default over 260 is dropped.
    EXPECT_EQ(layer->lastBufferBytes, GetParam().defaultBufferBytes / 260 * 10);
}

TEST_P(EveryWrapper, KeepsCommandLineOutputAndResult) {
    layer->commandText = "Extracted a.bms\n";
    layer->commandResult = 0x8013;
    wrapper->setCommandLine(QStringLiteral("x /a.arc /out/"));
    EXPECT_EQ(wrapper->CommandLine(), QStringLiteral("x /a.arc /out/"));
    EXPECT_EQ(wrapper->ReturnCode(), 0x8013);
    // Only the ZIP wrapper drops the output of a failed command.
    EXPECT_EQ(wrapper->OutPut(),
              GetParam().format == arc::Format::Zip ? QString() : QStringLiteral("Extracted a.bms\n"));

    // A later successful command with no text must leave neither the earlier output nor an error
    // string.
    layer->commandText.clear();
    layer->commandResult = 0;
    wrapper->setCommandLine(QStringLiteral("x /b.arc /out/"));
    EXPECT_EQ(wrapper->OutPut(), QString());
    EXPECT_EQ(wrapper->ErrString(), QString());
}

// The first command leaves "first" as output; the second fills the whole buffer and fails. ZIP
// shows nothing for the failure and, once it succeeds, 21060 'x' followed by "\n[More...]". The
// other wrappers still show "first".
TEST_P(EveryWrapper, HandlesAnOutputThatFillsTheBuffer) {
    layer->commandText = "first";
    wrapper->setCommandLine(QStringLiteral("x /a.arc /out/"));
    layer->fillWholeBuffer = true;
    layer->commandResult = 0x8005;
    wrapper->setCommandLine(QStringLiteral("x /b.arc /out/"));
    EXPECT_EQ(wrapper->CommandLine(), QStringLiteral("x /b.arc /out/"));
    EXPECT_EQ(wrapper->ReturnCode(), 0x8005);
    if (GetParam().format == arc::Format::Zip) {
        EXPECT_EQ(wrapper->OutPut(), QString());
        layer->commandResult = 0;
        wrapper->setCommandLine(QStringLiteral("x /b.arc /out/"));
        EXPECT_EQ(wrapper->OutPut(), QString(21060, QLatin1Char('x')) + QStringLiteral("\n[More...]"));
    } else {
        EXPECT_EQ(wrapper->OutPut(), QStringLiteral("first"));
    }
}

// Only CheckArchive reports the missing layer as false. The other calls throw LayerUnavailable,
// except CursorMode when the wrapper keeps it itself, and setCommandLine where the case says it
// completes with code 0 and empty output.
TEST_P(EveryWrapper, AnUnreachableLayerFailsAllButTheCheck) {
    layer->unreachable = true;
    EXPECT_FALSE(wrapper->CheckArchive(QStringLiteral("/a.arc")));
    EXPECT_THROW(wrapper->Version(), LayerUnavailable);
    EXPECT_THROW(wrapper->Running(), LayerUnavailable);
    EXPECT_THROW(wrapper->BackGroundMode(), LayerUnavailable);
    EXPECT_THROW(wrapper->SetArcFile(QStringLiteral("/a.arc"), QString()), LayerUnavailable);
    EXPECT_THROW(wrapper->ConfigDialog(QString(), 0), LayerUnavailable);
    if (GetParam().cursorModeInLayer) {
        EXPECT_THROW(wrapper->CursorMode(), LayerUnavailable);
    } else {
        EXPECT_TRUE(wrapper->CursorMode());
    }
    if (GetParam().commandFailsWhenUnreachable) {
        EXPECT_THROW(wrapper->setCommandLine(QStringLiteral("x /a.arc /out/")), LayerUnavailable);
    } else {
        wrapper->setCommandLine(QStringLiteral("x /a.arc /out/"));
        EXPECT_EQ(wrapper->ReturnCode(), 0);
        EXPECT_EQ(wrapper->OutPut(), QString());
        EXPECT_EQ(wrapper->CommandLine(), QStringLiteral("x /a.arc /out/"));
    }
}

TEST_P(EveryWrapper, KeepsCursorModeWhereItsLibraryDoes) {
    wrapper->setCursorMode(false);
    EXPECT_FALSE(wrapper->CursorMode());
    wrapper->setCursorMode(true);
    EXPECT_TRUE(wrapper->CursorMode());
    // The fake's cursor ends true only in wrappers that forward the mode to their layer.
    EXPECT_EQ(layer->cursor, GetParam().cursorModeInLayer);
}

TEST_P(EveryWrapper, NamesItsLibraryAndArchiveKindInMessages) {
    struct Expected {
        qint32 code;
        QString message;
    };
    const QString library = text(GetParam().libraryName);
    const QString kind = text(GetParam().archiveKind);
    // Texts insert the wrapper's library name or archive kind. Any code without its own text,
    // 0x8021 included, shows as "&H" and upper-case hex, and -1 shows as the 32-bit FFFFFFFF.
    const std::vector<Expected> cases = {
        {0, QString()},
        {0x8005, QStringLiteral("展開する為のﾃﾞｨｽｸの空きが足りません。")},
        {0x8009, library + QStringLiteral("で扱えない格納ﾓｰﾄﾞで格納されています。")},
        {0x801F, QStringLiteral("既に別のﾌﾟﾛｾｽから") + library + QStringLiteral("が呼ばれています。")},
        {0x8014, kind + QStringLiteral("ﾌｧｲﾙのﾊﾌﾏﾝｺｰﾄﾞが壊れています。")},
        {0x801B, QStringLiteral("指定されたﾌｧｲﾙは") + kind + QStringLiteral("ﾌｧｲﾙではありません。")},
        {0x8025, QStringLiteral("作業ﾌｧｲﾙがｵｰﾌﾟﾝできません。")},
        {0x8021, QStringLiteral("未知のｴﾗｰです。&H8021")},
        {0x1234, QStringLiteral("未知のｴﾗｰです。&H1234")},
        {-1, QStringLiteral("未知のｴﾗｰです。&HFFFFFFFF")},
    };
    for (const Expected& expected : cases) {
        layer->commandResult = expected.code;
        wrapper->setCommandLine(QStringLiteral("x /a.arc /out/"));
        EXPECT_EQ(wrapper->ErrString(), expected.message) << std::hex << expected.code;
    }
}

TEST_P(EveryWrapper, ShowsTheOpenFailureAndKeepsAnEmptyEntryZero) {
    std::vector<platform::MessageBoxRequest> shown;
    const platform::Seams saved = platform::seams();
    // Swaps the message box seam for one that records each request and answers Ok.
    platform::seams().messageBox = [&shown](const platform::MessageBoxRequest& request) {
        shown.push_back(request);
        return platform::MsgResult::Ok;
    };
    layer->opens = false;
    const qint16 count = wrapper->SetArcFile(QStringLiteral("/songs/pack.arc"), QString());
    // Restored before the first ASSERT, which would return early and leave the seam holding a
    // lambda over the local vector.
    platform::seams() = saved;

    EXPECT_EQ(count, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("'/songs/pack.arc' のﾊﾝﾄﾞﾙの取得に失敗したのサ\rヽ( ´ー｀)丿ﾌｯ"));
    EXPECT_EQ(shown[0].title, platform::appTitle());
    EXPECT_EQ(shown[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(shown[0].buttons, platform::MsgButtons::Ok);
    // A failed open still leaves entry 0 with empty texts; index 1 is outside the table.
    EXPECT_EQ(wrapper->Filename(0), QString());
    EXPECT_EQ(wrapper->FileCRC(0), QString());
    EXPECT_THROW(wrapper->Filename(1), IndexOutOfRange);
}

TEST_P(EveryWrapper, RefusesIndicesOutsideItsTable) {
    // Before any SetArcFile the table is empty, so even index 0 is refused.
    EXPECT_THROW(wrapper->Filename(0), IndexOutOfRange);
    layer->members = {member(QStringLiteral("a.bms")), member(QStringLiteral("b.bms"))};
    ASSERT_EQ(wrapper->SetArcFile(QStringLiteral("/a.arc"), QString()), 2);
    EXPECT_EQ(wrapper->Filename(1), QStringLiteral("b.bms"));
    EXPECT_THROW(wrapper->filepath(2), IndexOutOfRange);
    EXPECT_THROW(wrapper->FileDate(-1), IndexOutOfRange);
}

TEST_P(EveryWrapper, StopsItsTableAtTheLargestSixteenBitCount) {
    // 33000 members are cut at 32767, the largest qint16 that SetArcFile can return, so 32766 is
    // the last valid index.
    layer->members.assign(33000, member(QStringLiteral("a.bms")));
    EXPECT_EQ(wrapper->SetArcFile(QStringLiteral("/a.arc"), QString()), 32767);
    EXPECT_NO_THROW(wrapper->Filename(32766));
}

// A 300-character option reaches the layer as its first 257 characters in Latin-1, and a short one
// is padded with NUL bytes to 257 ("short" plus 252). The returned text ends at the dialog's first
// NUL, so "-gm1\0rest" gives "-gm1". A result of 0 gives an empty string, and ReturnCode holds the
// dialog result.
TEST_P(EveryWrapper, HandsTheSettingsDialogExactly257Bytes) {
    layer->dialogResult = 1;
    layer->dialogText = QByteArray("-gm1\0rest", 9);
    const QString option = QString(250, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    EXPECT_EQ(wrapper->ConfigDialog(option, 2), QStringLiteral("-gm1"));
    ASSERT_EQ(layer->lastOption.size(), 257);
    EXPECT_EQ(layer->lastOption, option.left(257).toLatin1());
    EXPECT_EQ(wrapper->ReturnCode(), 1);

    layer->dialogResult = 0;
    EXPECT_EQ(wrapper->ConfigDialog(QStringLiteral("short"), 2), QString());
    EXPECT_EQ(layer->lastOption, QByteArray("short") + QByteArray(252, '\0'));
    EXPECT_EQ(wrapper->ReturnCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Wrappers, EveryWrapper, ::testing::ValuesIn(kWrappers), wrapperName);

// Sizes are grouped by thousands and ratio 523 is read in tenths as "52.3%". The CRC shows its low
// 16 bits, "-RHA-" becomes "-rha", and the method keeps its first five characters.
TEST(EntryTexts, AreFormedFromTheMemberRecord) {
    arc::MemberInfo info = member(QStringLiteral("pack/song.bms"), 1234567);
    info.packedSize = 645696;
    info.ratio = 523;
    info.crc = 0x1A2B3C4D;
    info.attribute = QStringLiteral("-RHA-");
    info.method = QStringLiteral("Deflated");
    const ArcEntry entry = arc::entryFromMember(info, QLatin1Char('/'));
    EXPECT_EQ(entry.FileOriginal, QStringLiteral("1,234,567"));
    EXPECT_EQ(entry.FilePacked, QStringLiteral("645,696"));
    EXPECT_EQ(entry.FileRatio, QStringLiteral("52.3%"));
    EXPECT_EQ(entry.FileCRC, QStringLiteral("3C4D"));
    EXPECT_EQ(entry.FileAttr, QStringLiteral("-rha"));
    EXPECT_EQ(entry.FileType, QStringLiteral("Defla"));

    info.originalSize = 0;
    info.crc = 0xA;
    info.dosTime = 0xFFFF; // the top bit set: read as a plain unsigned number
    info.dosDate = 0xFFFF;
    const ArcEntry empty = arc::entryFromMember(info, QLatin1Char('/'));
    EXPECT_EQ(empty.FileOriginal, QString());
    EXPECT_EQ(empty.FileCRC, QStringLiteral("000A"));
    // With every bit set the fields are shown raw. The hour is 31 from bits 11–15, the minute 63
    // from bits 5–10, and the seconds 31 × 2 = 62. The date gives year 127 + 80 = 207 counted from
    // 1900, month 15 and day 31.
    EXPECT_EQ(empty.FILETIME, QStringLiteral("31:63:62"));
    EXPECT_EQ(empty.FileDate, QStringLiteral("207/15/31"));
}

TEST(EntryTexts, GroupSizesBeyondFourGigabytes) {
    // 5,000,000,000 is past 32 bits, so grouping must take a 64-bit value.
    EXPECT_EQ(arc::groupedNumber(5'000'000'000), QStringLiteral("5,000,000,000"));
    EXPECT_EQ(arc::groupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(arc::groupedNumber(1000), QStringLiteral("1,000"));
}

struct SplitCase {
    const char* name;
    const char* path;
    const char* folder;
    const char* bare;
};

class MemberPathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(MemberPathSplit, GivesFolderAndName) {
    const arc::SplitName split = arc::splitMemberPath(QString::fromUtf8(GetParam().path));
    EXPECT_EQ(split.folder, QString::fromUtf8(GetParam().folder));
    EXPECT_EQ(split.name, QString::fromUtf8(GetParam().bare));
}

// The folder joins its parts with '\' and ends in '/'. A doubled separator leaves one, a drive's
// colon stays in the folder, and a colon with no separator before it stays in the name.
INSTANTIATE_TEST_SUITE_P(Paths, MemberPathSplit,
                         ::testing::Values(SplitCase{"NoFolder", "c.bms", "", "c.bms"},
                                           SplitCase{"ColonWithoutFolderStays", "a:b.bms", "", "a:b.bms"},
                                           SplitCase{"NestedFolders", "a/b/c.bms", "a\\b/", "c.bms"},
                                           SplitCase{"FolderMember", "a/b/", "a\\b/", ""},
                                           SplitCase{"BackslashSeparators", "a\\b\\c.bms", "a\\b/", "c.bms"},
                                           SplitCase{"OnlyTrailingSeparator", "a/", "a/", ""},
                                           SplitCase{"DoubledSeparatorLosesOne", "a//c.bms", "a/", "c.bms"},
                                           SplitCase{"DriveFolderKeepsColon", "c:\\x.bms", "c:/", "x.bms"},
                                           SplitCase{"ColonInNameStays", "x/a:b.bms", "x/", "a:b.bms"},
                                           SplitCase{"Absolute", "/abs.bms", "/", "abs.bms"},
                                           SplitCase{"Japanese", "曲/譜面.bms", "曲/", "譜面.bms"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The same wrappers over their real layers and archives written here.
class RealWrapper : public ::testing::TestWithParam<WrapperCase> {};

TEST_P(RealWrapper, ReadsTheTableOfContents) {
    const FormatCase& format = *std::find_if(
        kFormats.begin(), kFormats.end(), [](const FormatCase& f) { return f.format == GetParam().format; });
    QTemporaryDir dir;
    const QString path =
        writeArchive(dir, QStringLiteral("pack") + QLatin1String(format.extension),
                     format.write({testsupport::fileMember(QStringLiteral("x.bms"), QByteArray()),
                                   testsupport::fileMember(QStringLiteral("x.bmp"), "image"),
                                   testsupport::fileMember(QStringLiteral("sub/deeper/y.bme"), "y")}));
    const std::unique_ptr<cArc> wrapper = GetParam().make(arc::layerFor(format.format));
    // Over the real layer and an archive written here with "*.bms": wrappers that pass the pattern
    // list only x.bms, the others all three members in written order.
    const qint16 count = wrapper->SetArcFile(path, QStringLiteral("*.bms"));
    ASSERT_EQ(count, GetParam().passesCallerPattern ? 1 : 3);
    EXPECT_EQ(wrapper->Filename(0), QStringLiteral("x.bms"));
    EXPECT_EQ(wrapper->filepath(0), QString());
    // x.bms is empty, and a zero size shows as an empty string.
    EXPECT_EQ(wrapper->FileOriginal(0), QString());
    EXPECT_EQ(wrapper->FileDate(0), QString::fromUtf16(GetParam().fileDate));
    EXPECT_EQ(wrapper->FILETIME(0), QStringLiteral("17:30:08"));
    if (!GetParam().passesCallerPattern) {
        // x.bmp holds the five bytes of "image".
        EXPECT_EQ(wrapper->FileOriginal(1), QStringLiteral("5"));
        EXPECT_EQ(wrapper->Filename(2), QStringLiteral("y.bme"));
        EXPECT_EQ(wrapper->filepath(2), QStringLiteral("sub\\deeper/"));
    }
}

INSTANTIATE_TEST_SUITE_P(Wrappers, RealWrapper, ::testing::ValuesIn(kWrappers), wrapperName);

} // namespace
