#pragma once
// Finding the file that a chart names for a keysound.
//
// Charts are written on a system whose file names ignore letter case and use
// "\" between folders, and chart packs often ship OGG, FLAC or MP3 files under
// the WAV names their charts give. So a name is matched without regard to
// case, with "\" as well as "/" between folders, and when nothing answers to
// it, the same name is tried with the other extensions of ".wav", ".ogg",
// ".flac" and ".mp3", in that order. Each folder, and each archive, is listed
// once and the listing kept for the chart that plays: no name costs a lookup
// on disk of its own.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class cArc;

class KeysoundLookup {
public:
    // The file in folder (ending in "/") that the chart's name designates;
    // empty when there is none.
    QString inFolder(const QString& folder, const QString& name);
    // The member of the archive that innerFolder (ending in "/", or empty)
    // followed by the name designates, as its path inside the archive; empty
    // when there is none. The wrapper lists the archive the first time.
    QString inArchive(cArc& wrapper, const QString& archive, const QString& innerFolder, const QString& name);

    // The name as written, then with each other extension: what a lookup tries.
    static QStringList candidates(const QString& name);

private:
    // Real names by their case-folded form; exact names win over folded ones.
    struct Listing {
        QHash<QString, QString> byFolded;
        QString find(const QString& name) const;
        void add(const QString& real);
    };

    const Listing& folderListing(const QString& folder);
    QString resolveParts(const QString& folder, const QStringList& parts);

    QHash<QString, Listing> folders_;
    QHash<QString, Listing> archives_;
};

// Where a sample's sound comes from: a file on disk, or a member of the
// chart's archive.
struct SampleSource {
    QString archive; // empty for a file on disk
    QString path;    // the file on disk, or the member's path inside the archive

    QString key() const { return archive.isEmpty() ? path : archive + QLatin1Char('>') + path; }
};

// The source that a sample name designates, found as the same chart would
// find it in a folder: from the chart's own folder (inside the archive, for
// an archive chart), letter case and extensions as above. The name is as the
// chart readers make it: the prefix (the chart's folder, or the archive ">"
// the chart's folder inside it) followed by the name the chart gives.
// `archive` is the wrapper of the chart's archive (null for a chart in a
// folder); it lists the archive, and extracts nothing. Nothing when no file
// answers to the name.
std::optional<SampleSource> findSample(KeysoundLookup& lookup, cArc* archive, const QString& prefix,
                                       const QString& name);
