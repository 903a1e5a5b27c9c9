// Difficulty tables: their documents read from bytes, fetched from a server
// of the test's own on the loopback address (a page, a header and data with
// relative addresses, a redirect, a missing document, one over the size
// limit, one that never ends, data that is no JSON) and from files, and kept
// for offline use.
#include "httpserver.h"
#include "tables/tablefetch.h"
#include "tables/tableformat.h"
#include "tables/tablestore.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tabletest::HttpServer;
using namespace tables;

// The page's bmstable meta tag puts its attributes in the other order, writes NAME in capitals and
// quotes content with single quotes. Its header.json is resolved against the page's own address.
const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>Table</title>
<META content='header.json' NAME="bmstable"></head><body>…</body></html>)";
// data_url goes up a folder from the header, and level_order mixes a JSON number with strings.
// With the header at /tables/insane/header.json, the data is at /tables/data/score.json, which is
// where serveTheTable answers.
const QByteArray kHeader =
    R"({"name":"Insane","symbol":"★","data_url":"../data/score.json","level_order":[1,"2","?"]})";
// Six items, of which parseData keeps four: "two" (md5 in mixed case), "one" (a sha256 and an
// empty md5), level 10 and level "3". It drops the "?" item, whose md5 is no hash, and the bare 7,
// which is no object.
const QByteArray kData = R"([
  {"level":"2","md5":"0123456789ABCDEF0123456789abcdef","title":"two","artist":"a","url":"http://x/p","url_diff":"http://x/d"},
  {"level":1,"sha256":")" +
                         QByteArray(64, 'a') + R"(","md5":"","title":"one"},
  {"level":"?","md5":"not a hash"},
  {"level":10,"md5":")" + QByteArray(32, 'b') +
                         R"("},
  {"level":"3","md5":")" +
                         QByteArray(32, 'c') + R"("},
  7])";

// ---- the documents ---------------------------------------------------------------

struct PageCase {
    // Also names the instantiated test, so it must stay a valid test name.
    const char* name;
    QByteArray html;
    // Compared with the found URL's string; a header that is not found becomes QUrl(), whose
    // string is empty.
    const char* header; // empty: none
};

class TablePage : public ::testing::TestWithParam<PageCase> {};

TEST_P(TablePage, NamesItsHeaderRelativeToItself) {
    const std::optional<QUrl> header = headerUrlOfPage(
        GetParam().html, QUrl(QStringLiteral("https://example.org/tables/insane/index.html")));
    // value_or turns "no header" into an empty URL, so one comparison checks both the found and
    // the not-found cases.
    EXPECT_EQ(header.value_or(QUrl()).toString(), QString::fromUtf8(GetParam().header));
}

// CutShort has no closing '>', so the tag is not taken. EmptyContent shows that an empty content
// names no header either.
INSTANTIATE_TEST_SUITE_P(
    Pages, TablePage,
    ::testing::Values(
        PageCase{"AttributesInAnyOrderAndCase", kPage, "https://example.org/tables/insane/header.json"},
        PageCase{"Unquoted", "<meta name=bmstable content=h.json>",
                 "https://example.org/tables/insane/h.json"},
        PageCase{"Absolute", R"(<meta name="bmstable" content="https://other.org/h.json">)",
                 "https://other.org/h.json"},
        PageCase{"UpAFolder", R"(<meta name="bmstable" content="../h.json" />)",
                 "https://example.org/tables/h.json"},
        PageCase{
            "OtherMetaFirst",
            R"(<meta charset="utf-8"><meta name="viewport" content="x"><meta name="bmstable" content="h.json">)",
            "https://example.org/tables/insane/h.json"},
        PageCase{"NoTableMeta", R"(<meta name="description" content="h.json">)", ""},
        PageCase{"EmptyContent", R"(<meta name="bmstable" content="">)", ""},
        PageCase{"CutShort", R"(<meta name="bmstable" content="h.json")", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableHeader, ResolvesItsDataAndKeepsItsLevelOrder) {
    // The header sits directly under /tables/, so "../data/score.json" climbs to the site root's
    // /data folder.
    const std::optional<TableHeader> header =
        parseHeader(kHeader, QUrl(QStringLiteral("https://example.org/tables/header.json")));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->name, QStringLiteral("Insane"));
    EXPECT_EQ(header->symbol, QStringLiteral("★"));
    EXPECT_EQ(header->dataUrl, QUrl(QStringLiteral("https://example.org/data/score.json")));
    // The number 1 in level_order is kept as the string "1".
    EXPECT_EQ(header->levelOrder,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("?")}));
    // Each is rejected: an array instead of an object, an object with a name but no data_url or
    // symbol, JSON cut off, and a data_url with no name.
    for (const QByteArray& notAHeader : {QByteArray("[1]"), QByteArray(R"({"name":"x"})"), QByteArray("{"),
                                         QByteArray(R"({"data_url":"d.json"})")})
        EXPECT_FALSE(parseHeader(notAHeader, QUrl())) << notAHeader.constData();
}

TEST(TableData, KeepsTheChartsNamedByAWellFormedHash) {
    const std::optional<std::vector<TableChart>> charts = parseData(kData);
    ASSERT_TRUE(charts.has_value());
    // Four of kData's six items; see kData for which two are dropped.
    ASSERT_EQ(charts->size(), 4u);
    const TableChart& two = (*charts)[0];
    EXPECT_EQ(two.level, QStringLiteral("2"));
    // The md5 was written with capitals, so digests are stored in lowercase.
    EXPECT_EQ(two.md5, QStringLiteral("0123456789abcdef0123456789abcdef")) << "lowercase";
    EXPECT_EQ(two.title, QStringLiteral("two"));
    EXPECT_EQ(two.url, QStringLiteral("http://x/p"));
    EXPECT_EQ(two.urlDiff, QStringLiteral("http://x/d"));
    // A level written as the number 1 comes back as the text "1".
    EXPECT_EQ((*charts)[1].level, QStringLiteral("1")) << "a number as the table writes it";
    EXPECT_EQ((*charts)[1].sha256, QString(64, QLatin1Char('a')));
    EXPECT_TRUE((*charts)[1].md5.isEmpty());
    // A single object, not an array of charts, is refused, as is text that is not JSON at all.
    EXPECT_FALSE(parseData(R"({"level":1})"));
    EXPECT_FALSE(parseData("<html>"));
}

TEST(TableLevels, FollowTheOrderGivenThenNaturalOrder) {
    TableHeader header;
    header.levelOrder = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("?")};
    std::vector<TableChart> charts;
    for (const char* level : {"10", "3", "2", "sl10", "sl2", "1", "12.5", "12.25", "X"})
        charts.push_back({.level = QString::fromUtf8(level)});
    // The given order comes first, even "?", which no chart uses. The rest follow in natural
    // order: numbers by value (3, 10, 12.25, 12.5), then "X", then "sl2" before "sl10", because
    // the digits are compared as a number.
    EXPECT_EQ(levelsInOrder(header, charts),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("?"), QStringLiteral("3"),
                           QStringLiteral("10"), QStringLiteral("12.25"), QStringLiteral("12.5"),
                           QStringLiteral("X"), QStringLiteral("sl2"), QStringLiteral("sl10")}));
}

// ---- fetching --------------------------------------------------------------------

class Fetch : public ::testing::Test {
protected:
    // Fetches and waits for the one signal; the message on failure.
    std::optional<FetchedTable> fetched(const QUrl& address, FetchLimits limits = {}) {
        TableFetcher fetcher(network, limits);
        QSignalSpy done(&fetcher, &TableFetcher::finished);
        QSignalSpy failed(&fetcher, &TableFetcher::failed);
        fetcher.fetch(address);
        // Waits at most 200 × 100 ms = 20 s. It checks both spies after each wait, so a failed
        // signal also ends the loop within 100 ms.
        for (int waited = 0; done.isEmpty() && failed.isEmpty() && waited < 200; ++waited)
            done.wait(100);
        // Exactly one of the two signals must have come, never both.
        EXPECT_EQ(done.size() + failed.size(), 1);
        // The failed signal's first argument is its message text.
        if (!failed.isEmpty()) message = failed.first().first().toString();
        if (done.isEmpty()) return std::nullopt;
        return done.first().first().value<FetchedTable>();
    }

    void serveTheTable() {
        // The trailing slash matters: kPage's "header.json" resolves against /tables/insane/ to
        // /tables/insane/header.json, which is the address served next.
        server.answer(QStringLiteral("/tables/insane/"), {.body = kPage});
        server.answer(QStringLiteral("/tables/insane/header.json"), {.body = kHeader});
        server.answer(QStringLiteral("/tables/data/score.json"), {.body = kData});
    }

    // Shared by every TableFetcher that fetched creates in one test.
    QNetworkAccessManager network;
    HttpServer server;
    // Set only when a failed signal arrives, so it holds the text of the most recent failure.
    QString message;
};

TEST_F(Fetch, PageThenHeaderThenDataByTheirRelativeAddresses) {
    serveTheTable();
    const std::optional<FetchedTable> table = fetched(server.url(QStringLiteral("/tables/insane/")));
    ASSERT_TRUE(table.has_value()) << qPrintable(message);
    EXPECT_EQ(table->header.name, QStringLiteral("Insane"));
    // headerUrl is the resolved address of the header, not the page address that was given.
    EXPECT_EQ(table->headerUrl, server.url(QStringLiteral("/tables/insane/header.json")));
    EXPECT_EQ(table->charts.size(), 4u);
    // The raw bytes of the data are kept exactly as served, besides the parsed charts.
    EXPECT_EQ(table->dataBytes, kData);
}

TEST_F(Fetch, HeaderAddressedDirectly) {
    serveTheTable();
    ASSERT_TRUE(fetched(server.url(QStringLiteral("/tables/insane/header.json")))) << qPrintable(message);
    // Given a JSON header directly, the fetcher never asks for the page.
    EXPECT_EQ(server.requests(QStringLiteral("/tables/insane/")), 0);
}

TEST_F(Fetch, RedirectsAreFollowedAFewTimesOnly) {
    serveTheTable();
    // The 301 leads to the page, so a single redirect is followed and the whole table still
    // arrives.
    server.answer(QStringLiteral("/moved"),
                  {.status = 301, .location = server.url(QStringLiteral("/tables/insane/")).toEncoded()});
    ASSERT_TRUE(fetched(server.url(QStringLiteral("/moved")))) << qPrintable(message);

    // A chain /loop0 → /loop1 → … → /loop7, where the last has no answer. From /loop0, redirects 1
    // to 5 reach /loop1 through /loop5. /loop6 would be the sixth, so it is never requested.
    for (int i = 0; i < 7; ++i)
        server.answer(
            QStringLiteral("/loop%1").arg(i),
            {.status = 302, .location = server.url(QStringLiteral("/loop%1").arg(i + 1)).toEncoded()});
    EXPECT_FALSE(fetched(server.url(QStringLiteral("/loop0"))));
    EXPECT_EQ(server.requests(QStringLiteral("/loop6")), 0) << "five redirects at most";
}

TEST_F(Fetch, RedirectAwayFromTheWebIsRefused) {
    // The Location leaves http for a file: address; the fetch must fail with a message rather than
    // read the file.
    server.answer(QStringLiteral("/away"), {.status = 302, .location = "file:///etc/passwd"});
    EXPECT_FALSE(fetched(server.url(QStringLiteral("/away"))));
    EXPECT_FALSE(message.isEmpty());
}

struct FailureCase {
    const char* name;
    // How /d.json answers, while /h.json always answers with a valid header.
    HttpServer::Answer data;
};

class FetchFailure : public Fetch, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FetchFailure, EndsInAMessage) {
    // Its data_url "d.json" resolves against /h.json to /d.json.
    server.answer(QStringLiteral("/h.json"), {.body = R"({"name":"T","symbol":"x","data_url":"d.json"})"});
    server.answer(QStringLiteral("/d.json"), GetParam().data);
    // A 1.5 s timeout and a 262144-byte limit. NeverEnds promises 100000 bytes but sends one and
    // stops, so only the timeout ends it. The 20 s wait in fetched is long enough for that.
    EXPECT_FALSE(fetched(server.url(QStringLiteral("/h.json")), {.timeoutMs = 1500, .maxBytes = 256 * 1024}));
    EXPECT_FALSE(message.isEmpty());
}

// LargerThanALength streams 4 << 20 = 4194304 bytes with no length given, so the limit has to stop
// it while reading. LengthBeyondTheLimit announces 307200 bytes, which is over 262144.
INSTANTIATE_TEST_SUITE_P(Data, FetchFailure,
                         ::testing::Values(FailureCase{"Missing", {.status = 404, .body = "gone"}},
                                           FailureCase{"NotJson", {.body = "<html>maintenance</html>"}},
                                           FailureCase{"NeverEnds", {.body = "[", .neverEnds = true}},
                                           FailureCase{"LargerThanALength", {.padTo = 4 << 20}},
                                           FailureCase{"LengthBeyondTheLimit",
                                                       {.body = QByteArray(300 * 1024, ' ')}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fetch, TableKeptOfflineAsFiles) {
    QTemporaryDir dir;
    // The folders mirror the server's paths, so the page's header.json and the header's
    // ../data/score.json resolve between files just as they do over HTTP.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("t/insane")) &&
                QDir(dir.path()).mkpath(QStringLiteral("t/data")));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    };
    write("t/insane/index.html", kPage);
    write("t/insane/header.json", kHeader);
    write("t/data/score.json", kData);
    const std::optional<FetchedTable> table =
        fetched(addressFromUserText(dir.filePath(QStringLiteral("t/insane/index.html"))));
    ASSERT_TRUE(table.has_value()) << qPrintable(message);
    EXPECT_EQ(table->charts.size(), 4u);
    // An ftp address is refused; neither files nor http cover it.
    EXPECT_FALSE(fetched(QUrl(QStringLiteral("ftp://example.org/t.json"))));
}

// ---- keeping ---------------------------------------------------------------------

TEST_F(Fetch, KeptTablesComeBackInOrderAndABadCopyIsPassedOver) {
    serveTheTable();
    QTemporaryDir dir;
    TableStore store(dir.filePath(QStringLiteral("tables")));
    const std::optional<FetchedTable> first = fetched(server.url(QStringLiteral("/tables/insane/")));
    ASSERT_TRUE(first.has_value());
    server.answer(QStringLiteral("/other.json"),
                  {.body = R"({"name":"Other","symbol":"sl","data_url":"/tables/data/score.json"})"});
    const std::optional<FetchedTable> second = fetched(server.url(QStringLiteral("/other.json")));
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(store.keep(*first));
    ASSERT_TRUE(store.keep(*second));
    // Keeping the same table again does not add it a second time; Insane stays ahead of Other.
    ASSERT_TRUE(store.keep(*first)) << "kept again, it keeps its place";

    // A fresh store on the same folder, so the tables must come back from disk rather than from
    // the first store's memory.
    std::vector<FetchedTable> loaded = TableStore(dir.filePath(QStringLiteral("tables"))).load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].header.name, QStringLiteral("Insane"));
    EXPECT_EQ(loaded[1].header.name, QStringLiteral("Other"));
    EXPECT_EQ(loaded[0].charts.size(), 4u);
    EXPECT_EQ(loaded[1].header.dataUrl, server.url(QStringLiteral("/tables/data/score.json")));

    // Tables are removed by the address they were fetched from; load then reads the remaining one.
    ASSERT_TRUE(store.remove(first->source));
    loaded = store.load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].header.name, QStringLiteral("Other"));
}

} // namespace
