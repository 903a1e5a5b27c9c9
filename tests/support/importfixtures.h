#pragma once
// Chart folders and packs as users drop them: small charts whose title says
// which file they are, written as code page 932 text into folders made on the
// way, and large generated trees of realistic charts for the benchmarks.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// A short chart with these header values and one measure of notes.
QByteArray simpleChart(const QString& title, const QString& artist = QString());

// Writes simpleChart(title) to path, making its folders; false on failure.
bool writeChart(const QString& path, const QString& title);

// A collection tree of realistic charts (30 to 120 KB each) under root:
// collections "collection NN", each with song folders "song NNN", each with
// chartsPerSong charts named "chart N.bms". Returns the chart paths in the
// order a folder walk finds them, or nothing when a write failed.
QStringList writeCollectionTree(const QString& root, int collections, int songsPerCollection,
                                int chartsPerSong);

} // namespace testsupport
