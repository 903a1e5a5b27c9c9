#include "player/keysoundcheck.h"

#include "archive/extractionbudget.h"
#include "archive/modarcglobal.h"
#include "chart/charttext.h"
#include "player/chart.h"
#include "player/loader.h"
#include "support/globals.h"
#include "support/modgeneral.h"

#include <QSet>
#include <memory>

namespace modBMPlay {

KeysoundCheck checkKeysounds(const QString& path) {
    KeysoundCheck check;
    // The player's own tables, made for this chart alone.
    const auto read = std::make_unique<Chart>();
    QByteArray bytes;
    if (const auto form = splitArchiveForm(path)) {
        // Without a private temporary folder there is nowhere to take it out to.
        if (sTempPath.isEmpty() || !modGeneral::FileExists(form->archive)) return check;
        modArcGlobal::DetectArchiver(form->archive);
        read->archive = oArc;
        if (!read->archive) return check;
        // A chart beyond the size that is read is not worth taking out.
        arc::ExtractionBudget chartOnly(arc::kMaxExtractBytes, charttext::kMaxChartBytes);
        const arc::ExtractionBudgetScope drawOn(chartOnly);
        ExtractedMembers copy;
        copy.extract(*read->archive, form->archive, {form->inner});
        const QString file = copy.fileOf(form->inner);
        if (file.isEmpty()) return check;
        bytes = readChartFile(file);
        read->SamplePrefix = form->archive + QLatin1Char('>') + form->innerFolder;
    } else {
        if (!modGeneral::FileExists(path)) return check;
        bytes = readChartFile(path);
        read->SamplePrefix = path.first(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    readChartBytes(bytes, chartFormatOf(path), *read);
    check.chartRead = true;

    // A file named under several numbers is one keysound, and names are
    // matched without regard to letter case, so KICK.wav and kick.wav are one.
    QSet<QString> seen;
    for (const QString& name : read->SampleName) {
        if (name.isEmpty()) continue;
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        ++check.named;
        if (findSample(read->keysounds, read->archive.get(), read->SamplePrefix, name)) continue;
        ++check.missing;
        if (check.firstMissing.size() < KeysoundCheck::kShownNames)
            check.firstMissing.append(name.sliced(read->SamplePrefix.size()));
    }
    return check;
}

} // namespace modBMPlay
