// Arbitrary bytes as the converter's text form of a catalogue. Text that
// reads gives tables that write to a list file and read back unchanged, and
// to text that reads back to the same tables; text that does not read says
// where.
#include "../tools/vskfcvt/textcatalogue.h"
#include "catalogue/listfilecodec.h"
#include "tablecheck.h"

#include <cstdint>

using fuzzcheck::check;
using fuzzcheck::sameTables;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    textcatalogue::looksLikeText(bytes);
    CatalogueTables tables;
    QString error;
    if (!textcatalogue::fromText(bytes, tables, error)) {
        check(!error.isEmpty());
        return 0;
    }
    const QByteArray text = textcatalogue::toText(tables);
    check(textcatalogue::looksLikeText(text));
    CatalogueTables again;
    check(textcatalogue::fromText(text, again, error));
    check(sameTables(again, tables));
    check(textcatalogue::toText(again) == text);

    // The list file written from the text loads whole and saves to the same
    // bytes. (A character written as its bytes, "\x87\x90", reads back from
    // the list file as the character in that form: other code units, the
    // same bytes.)
    const QByteArray list = listfile::toBytes(tables);
    const listfile::Decoded decoded = listfile::fromBytes(list);
    check(decoded.complete);
    check(listfile::toBytes(decoded.tables) == list);
    return 0;
}
