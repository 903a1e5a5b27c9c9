#include "player/scratchextract.h"

#include "archive/carc.h"
#include "archive/commandline.h"
#include "archive/memberselection.h"
#include "archive/modarcglobal.h"
#include "support/errors.h"
#include "support/modgeneral.h"
#include "support/modsub.h"

#include <QFile>

namespace modBMPlay {
namespace {

// The archiver's command: its extract switches, the archive and the scratch
// folder, each quoted when needed (a temporary folder may hold a blank), then
// what to extract.
bool extractIntoScratch(cArc& wrapper, const QString& archive, const QString& selection) {
    const QString command = wrapper.DefaultCommand() + QLatin1Char(' ') + arc::quoteForCommand(archive) +
                            QLatin1Char(' ') + arc::quoteForCommand(modArcGlobal::ScratchFolder()) +
                            QLatin1Char(' ') + selection;
    try {
        wrapper.setCommandLine(command);
    } catch (const VeskError&) {
        return false;
    }
    return true;
}

// A name for the member's copy that no member and no other copy has; the
// extension stays, for the decoders that go by it.
QString copyNameFor(const QString& member) {
    const QString ownName = modSub::GetNamePart(QString(member).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const qsizetype dot = ownName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? ownName.sliced(dot) : QString();
    return modSub::GetNamePart(modSub::GetTempName()) + extension;
}

} // namespace

std::optional<ArchiveForm> splitArchiveForm(const QString& path) {
    const qsizetype mark = modGeneral::ArchiveMark(path);
    if (mark < 0) return std::nullopt;
    ArchiveForm form;
    form.archive = path.first(mark);
    form.inner = path.sliced(mark + 1);
    form.innerFolder = form.inner.first(form.inner.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype nameStart =
        std::max(form.inner.lastIndexOf(QLatin1Char('/')), form.inner.lastIndexOf(QLatin1Char('\\'))) + 1;
    form.name = form.inner.sliced(nameStart);
    return form;
}

bool extractMember(cArc& wrapper, const QString& archive, const QString& member) {
    return extractIntoScratch(wrapper, archive, arc::quoteForCommand(member));
}

ExtractedMembers& ExtractedMembers::operator=(ExtractedMembers&& other) noexcept {
    if (this != &other) {
        clear();
        files_ = std::exchange(other.files_, {});
    }
    return *this;
}

ExtractedMembers::~ExtractedMembers() {
    clear();
}

bool ExtractedMembers::extract(cArc& wrapper, const QString& archive, const QStringList& members) {
    clear();
    if (members.isEmpty()) return true;
    // The member list names each member and the copy it becomes; a member
    // whose name holds a line break cannot be a line of it, and goes on the
    // command line under its own name.
    QByteArray list;
    QString onCommandLine;
    QHash<QString, QString> names;
    for (const QString& member : members) {
        if (member.contains(QLatin1Char('\n')) || member.contains(QLatin1Char('\r'))) {
            onCommandLine += QLatin1Char(' ') + arc::quoteForCommand(member);
            names.insert(member, arc::bareMemberName(member).toString());
        } else {
            const QString copy = copyNameFor(member);
            list += arc::memberListLine(member, copy);
            names.insert(member, copy);
        }
    }
    const QString listFile = modSub::GetTempName();
    QFile file(listFile);
    if (listFile.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(list);
    file.close();
    const bool called = extractIntoScratch(
        wrapper, archive, onCommandLine.trimmed() + QStringLiteral(" @") + arc::quoteForCommand(listFile));
    QFile::remove(listFile);
    const QString scratch = modArcGlobal::ScratchFolder();
    for (auto named = names.cbegin(); named != names.cend(); ++named)
        if (QFile::exists(scratch + *named)) files_.insert(named.key(), scratch + *named);
    return called;
}

QString ExtractedMembers::fileOf(const QString& member) const {
    return files_.value(member);
}

void ExtractedMembers::discard(const QString& member) {
    if (const auto file = files_.constFind(member); file != files_.cend()) {
        QFile::remove(*file);
        files_.erase(file);
    }
}

void ExtractedMembers::clear() {
    for (const QString& file : std::as_const(files_))
        QFile::remove(file);
    files_.clear();
}

} // namespace modBMPlay
