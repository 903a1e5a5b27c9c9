/*
 * Tests for the arc command line, member lists, member selection, quoting and wildcards, mostly as
 * gtest parameter tables. Parsed lines are built from a wrapper's default command followed by
 * archive, folder and members, and each parsed field is compared whole. Member lists are fed as
 * raw bytes mixing code page 932, UTF-8 with a mark, quotes and line ends. MemberSelection is
 * driven through add and take in archive order. A table of awkward names is round-tripped through
 * quoteForCommand and memberListLine back into the parsers.
 */
#include "archive/commandline.h"
#include "archive/memberselection.h"
#include "support/cp932.h"
#include "support/modsub.h"
#include "wrappercases.h"

#include <gtest/gtest.h>

using namespace archivetest;

namespace {

// One line and everything parsing must find in it: the action, the archive, the output folder, the
// member selectors, and the member-list files named after @.
struct CommandCase {
    const char* name;
    QString line;
    arc::CommandAction action;
    QString archive;
    QString folder;
    QStringList selectors;
    QStringList lists;
};

class ParsedCommandLine : public ::testing::TestWithParam<CommandCase> {};

// Every line here must parse; the lists are compared whole, so an extra or a missing selector
// fails the case just as a wrong path does.
TEST_P(ParsedCommandLine, FindsArchiveFolderAndMembers) {
    const CommandCase& c = GetParam();
    const auto parsed = arc::parseCommandLine(c.line);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->action, c.action);
    EXPECT_EQ(parsed->archivePath, c.archive);
    EXPECT_EQ(parsed->outputFolder, c.folder);
    EXPECT_EQ(parsed->selectors, c.selectors);
    EXPECT_EQ(parsed->memberLists, c.lists);
}

// wrapper is an index into kWrappers and must be within it; the default command and the rest are
// joined by one blank.
QString withDefault(int wrapper, const QString& rest) {
    return QString::fromUtf16(kWrappers[std::size_t(wrapper)].defaultCommand) + QLatin1Char(' ') + rest;
}

const auto kExtract = arc::CommandAction::Extract;

// LhaImport and QuotedMemberList put a path after @ into the lists, not the selectors, even when
// the path is quoted. QuotedAtSignIsAMember shows that an @ inside the quotes is part of a member
// name. CabQuotedEverything drops the quotes and keeps the blanks inside them. A tab does not
// split an unquoted word, runs of blanks count as one, and a listing, given as "-l" or the bare
// word "l", has an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsedCommandLine,
    ::testing::Values(
        CommandCase{"LhaImport",
                    withDefault(0, QStringLiteral("/s/pack.lzh /tmp/v/ @/tmp/v/nhQrD1.tmp")),
                    kExtract,
                    QStringLiteral("/s/pack.lzh"),
                    QStringLiteral("/tmp/v/"),
                    {},
                    {QStringLiteral("/tmp/v/nhQrD1.tmp")}},
        CommandCase{"ZipPlayerWhole",
                    withDefault(1, QStringLiteral("/s/pack.zip /tmp/v/bmtmp/ *.*")),
                    kExtract,
                    QStringLiteral("/s/pack.zip"),
                    QStringLiteral("/tmp/v/bmtmp/"),
                    {QStringLiteral("*.*")},
                    {}},
        CommandCase{
            "CabQuotedEverything",
            withDefault(2, QStringLiteral("\"/my songs/p.cab\" \"/tmp/my v/bmtmp/\" \"pack/kick 1.wav\"")),
            kExtract,
            QStringLiteral("/my songs/p.cab"),
            QStringLiteral("/tmp/my v/bmtmp/"),
            {QStringLiteral("pack/kick 1.wav")},
            {}},
        CommandCase{"RarBackslashMember",
                    withDefault(3, QStringLiteral("/s/p.rar /o/ pack\\snare.wav")),
                    kExtract,
                    QStringLiteral("/s/p.rar"),
                    QStringLiteral("/o/"),
                    {QStringLiteral("pack\\snare.wav")},
                    {}},
        CommandCase{"QuotedMemberList",
                    withDefault(1, QStringLiteral("/s/p.zip /o/ @\"/tmp/a b/list.tmp\"")),
                    kExtract,
                    QStringLiteral("/s/p.zip"),
                    QStringLiteral("/o/"),
                    {},
                    {QStringLiteral("/tmp/a b/list.tmp")}},
        CommandCase{"QuotedAtSignIsAMember",
                    withDefault(1, QStringLiteral("/s/p.zip /o/ \"@odd name.wav\"")),
                    kExtract,
                    QStringLiteral("/s/p.zip"),
                    QStringLiteral("/o/"),
                    {QStringLiteral("@odd name.wav")},
                    {}},
        CommandCase{"TabIsPartOfAnUnquotedPath",
                    withDefault(1, QStringLiteral("/s/a\tb.zip /o/")),
                    kExtract,
                    QStringLiteral("/s/a\tb.zip"),
                    QStringLiteral("/o/"),
                    {},
                    {}},
        CommandCase{"RepeatedBlanks",
                    QStringLiteral("-x   /s/p.zip    /o/   a.bms  "),
                    kExtract,
                    QStringLiteral("/s/p.zip"),
                    QStringLiteral("/o/"),
                    {QStringLiteral("a.bms")},
                    {}},
        CommandCase{"Japanese",
                    withDefault(0, QStringLiteral("\"/曲/パック 1.lzh\" /o/ 曲/譜面.bms")),
                    kExtract,
                    QStringLiteral("/曲/パック 1.lzh"),
                    QStringLiteral("/o/"),
                    {QStringLiteral("曲/譜面.bms")},
                    {}},
        CommandCase{"ZipListing",
                    QStringLiteral("-l /s/pack.zip"),
                    arc::CommandAction::List,
                    QStringLiteral("/s/pack.zip"),
                    QString(),
                    {},
                    {}},
        CommandCase{"LhaListingWord",
                    QStringLiteral("l /s/pack.lzh *.bms"),
                    arc::CommandAction::List,
                    QStringLiteral("/s/pack.lzh"),
                    QString(),
                    {QStringLiteral("*.bms")},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line is rejected: empty or all blanks, an unknown option, an archive with no folder or with
// only a member after it, a bare @, a lone "e", and an empty quoted archive.
TEST(RejectedCommandLine, HasNoCommandArchiveOrFolder) {
    for (const QString& line :
         {QString(), QStringLiteral("   "), QStringLiteral("--i -o /s/p.zip /o/"), QStringLiteral("-x"),
          QStringLiteral("-x /s/p.zip"), QStringLiteral("-x /s/p.zip a.bms"),
          QStringLiteral("-x /s/p.zip /o/ @"), QStringLiteral("e"), QStringLiteral("-x \"\" /o/")})
        EXPECT_FALSE(arc::parseCommandLine(line).has_value()) << qPrintable(line);
}

TEST(MemberList, ReadsQuotedCodePage932AndUtf8Lines) {
    // The first line is quoted, in code page 932, with a blank inside, and ends in CRLF; the
    // second keeps its backslash and ends in a bare LF.
    QByteArray bytes = cp932::encode(QStringLiteral("\"曲/譜面 1.bms\"")) + "\r\n";
    bytes += "pack\\b.bme\n";
    // An empty line and one of blanks only give no member.
    bytes += "\r\n   \r\n";
    bytes += cp932::encode(QStringLiteral("\"é/d.bms\"")) + "\r\n"; // written as EF BB BF and UTF-8
    // The last line has no line end and is still read.
    bytes += "last.bms";
    EXPECT_EQ(arc::parseMemberList(bytes),
              (QStringList{QStringLiteral("曲/譜面 1.bms"), QStringLiteral("pack\\b.bme"),
                           QStringLiteral("é/d.bms"), QStringLiteral("last.bms")}));
}

TEST(MemberList, DoubledQuotesInsideAQuotedLineAreOneQuote) {
    // Within a quoted line a doubled quote is one quote, so """lead.bms" gives "lead.bms with its
    // opening quote; an unquoted line keeps a lone quote just as it is.
    const QByteArray bytes = "\"say \"\"hi\"\".bms\"\r\n\"\"\"lead.bms\"\r\nin\"side.bms\r\n";
    EXPECT_EQ(arc::parseMemberList(bytes),
              (QStringList{QStringLiteral("say \"hi\".bms"), QStringLiteral("\"lead.bms"),
                           QStringLiteral("in\"side.bms")}));
}

TEST(MemberList, QuotedLineMayNameWhatTheMemberIsExtractedAs) {
    // memberListLine with a second argument writes the output name into the line, and
    // parseMemberListEntries gives it back. A line written without one, or a plain unquoted line,
    // yields an empty QString.
    const QByteArray bytes =
        arc::memberListLine(QStringLiteral("pack/hard/song.bms"), QStringLiteral("nhQrD1-2.tmp")) +
        arc::memberListLine(QStringLiteral("pack/easy/song.bms")) +
        arc::memberListLine(QStringLiteral("a \"b\".bms"), QStringLiteral("c \"d\"")) + "plain name.bms\r\n";
    EXPECT_EQ(
        arc::parseMemberListEntries(bytes),
        (QList<arc::MemberListEntry>{{QStringLiteral("pack/hard/song.bms"), QStringLiteral("nhQrD1-2.tmp")},
                                     {QStringLiteral("pack/easy/song.bms"), QString()},
                                     {QStringLiteral("a \"b\".bms"), QStringLiteral("c \"d\"")},
                                     {QStringLiteral("plain name.bms"), QString()}}));
}

// Only the first add hands its name on. The names "../up.bms", "sub\b.bms" and "..", and any name
// given with a pattern, are not used, so those members come back as an empty QString and are
// written under their own names.
TEST(MemberSelectionNames, OnlyPlainFileNamesForExactPathsAreTaken) {
    arc::MemberSelection selection;
    selection.add(u"Pack/Hard/Song.bms", u"renamed.tmp");
    selection.add(u"a.bms", u"../up.bms");
    selection.add(u"b.bms", u"sub\\b.bms");
    selection.add(u"*.bme", u"all.bme");
    selection.add(u"c.bms", u"..");
    // The member differs from the selector in case and separators, yet still gets the output name.
    EXPECT_EQ(selection.take(u"pack/hard/song.bms"), QStringLiteral("renamed.tmp"));
    for (const char16_t* member : {u"a.bms", u"b.bms", u"x.bme", u"c.bms"}) {
        EXPECT_EQ(selection.take(member), QString())
            << "still selected under its own name: " << QString::fromUtf16(member).toStdString();
    }
}

// Members met in archive order: what an extraction writes for each, and under
// which name ("" its own).
struct TakeCase {
    const char* name;
    QList<std::pair<QString, QString>> selectors; // path and output name
    QStringList members;
    QList<std::optional<QString>> taken;
};

class SelectionTakes : public ::testing::TestWithParam<TakeCase> {};

// All members go through one selection in order, so what an earlier take did changes what a later
// member gets.
TEST_P(SelectionTakes, TheExactNameWins) {
    arc::MemberSelection selection;
    for (const auto& [path, output] : GetParam().selectors)
        selection.add(path, output);
    QList<std::optional<QString>> taken;
    for (const QString& member : GetParam().members)
        taken.append(selection.take(member));
    EXPECT_EQ(taken, GetParam().taken);
}

// ExactFirst: the exact member is taken first, and its case twin after it is passed over.
// TwinAlone: a selector with backslashes and other case still reaches song/a.bms, which gets
// x.tmp. BothTwins: each twin named exactly goes under its own output, whatever the order met.
INSTANTIATE_TEST_SUITE_P(
    CaseTwins, SelectionTakes,
    ::testing::Values(TakeCase{"ExactFirstThenTwinPassedOver",
                               {{QStringLiteral("song/a.bms"), QString()}},
                               {QStringLiteral("song/a.bms"), QStringLiteral("Song/A.bms")},
                               {QString(), std::nullopt}},
                      // The twin stands in under the name asked for, and the exact member
                      // then replaces it.
                      TakeCase{"TwinFirstIsReplacedByExact",
                               {{QStringLiteral("song/a.bms"), QString()}},
                               {QStringLiteral("Song/A.bms"), QStringLiteral("song/a.bms")},
                               {QStringLiteral("a.bms"), QString()}},
                      TakeCase{"TwinAloneIsTheFallback",
                               {{QStringLiteral("Song\\A.BMS"), QStringLiteral("x.tmp")}},
                               {QStringLiteral("song/a.bms")},
                               {QStringLiteral("x.tmp")}},
                      TakeCase{"BothTwinsAskedForGoUnderTheirOwnNames",
                               {{QStringLiteral("s/a.bms"), QStringLiteral("one.tmp")},
                                {QStringLiteral("S/A.bms"), QStringLiteral("two.tmp")}},
                               {QStringLiteral("S/A.bms"), QStringLiteral("s/a.bms")},
                               {QStringLiteral("two.tmp"), QStringLiteral("one.tmp")}},
                      TakeCase{"UnaskedMemberIsNotTaken",
                               {{QStringLiteral("s/a.bms"), QString()}},
                               {QStringLiteral("s/b.bms")},
                               {std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names that a file system or an archive may hold and that the command line
// and the member list must carry unchanged.
struct AwkwardName {
    const char* name;
    QString text;
};

// Each name serves as archive, folder, member and list path in one command line, and as one line
// of a member list.
const AwkwardName kAwkwardNames[] = {
    {"Plain", QStringLiteral("pack/a.bms")},
    {"Blank", QStringLiteral("my pack/a b.bms")},
    {"DoubleQuote", QStringLiteral("pack/say \"hi\".bms")},
    {"QuoteWithoutBlank", QStringLiteral("a\"b.bms")},
    {"OnlyQuotes", QStringLiteral("\"\"")},
    {"AtSignFirst", QStringLiteral("@mention.bms")},
    {"HyphenFirst", QStringLiteral("-x.bms")},
    {"GreaterAndHash", QStringLiteral("a>b #1.bms")},
    {"LeadingBlank", QStringLiteral(" lead.bms")},
    {"TrailingTab", QStringLiteral("tail.bms\t")},
    {"Japanese", QStringLiteral("曲/譜面 [ANOTHER].bme")},
    {"OutsideCodePage932", QStringLiteral("Café/노래 🎵.bms")},
    {"Backslash", QStringLiteral("pack\\a.bms")},
};

TEST(QuoteForCommand, EveryNameReadsBackAsArchiveFolderAndMember) {
    for (const AwkwardName& name : kAwkwardNames) {
        SCOPED_TRACE(name.name);
        const QString folder = name.text + QLatin1Char('/');
        // The folder adds a trailing slash to the name, and the last word puts @ outside the
        // quoted name, so each quoted form has to keep its place as archive, folder, member or
        // list.
        const QString line = QStringLiteral("-x ") + arc::quoteForCommand(name.text) + QLatin1Char(' ') +
                             arc::quoteForCommand(folder) + QLatin1Char(' ') +
                             arc::quoteForCommand(name.text) + QStringLiteral(" @") +
                             arc::quoteForCommand(name.text);
        const auto parsed = arc::parseCommandLine(line);
        ASSERT_TRUE(parsed.has_value()) << qPrintable(line);
        EXPECT_EQ(parsed->archivePath, name.text);
        EXPECT_EQ(parsed->outputFolder, folder);
        EXPECT_EQ(parsed->selectors, QStringList{name.text});
        EXPECT_EQ(parsed->memberLists, QStringList{name.text});
    }
}

TEST(QuoteForCommand, EveryNameReadsBackFromAMemberList) {
    QByteArray bytes;
    QStringList names;
    for (const AwkwardName& name : kAwkwardNames) {
        // All the lines share one buffer, so each line end must close its own name, including the
        // one ending in a tab and the one made only of quotes.
        bytes += arc::memberListLine(name.text);
        names.append(name.text);
    }
    EXPECT_EQ(arc::parseMemberList(bytes), names);
}

// For these texts, tab and blanks included, quoteForCommand must give what modSub::QuotePath
// gives.
TEST(QuoteForCommand, LeavesWhatNeedsNoQuotesAsQuotePathDoes) {
    for (const QString& text :
         {QStringLiteral("/s/pack.zip"), QStringLiteral("/tmp/v/"), QStringLiteral("a\tb"),
          QStringLiteral("/曲/パック 1.lzh"), QStringLiteral("/my songs/p.cab")})
        EXPECT_EQ(arc::quoteForCommand(text), modSub::QuotePath(text)) << qPrintable(text);
}

// é lies outside code page 932, so the line is marked with EF BB BF, then é as UTF-8 C3 A9, then
// CRLF; 譜面 lies inside it and is written in code page 932 with no mark.
TEST(QuoteForCommand, MemberListLinesOutsideCodePage932AreMarkedUtf8) {
    const QByteArray line = arc::memberListLine(QStringLiteral("é.bms"));
    EXPECT_EQ(line, QByteArray("\xEF\xBB\xBF\xC3\xA9.bms\r\n"));
    EXPECT_EQ(arc::memberListLine(QStringLiteral("譜面.bms")),
              cp932::encode(QStringLiteral("譜面.bms")) + "\r\n");
}

struct MatchCase {
    const char* name;
    const char* selector;
    const char* member;
    bool matches;
};

class Selection : public ::testing::TestWithParam<MatchCase> {};

// One selector and one member per case; only matches is checked, and take is not used.
TEST_P(Selection, ChoosesMembers) {
    arc::MemberSelection selection;
    selection.add(QString::fromUtf8(GetParam().selector));
    EXPECT_EQ(selection.matches(QString::fromUtf8(GetParam().member)), GetParam().matches);
}

// "*.*" matches a name with no dot. A pattern without a folder matches in any folder, and "?" is
// exactly one character. Case is ignored for patterns and paths, backslashes count as slashes, a
// path must match the whole member, and a blank selector selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Members, Selection,
    ::testing::Values(MatchCase{"EverythingMatchesNamesWithoutDots", "*.*", "pack/README", true},
                      MatchCase{"PatternMatchesInAnyFolder", "*.bm?", "pack/sub/a.bme", true},
                      MatchCase{"QuestionMarkIsOneCharacter", "*.bm?", "a.bm", false},
                      MatchCase{"PatternIgnoresCase", "*.BMS", "a.bms", true},
                      MatchCase{"PatternWithFolderMatchesWholePath", "pack/*.wav", "pack/a.wav", true},
                      MatchCase{"PatternWithFolderNeedsThatFolder", "pack/*.wav", "other/a.wav", false},
                      MatchCase{"PathWithSlashes", "pack/sub/a.wav", "pack/sub/a.wav", true},
                      MatchCase{"PathWithBackslashes", "pack\\sub\\a.wav", "pack/sub/a.wav", true},
                      MatchCase{"PathIgnoresCase", "Pack/A.WAV", "pack/a.wav", true},
                      MatchCase{"PathIsWhole", "a.wav", "pack/a.wav", false},
                      MatchCase{"JapanesePath", "曲/譜面.bms", "曲/譜面.bms", true},
                      MatchCase{"BlankSelectsNothing", "  ", "a.wav", false}),
    [](const auto& info) { return std::string(info.param.name); });

// 5000 'a' characters against nine stars and a final 'b' that never comes: a matcher that tries
// every split would not finish. The second pattern checks that a long name still matches.
TEST(Wildcards, NeverBacktrackWithoutEnd) {
    const QString name = QString(5000, QLatin1Char('a'));
    EXPECT_FALSE(arc::matchesWildcard(QStringLiteral("*a*a*a*a*a*a*a*a*b"), name));
    EXPECT_TRUE(arc::matchesWildcard(QStringLiteral("*a*a*"), name));
}

} // namespace
