#include "archive/modarcglobal.h"

#include "archive/carc7zip.h"
#include "archive/carccab.h"
#include "archive/carcunlha.h"
#include "archive/carcunrar.h"
#include "archive/carcunzip.h"
#include "archive/scratchfiles.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <memory>

namespace modArcGlobal {
namespace {

template <typename Wrapper> bool claimIfRecognised(const QString& path) {
    if (!Wrapper().CheckArchive(path)) return false;
    oArc = std::make_shared<Wrapper>();
    return true;
}

} // namespace

void DetectArchiver(const QString& path) {
    oArc.reset();
    claimIfRecognised<cArcUnlha>(path) || claimIfRecognised<cArcUnzip>(path) ||
        claimIfRecognised<cArcCAB>(path) || claimIfRecognised<cArcUnrar>(path) ||
        claimIfRecognised<cArc7zip>(path);
}

QString ScratchFolder() {
    return sTempPath + QStringLiteral("bmtmp/");
}

void CleanScratchFolder() {
    platform::status(QCoreApplication::translate("modArcGlobal", "Cleaning up Temprary directory..."));
    // Without a private temporary folder nothing was extracted, and a scratch
    // folder relative to the working folder is not ours to empty.
    if (sTempPath.isEmpty()) return;
    arc::removeFilesIn(ScratchFolder());
}

} // namespace modArcGlobal
