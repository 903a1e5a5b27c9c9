#pragma once
// The content of a catalogue as the list file holds it: the reserved area and
// the two tables with their blank slot 0. Shared by the catalogue, the list-file
// reader and writer, and the converter.

#include "support/records.h"

#include <QByteArray>
#include <vector>

struct CatalogueTables {
    static constexpr int kListInfoSize = 128;

    QByteArray listInfo = QByteArray(kListInfoSize, '\0');   // reserved area, kept as bytes
    std::vector<DirData> dirs;        // empty, or slot 0 (blank) and the folders 1..n
    std::vector<BMSData> entries;     // empty, or slot 0 (blank) and the entries 1..n

    qint32 dirCount() const { return dirs.empty() ? 0 : qint32(dirs.size() - 1); }
    qint32 entryCount() const { return entries.empty() ? 0 : qint32(entries.size() - 1); }

    friend bool operator==(const CatalogueTables&, const CatalogueTables&) = default;
};
