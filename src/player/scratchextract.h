#pragma once
// Charts and samples inside archives: the archive form of a path (archive,
// ">", path inside the archive with "/" between folders) and the extractions
// into the scratch folder, through an archiver wrapper.
//
// Only what the chart that plays needs is taken out: the chart itself, then
// the samples its names designate inside the archive (in its own folder
// there, as in a folder on disk), each once and under a name of its own, so
// that one song's "kick.wav" never stands in for another's.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class cArc;

namespace modBMPlay {

struct ArchiveForm {
    QString archive;     // the text before the ">" that marks the archive form
    QString inner;       // the text after it
    QString innerFolder; // inner up to and including its last "/"; empty when it has none
    QString name;        // inner after its last "/" or "\"
};

// The parts of an archive-form path; nothing for a plain path. Since ">" may
// appear in names here, modGeneral::ArchiveMark tells which ">" is the mark.
std::optional<ArchiveForm> splitArchiveForm(const QString& path);

// Extracts the one member (its path inside the archive) into the scratch
// folder under its bare name. False when the archiver could not be called.
bool extractMember(cArc& wrapper, const QString& archive, const QString& member);

// Members of one archive taken out together into the scratch folder, each
// under a name no other member shares; the files go when this goes, or one
// by one as they are used.
class ExtractedMembers {
public:
    ExtractedMembers() = default;
    ExtractedMembers(ExtractedMembers&& other) noexcept
        : files_(std::exchange(other.files_, {})) {}
    // The files this held before go first.
    ExtractedMembers& operator=(ExtractedMembers&& other) noexcept;
    ~ExtractedMembers();

    // Takes the members (paths inside the archive) out in one pass through
    // the archive. False when the archiver could not be called.
    bool extract(cArc& wrapper, const QString& archive, const QStringList& members);
    // Where the member lies extracted; empty when it is not (or no more).
    QString fileOf(const QString& member) const;
    // Deletes the member's file: its sound is in memory now.
    void discard(const QString& member);
    // Deletes every file left.
    void clear();

private:
    QHash<QString, QString> files_; // by member path
};

} // namespace modBMPlay
