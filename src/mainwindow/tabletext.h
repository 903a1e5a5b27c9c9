#pragma once
// The texts the window shows for difficulty tables: the properties of a
// chart the catalogue does not hold, and the status line of a level on show.

#include "mainwindow/propertytext.h"
#include "tables/loadedtable.h"

#include <QStringList>
#include <vector>

namespace tabletext {

// What the table tells of a chart the catalogue does not hold: its title,
// artist, table and level, digests, and where to get it.
std::vector<PropertyLine> missingChart(const tables::LoadedTable& table, size_t chart);
// "12 / 40 charts of ★12 in the catalogue".
QString levelStatus(qsizetype present, qsizetype listed, const QString& label);

} // namespace tabletext
