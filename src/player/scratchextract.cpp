#include "player/scratchextract.h"

#include "archive/carc.h"
#include "archive/modarcglobal.h"
#include "support/errors.h"
#include "support/modgeneral.h"
#include "support/modsub.h"

namespace modBMPlay {
namespace {

// The archiver's command: its extract switches, the archive and the scratch
// folder, each quoted when it holds a blank (a temporary folder may), then
// what to extract.
bool extractIntoScratch(cArc& wrapper, const QString& archive, const QString& selection) {
    const QString command = wrapper.DefaultCommand() + QLatin1Char(' ') + modSub::QuotePath(archive) +
                            QLatin1Char(' ') + modSub::QuotePath(modArcGlobal::ScratchFolder()) +
                            QLatin1Char(' ') + selection;
    try {
        wrapper.setCommandLine(command);
    } catch (const VeskError&) {
        return false;
    }
    return true;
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

bool extractWholeArchive(cArc& wrapper, const QString& archive) {
    return extractIntoScratch(wrapper, archive, QStringLiteral("*.*"));
}

bool extractMember(cArc& wrapper, const QString& archive, const QString& member) {
    return extractIntoScratch(wrapper, archive, modSub::QuotePath(member));
}

} // namespace modBMPlay
