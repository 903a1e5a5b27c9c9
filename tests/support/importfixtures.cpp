/*
 * Builds chart fixtures: a short chart text whose title and optional artist are encoded as code
 * page 932, a helper that writes it after making its folder, and a generated tree of realistic
 * charts for larger tests.
 */
#include "importfixtures.h"

#include "archivewriters.h"
#include "chartwriter.h"
#include "support/cp932.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

QByteArray simpleChart(const QString& title, const QString& artist) {
    QByteArray text = "#PLAYER 1\r\n#GENRE test\r\n";
    // Titles outside code page 932 come out as marked UTF-8, so a title like café starts with EF
    // BB BF.
    text += "#TITLE " + cp932::encode(title) + "\r\n";
    // An empty artist leaves the #ARTIST line out altogether.
    if (!artist.isEmpty()) text += "#ARTIST " + cp932::encode(artist) + "\r\n";
    text += "#BPM 150\r\n#PLAYLEVEL 3\r\n#RANK 2\r\n#WAV01 kick.wav\r\n#00111:01010101\r\n";
    return text;
}

bool writeChart(const QString& path, const QString& title) {
    // mkpath runs first and short-circuits, so a folder that cannot be made means nothing is
    // written.
    return QDir().mkpath(QFileInfo(path).path()) && writeBytes(path, simpleChart(title));
}

QStringList writeCollectionTree(const QString& root, int collections, int songsPerCollection,
                                int chartsPerSong) {
    QStringList paths;
    // One seed runs across the whole tree, starting at 1, so each chart gets its own seed and
    // every run builds the same tree.
    quint32 seed = 1;
    for (int c = 0; c < collections; ++c) {
        for (int s = 0; s < songsPerCollection; ++s) {
            // Collection numbers are padded to two digits and song numbers to three, giving names
            // like collection 03/song 007.
            const QString song = QStringLiteral("%1/collection %2/song %3")
                                     .arg(root)
                                     .arg(c, 2, 10, QLatin1Char('0'))
                                     .arg(s, 3, 10, QLatin1Char('0'));
            // Any failed folder or write returns an empty list, dropping the paths already
            // collected.
            if (!QDir().mkpath(song)) return {};
            for (int n = 0; n < chartsPerSong; ++n) {
                const QString path = song + QStringLiteral("/chart %1.bms").arg(n);
                if (!writeFile(path, makeRealisticChart(seed++).bytes)) return {};
                paths.append(path);
            }
        }
    }
    return paths;
}

} // namespace testsupport
