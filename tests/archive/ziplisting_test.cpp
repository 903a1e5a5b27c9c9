/*
 * Checks the ZIP wrapper's two ways of listing an archive over a fake layer. Below reported
 * version 80 it runs a listing command and parses the returned text; at version 80 it enumerates
 * members through the layer. The parsing tests build text with listing() and check how member
 * lines are counted, capped and split into fields. The last test feeds listingText output back
 * through readListing.
 */
#include "archive/listingtext.h"
#include "fakelayer.h"
#include "wrappercases.h"

#include <gtest/gtest.h>

using namespace archivetest;

namespace {

// Builds two heading lines, then memberLines lines numbered from 0 in folder pack/, then a dash
// rule and a summary line when withRule is set.
QByteArray listing(int memberLines, bool withRule) {
    QByteArray text = "Listing of archive: /a.zip\nName Original Packed Ratio Date Time Attr Method CRC\n";
    for (int i = 0; i < memberLines; ++i)
        text += "pack/song " + QByteArray::number(i) +
                ".bms 1,234 567 45.9% 2001-03-15 17:30:08 -a-- Deflate 0A1B\n";
    if (withRule) text += "--------------------------------\n1 files\n";
    return text;
}

class OldZipLibrary : public ::testing::Test {
protected:
    // Built in a lambda so the version is already set when wrapper, declared after layer, is
    // constructed from it.
    std::shared_ptr<FakeLayer> layer = [] {
        auto fake = std::make_shared<FakeLayer>();
        fake->reportedVersion = 79;
        return fake;
    }();
    cArcUnzip wrapper{layer};
};

TEST_F(OldZipLibrary, ListsThroughTheListingCommand) {
    layer->commandText = listing(2, true);
    layer->members = {member(QStringLiteral("never.bms"))};
    // Neither the layer's member nor the pattern shapes the result: the count 2 is the number of
    // member lines in the listing, and the command holds only -l and the path.
    ASSERT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QStringLiteral("*.bm?")), 2);
    EXPECT_EQ(layer->commands, QStringList{QStringLiteral("-l /a.zip")});
    EXPECT_EQ(layer->opened, 0);
    EXPECT_EQ(wrapper.CommandLine(), QStringLiteral("-l /a.zip"));
    EXPECT_EQ(wrapper.Filename(1), QStringLiteral("song 1.bms"));
    EXPECT_EQ(wrapper.filepath(1), QStringLiteral("pack/"));
    // The listing's own columns, as they stand.
    EXPECT_EQ(wrapper.FileOriginal(1), QStringLiteral("1,234"));
    EXPECT_EQ(wrapper.FilePacked(1), QStringLiteral("567"));
    EXPECT_EQ(wrapper.FileRatio(1), QStringLiteral("45.9%"));
    EXPECT_EQ(wrapper.FILETIME(1), QStringLiteral("17:30:08"));
    EXPECT_EQ(wrapper.FileAttr(1), QStringLiteral("-a--"));
    EXPECT_EQ(wrapper.FileType(1), QStringLiteral("Deflate"));
    EXPECT_EQ(wrapper.FileCRC(1), QStringLiteral("0A1B"));
    // The ZIP wrapper reads any stored date back as yy/mm/dd.
    EXPECT_EQ(wrapper.FileDate(1), QStringLiteral("01/03/15"));
}

TEST_F(OldZipLibrary, ReadsAtMost257MemberLines) {
    layer->commandText = listing(300, true);
    layer->fillWholeBuffer = false;
    // The count limit is raised so that the cap of 257 comes from the listing reader; valid
    // indexes run from 0 to 256.
    wrapper.setMaxFileCount(32000);
    EXPECT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QString()), 257);
    EXPECT_EQ(wrapper.Filename(256), QStringLiteral("song 256.bms"));
    EXPECT_THROW(wrapper.Filename(257), IndexOutOfRange);
}

TEST_F(OldZipLibrary, EndsTheTableWhereACutListingEnds) {
    // The unfinished pack/half line is not counted. Below, text without a second heading line
    // gives no entries, and Filename on that empty table returns an empty string.
    layer->commandText = listing(3, false) + "pack/half";
    EXPECT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QString()), 3);
    layer->commandText = "one heading line only";
    EXPECT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QString()), 0);
    EXPECT_EQ(wrapper.Filename(0), QString());
}

TEST_F(OldZipLibrary, LeavesFieldsEmptyWhenALineRunsOutOfBlanks) {
    // Fields are taken from the right: 3 becomes the CRC, 2 the type and 1 the attribute, the time
    // and original size stay empty, and the first word is the name.
    layer->commandText = "h1\nh2\nname 1 2 3\n--------------\n";
    ASSERT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QString()), 1);
    EXPECT_EQ(wrapper.FileCRC(0), QStringLiteral("3"));
    EXPECT_EQ(wrapper.FileType(0), QStringLiteral("2"));
    EXPECT_EQ(wrapper.FileAttr(0), QStringLiteral("1"));
    EXPECT_EQ(wrapper.FILETIME(0), QString());
    EXPECT_EQ(wrapper.FileOriginal(0), QString());
    EXPECT_EQ(wrapper.Filename(0), QStringLiteral("name"));
}

TEST(NewZipLibrary, EnumeratesFromVersion80) {
    auto layer = std::make_shared<FakeLayer>();
    layer->reportedVersion = 80;
    layer->members = {member(QStringLiteral("a.bms"))};
    cArcUnzip wrapper(layer);
    EXPECT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QString()), 1);
    EXPECT_TRUE(layer->commands.isEmpty());
    EXPECT_EQ(wrapper.TestMode(), 0);
}

TEST(ZipDates, ThatDoNotReadAsDatesStayAsStored) {
    auto layer = std::make_shared<FakeLayer>();
    arc::MemberInfo undated = member(QStringLiteral("a.bms"));
    undated.dosDate = 0; // month 0, day 0
    layer->members = {undated};
    cArcUnzip wrapper(layer);
    ASSERT_EQ(wrapper.SetArcFile(QStringLiteral("/a.zip"), QString()), 1);
    // A date whose month and day are 0 is not rewritten as yy/mm/dd.
    EXPECT_EQ(wrapper.FileDate(0), QStringLiteral("80-00-00"));
}

TEST(ListingText, IsReadBackByTheListingReader) {
    std::vector<arc::MemberInfo> members = {member(QStringLiteral("pack/a b.bms"), 1500)};
    members[0].crc = 0xDEADBEEF;
    // Both the archive path and the member name hold blanks, which the reader must not take as
    // column breaks.
    const arc::ListingTable table = arc::readListing(arc::listingText(QStringLiteral("/x y.zip"), members));
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.entries[0].Filename, QStringLiteral("a b.bms"));
    EXPECT_EQ(table.entries[0].filepath, QStringLiteral("pack/"));
    EXPECT_EQ(table.entries[0].FileOriginal, QStringLiteral("1500"));
    EXPECT_EQ(table.entries[0].FileDate, QStringLiteral("2001-03-15"));
    EXPECT_EQ(table.entries[0].FileCRC, QStringLiteral("DEADBEEF"));
}

} // namespace
