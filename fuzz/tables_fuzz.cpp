// Arbitrary bytes as the documents of a difficulty table: the page, the
// header and the data. Nothing may crash, hang or take unbounded memory;
// every chart kept names a well-formed hash, and the levels in order name
// every level once.
#include "tablecheck.h"
#include "tables/tableformat.h"

#include <QSet>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzcheck::check;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QUrl base(QStringLiteral("https://example.org/tables/index.html"));
    tables::headerUrlOfPage(bytes, base);
    const std::optional<tables::TableHeader> header = tables::parseHeader(bytes, base);
    const std::optional<std::vector<tables::TableChart>> charts = tables::parseData(bytes);
    if (!charts) return 0;
    for (const tables::TableChart& chart : *charts)
        check((chart.md5.size() == 32 || chart.md5.isEmpty()) &&
              (chart.sha256.size() == 64 || chart.sha256.isEmpty()) &&
              !(chart.md5.isEmpty() && chart.sha256.isEmpty()));
    const QStringList levels = tables::levelsInOrder(header.value_or(tables::TableHeader{}), *charts);
    check(QSet<QString>(levels.cbegin(), levels.cend()).size() == levels.size());
    for (const tables::TableChart& chart : *charts)
        check(levels.contains(chart.level));
    return 0;
}
