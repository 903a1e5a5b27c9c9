// Arbitrary bytes as the companion of a list file, applied to a small
// catalogue whose entries are named "0" to "7" (dated 0), so that records
// can find them. A companion that does not read leaves the catalogue as it
// was; one that does gives values only to entries it names, and the
// catalogue's own companion, written and applied to the same entries
// without values, gives them back bit for bit.
#include "catalogue/identityfilecodec.h"
#include "tablecheck.h"

#include <cstdint>

using fuzzcheck::check;
using fuzzcheck::sameTables;

namespace {

constexpr int kEntries = 8;

CatalogueTables namedEntries() {
    CatalogueTables tables;
    tables.entries.resize(kEntries + 1);
    for (int i = 1; i <= kEntries; ++i)
        tables.entries[size_t(i)].FileName = QString::number(i - 1);
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CatalogueTables blank = namedEntries();
    CatalogueTables tables = blank;
    const std::optional<qint32> given = identityfile::apply(bytes, tables);
    if (!given) {
        check(sameTables(tables, blank));
        return 0;
    }
    check(*given >= 0 && *given <= kEntries);

    CatalogueTables again = blank;
    const std::optional<qint32> back = identityfile::apply(identityfile::toBytes(tables), again);
    check(back.has_value());
    check(sameTables(again, tables));
    return 0;
}
