#pragma once
// The catalogue as UTF-8 text, one line per folder and one per entry with
// every field, separated by tabs, so that a catalogue can be edited in any
// text editor and compared line by line. The format is described in the
// README ("The text form of a catalogue").

#include "catalogue/tables.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace textcatalogue {

// The first line of a text catalogue: form 2, which is written, gives each
// entry its chart's md5 and sha256 after FileDate; form 1, still read, has
// no digests.
inline constexpr char kMagicLine[] = "vesk-catalogue\t2";
inline constexpr char kMagicLineForm1[] = "vesk-catalogue\t1";

// True when the data begins with the first line of a text catalogue of
// either form (after an optional UTF-8 byte order mark).
bool looksLikeText(QByteArrayView bytes);

// Form 2, with the digests the entries' identities hold (empty fields for
// those not known).
QByteArray toText(const CatalogueTables& tables);

// Reads a text catalogue of either form; the entries of form 2 get the
// digests it gives. On failure returns false and says what and where in
// `error` (line numbers from 1); `tables` is then not to be used.
bool fromText(QByteArrayView bytes, CatalogueTables& tables, QString& error);

} // namespace textcatalogue
