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

// The first line of every text catalogue.
inline constexpr char kMagicLine[] = "vesk-catalogue\t1";

// True when the data begins with the first line of a text catalogue (after an
// optional UTF-8 byte order mark).
bool looksLikeText(QByteArrayView bytes);

QByteArray toText(const CatalogueTables& tables);

// Reads a text catalogue. On failure returns false and says what and where
// in `error` (line numbers from 1); `tables` is then unspecified.
bool fromText(QByteArrayView bytes, CatalogueTables& tables, QString& error);

} // namespace textcatalogue
