#pragma once
// Charts and samples inside archives: the archive form of a path (archive,
// ">", path inside the archive with "/" between folders) and the extractions
// into the scratch folder, through an archiver wrapper.

#include <QString>
#include <optional>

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

// Extracts every member of the archive, without their folders, into the
// scratch folder. False when the archiver could not be called.
bool extractWholeArchive(cArc& wrapper, const QString& archive);
// Extracts the one member (its path inside the archive) into the scratch folder.
bool extractMember(cArc& wrapper, const QString& archive, const QString& member);

} // namespace modBMPlay
