/*
 * Builds catalogue tables with the given numbers of folders and entries, every field worked out
 * from its index and the seed, so the same arguments always give the same tables. Both vectors
 * hold one slot more than asked and are filled from index 1, leaving index 0 default. Folder
 * parents and entry fields vary by modulo of the index.
 */
#include "catalogues.h"

namespace testsupport {

CatalogueTables generatedCatalogue(int entries, int folders, quint32 seed) {
    CatalogueTables tables;
    // Index 0 stays a default folder; ids run 1 to folders.
    tables.dirs.resize(std::size_t(folders) + 1);
    for (int id = 1; id <= folders; ++id) {
        DirData& dir = tables.dirs[std::size_t(id)];
        dir.Name = QStringLiteral("パック %1-%2").arg(seed).arg(id);
        // Every fourth folder inside the one before it.
        dir.Parent = qint16(id % 4 == 0 ? id - 1 : 0);
    }
    tables.entries.resize(std::size_t(entries) + 1);
    for (int i = 1; i <= entries; ++i) {
        BMSData& e = tables.entries[std::size_t(i)];
        // Entries spread over folders 1 to folders in turn, e.g. with 3 folders entry 1 goes to
        // folder 2 and entry 2 to folder 3; with no folders every entry has folder 0.
        e.DirID = folders > 0 ? 1 + i % folders : 0;
        e.Title = QStringLiteral("星の降る夜に %1 [%2]").arg(i).arg(seed);
        e.Artist = QStringLiteral("はるか feat. %1").arg(i % 97);
        e.Genre = QStringLiteral("トランス");
        e.BPM = 120.0f + float((i + seed) % 100);
        e.Player = quint8(1 + i % 3);
        e.PlayLevel = quint8(i % 13);
        e.Rank = quint8(i % 4);
        e.WavCount = quint8(i % 255);
        e.Total = qint16(200 + i % 300);
        e.Length = 60000 + i % 180000;
        e.KeySlotCount = qint16(i % 2000);
        // Every fifth entry gets an archive-form name, the archive path and the member path joined
        // by ">".
        e.FileName = i % 5 == 0 ? QStringLiteral("/packs/pack%1.zip>song/%2.bme").arg(seed).arg(i)
                                : QStringLiteral("/charts/pack%1/song%2/chart.bms").arg(seed).arg(i);
        // Each entry is 1/86400 later than the one before, so entry 86400 has 45001.0.
        e.FileDate = 45000.0 + i / 86400.0;
    }
    return tables;
}

} // namespace testsupport
