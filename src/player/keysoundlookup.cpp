/*
 * Resolves a chart's keysound names to real files in a folder, or to members of an archive,
 * ignoring letter case, accepting "\" as well as "/", and trying the other audio extensions.
 * candidates gives the names to try. inFolder walks each name one part at a time through folder
 * listings cached by folderListing. inArchive lists the archive's members once through the cArc
 * wrapper and matches whole member paths. Both caches last as long as the KeysoundLookup, so later
 * changes on disk are not seen. findSample decides which of the two lookups applies and wraps the
 * result as a SampleSource.
 */
#include "player/keysoundlookup.h"

#include "archive/carc.h"
#include "player/scratchextract.h"
#include "support/errors.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// candidates appends the alternative names in this order.
const QLatin1StringView kExtensions[] = {QLatin1StringView(".wav"), QLatin1StringView(".ogg"),
                                         QLatin1StringView(".flac"), QLatin1StringView(".mp3")};

// The parts of a name between its "/" and "\" separators; empty parts (a
// doubled separator) say nothing.
QStringList nameParts(const QString& name) {
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// "." and ".." mean inside an archive what they mean in a folder; nothing
// when the name climbs out of the archive.
std::optional<QStringList> withoutDotParts(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts) {
        if (part == u".") continue;
        if (part != u"..") {
            kept.append(part);
        } else if (kept.isEmpty()) {
            return std::nullopt;
        } else {
            kept.removeLast();
        }
    }
    return kept;
}

QString memberPathOf(cArc& wrapper, qint16 index) {
    // Backslashes become "/" so member paths compare with the "/"-joined names that inArchive
    // builds.
    QString folder = wrapper.filepath(index);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + wrapper.Filename(index);
}

} // namespace

// For "snd\kick.WAV", the dot comes after the last separator, so the stem is "snd\kick". The tries
// are the name itself, then ".ogg", ".flac" and ".mp3"; ".wav" is skipped because it equals the
// written extension ignoring case. In "v1.0/kick" the dot is inside a folder name, so the
// extensions are added to the whole name.
QStringList KeysoundLookup::candidates(const QString& name) {
    const qsizetype lastSeparator =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > lastSeparator;
    const QString stem = hasExtension ? name.first(dot) : name;
    const QString written = hasExtension ? name.sliced(dot) : QString();
    QStringList tried{name};
    for (QLatin1StringView extension : kExtensions)
        if (written.compare(extension, Qt::CaseInsensitive) != 0) tried << stem + extension;
    return tried;
}

QString KeysoundLookup::Listing::find(const QString& name) const {
    // Exact names are kept under themselves too, so "Kick.wav" beside
    // "kick.wav" is found as written.
    if (const auto exact = byFolded.constFind(name); exact != byFolded.cend()) return *exact;
    // QHash::value gives an empty string for a missing key, which callers read as "not found".
    return byFolded.value(name.toCaseFolded());
}

void KeysoundLookup::Listing::add(const QString& real) {
    byFolded.insert(real, real);
    // When two real names fold alike, the later insert takes over the folded key, but each is
    // still found by its exact name.
    byFolded.insert(real.toCaseFolded(), real);
}

// The cache is keyed by the folder string as given. A folder that cannot be listed caches an empty
// listing. Folders, hidden and system entries are listed so that any part of a path can match.
const KeysoundLookup::Listing& KeysoundLookup::folderListing(const QString& folder) {
    auto listed = folders_.find(folder);
    if (listed == folders_.end()) {
        Listing listing;
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& real : names)
            listing.add(real);
        listed = folders_.insert(folder, std::move(listing));
    }
    return *listed;
}

// folder must end in "/", since each part is appended to it directly. For "/songs/" with ["SND",
// "Kick.wav"], the listing of "/songs/" gives "snd", and the listing of "/songs/snd/" gives
// "kick.wav". The result is "/songs/snd/kick.wav", kept only if it is a file and not a folder.
QString KeysoundLookup::resolveParts(const QString& folder, const QStringList& parts) {
    QString path = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // "." and ".." mean what they mean on every system.
        QString real = part == u"." || part == u".." ? part : folderListing(path).find(part);
        // One part with no match ends this candidate; inFolder then tries the next one.
        if (real.isEmpty()) return {};
        path += real;
        if (i + 1 < parts.size()) path += QLatin1Char('/');
    }
    return QFileInfo(path).isFile() ? path : QString();
}

QString KeysoundLookup::inFolder(const QString& folder, const QString& name) {
    for (const QString& candidate : candidates(name)) {
        const QStringList parts = nameParts(candidate);
        // A name made only of separators has no parts, and the lookup gives up without trying the
        // extension forms.
        if (parts.isEmpty()) return {};
        if (QString found = resolveParts(folder, parts); !found.isEmpty()) return found;
    }
    return {};
}

QString KeysoundLookup::inArchive(cArc& wrapper, const QString& archive, const QString& innerFolder,
                                  const QString& name) {
    auto listed = archives_.find(archive);
    if (listed == archives_.end()) {
        Listing members;
        try {
            // A listing that fails is cached empty, so the archive is not opened again for every
            // name.
            const qint16 count = wrapper.SetArcFile(archive, QStringLiteral("*.*"));
            for (qint16 i = 0; i < count; ++i)
                if (!wrapper.Filename(i).isEmpty()) members.add(memberPathOf(wrapper, i));
        } catch (const VeskError&) {
            // An archive that cannot be listed has no members to offer.
        }
        listed = archives_.insert(archive, std::move(members));
    }
    for (const QString& candidate : candidates(name)) {
        // The folder and the name are joined before dots are resolved, so the name may refer to
        // parent folders within innerFolder. Climbing out of the archive, or an empty path, ends
        // the whole lookup.
        const std::optional<QStringList> parts = withoutDotParts(nameParts(innerFolder + candidate));
        if (!parts || parts->isEmpty()) return {};
        if (QString found = listed->find(parts->join(QLatin1Char('/'))); !found.isEmpty()) return found;
    }
    return {};
}

std::optional<SampleSource> findSample(KeysoundLookup& lookup, cArc* archive, const QString& prefix,
                                       const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    // An archive-form name is looked up only inside its archive. Its inner part is already a full
    // member path, so no inner folder goes in front.
    if (const auto form = modBMPlay::splitArchiveForm(name)) {
        if (!archive) return std::nullopt;
        const QString member = lookup.inArchive(*archive, form->archive, QString(), form->inner);
        if (member.isEmpty()) return std::nullopt;
        return SampleSource{form->archive, member};
    }
    QString file;
    if (!prefix.isEmpty() && name.startsWith(prefix)) {
        file = lookup.inFolder(prefix, name.sliced(prefix.size()));
    } else {
        // Without the prefix, the name is split at its last "/". A name with no "/" gives slash 0,
        // so the folder is empty and the whole name is resolved.
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/')) + 1;
        file = lookup.inFolder(name.first(slash), name.sliced(slash));
    }
    if (file.isEmpty()) return std::nullopt;
    // "kick.wav" and ".\kick.wav" are one file, and so one sound.
    return SampleSource{QString(), QDir::cleanPath(file)};
}
