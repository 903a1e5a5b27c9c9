#pragma once
// The texts of the chart properties: which value each line shows and how
// numbers, flags and dates are printed. Kept apart from the dialog so that
// the texts can be checked without drawing them.

#include "player/keysoundcheck.h"
#include "support/records.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

struct PropertyLine {
    QString label; // empty for a blank line
    QString value;
};

namespace propertytext {

// A number as the printing of a number shows it: a blank where a minus sign
// would stand, the number in general format, a blank after it.
QString number(double value);
// -1 (and any other non-zero value) is True, 0 False.
QString flag(qint16 value);
// A day count from 30 December 1899 (the fraction the time of day) in the
// locale's date and time formats; a zero date part is left out, and so is a
// zero time part when there is a date, so 0 shows as midnight alone.
QString date(double days, const QLocale& locale);
// The window caption: the file's name (for a chart in an archive the
// archive's file name, ">" and the member path) and " のプロパティ".
QString caption(const QString& fileName);
// A digest as tables write it; a note that says how to get it when it is not known yet.
QString digest(const ChartIdentity& identity, const QString& hex);
// How many of the sound files the chart names cannot be found, of how many,
// and the first few of them: " 2 / 40   kick.wav, snare.ogg".
QString missingKeysounds(const modBMPlay::KeysoundCheck& check);
// The tables and levels that hold the chart ("Insane ★12, Normal ☆9"); "-"
// for a chart no table names.
QString tablePlaces(const QStringList& places);
// The lines, blank ones included: the eighteen of the header values, then
// the digests, the keysounds that cannot be found and the places of the
// chart in the difficulty tables.
inline constexpr int kLineCount = 24;
std::vector<PropertyLine> lines(const BMSData& chart, const QLocale& locale,
                                const modBMPlay::KeysoundCheck& keysounds, const QStringList& places = {});

} // namespace propertytext
