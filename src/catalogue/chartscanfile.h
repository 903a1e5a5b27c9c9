#pragma once
// The file side of the chart header scan: finds the file that a catalogue path
// names (a plain path, or the extracted copy of an archive member), reads it in
// one piece and fills an entry from it. clsBMSList::ScanChart is this plus the
// status line and the entry slot.

#include "support/records.h"

#include <QString>
#include <optional>

// Fills entry from the chart that Path names and files it under folder toDir.
// Path is a plain path or the archive form (archive path ">" member path); for
// the archive form the member must have been extracted under its own name into
// sTempPath, and that copy is deleted afterwards. When there is no file the
// entry is left as it was.
void scanChartFile(const QString& Path, qint32 toDir, BMSData& entry);

// The same for a file the caller has found: fills entry from the chart in file,
// with the digests of its bytes, names it Path and files it under toDir. An
// extracted copy of an archive member gets no date (the member has none of
// its own) and is deleted once read. Touches nothing but its arguments, so
// scans may run on several threads.
enum class ChartCopy { Plain, Extracted };
void scanChartFrom(const QString& file, const QString& Path, qint32 toDir, ChartCopy copy, BMSData& entry);

// The date the catalogue gives a file: its last change in local time, as days
// since 30 December 1899 with the time of day (to the second) as the
// fraction; nothing when the file has no date (it is gone).
std::optional<double> catalogueFileDate(const QString& file);

// Reads the chart in file for its digests alone; false, with the identity's
// digests left unknown, when the file cannot be read whole or is beyond the
// size of a chart.
bool digestChartFile(const QString& file, ChartIdentity& identity);
