// Feeds arbitrary bytes to the list-file reader as a load does: the header
// check, the tables, and the mending of folders and entries that point
// nowhere. Beyond not crashing, checks what the catalogue relies on: both
// tables keep their blank slot 0, every folder is reachable from the root
// once mended, every entry sits in a folder that exists, a file read whole
// writes back to bytes that read whole again with the same records, and any
// bytes as a text encode back to themselves, whole or cut.
#include "catalogue/listfilecodec.h"
#include "catalogue/tables.h"
#include "support/cp932.h"
#include "tablecheck.h"

#include <cstdint>

namespace {

using fuzzcheck::check;
using fuzzcheck::sameTables;

void checkRewrite(const CatalogueTables& tables) {
    const listfile::Decoded again = listfile::fromBytes(listfile::toBytes(tables));
    check(again.complete);
    check(listfile::headerMatches(listfile::toBytes(again.tables)));
    check(sameTables(again.tables, tables));
}

void checkReachable(const CatalogueTables& tables) {
    const auto subfolders = subfolderLists(tables);
    check(folderSubtree(subfolders, 0).size() == size_t(tables.dirCount()) + 1);
    for (size_t i = 1; i < tables.entries.size(); ++i)
        check(tables.entries[i].DirID >= 0 && tables.entries[i].DirID <= tables.dirCount());
}

// The bytes as one text come back whole, and cut to a limit (taken from the
// first byte) they come back as the start of themselves, which loads and
// saves unchanged again.
void checkTextBytes(QByteArrayView bytes) {
    const QString text = cp932::decodeLossless(bytes);
    check(cp932::encode(text) == bytes);
    const qsizetype limit = bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[0]);
    const QByteArray cut = cp932::encode(text, limit);
    check(cut.size() <= limit && bytes.startsWith(cut));
    check(cp932::encode(cp932::decodeLossless(cut)) == cut);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    listfile::headerMatches(bytes);
    checkTextBytes(bytes);

    listfile::Decoded decoded = listfile::fromBytes(bytes);
    check(!decoded.tables.dirs.empty() && !decoded.tables.entries.empty());
    check(decoded.tables.dirs[0] == DirData{} && decoded.tables.entries[0] == BMSData{});
    check(decoded.tables.listInfo.size() == CatalogueTables::kListInfoSize);
    check(decoded.tables.dirCount() <= listfile::kMaxFolders);
    if (decoded.complete) checkRewrite(decoded.tables);

    reattachStrays(decoded.tables);
    checkReachable(decoded.tables);
    return 0;
}
