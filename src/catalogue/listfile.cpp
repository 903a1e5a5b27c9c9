// Saving the catalogue to a list file and loading it back, around the byte
// functions of the codec: the status texts, the timing, the converter for
// files of another layout, the message boxes, and the safety nets that keep
// the user's catalogue when a file is damaged, cannot be read, or a save fails.
#include "catalogue/bmslist.h"

#include "catalogue/identityfilecodec.h"
#include "catalogue/listfilecodec.h"
#include "support/atomicfile.h"
#include "support/modgeneral.h"
#include "support/platform.h"
#include "support/sidefiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <optional>

namespace {

const QString kConverterResult = QStringLiteral("cvtemp.$$$");

QString errorTitle() {
    return clsBMSList::tr("error");
}

QString converterResultPath() {
    return platform::programFolder() + QLatin1Char('/') + kConverterResult;
}

// The whole file in one read, or nothing when it cannot be read or is too
// large to be a list file.
bool readWholeFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > listfile::kMaxFileBytes) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Runs the converter on a file of another layout and waits for it to end,
// however long that takes. Its result, if any, is left in the program folder.
bool runConverter(const QString& listFile) {
    QProcess converter;
    converter.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/vskfcvt"));
    converter.setArguments({QFileInfo(listFile).absoluteFilePath()});
    converter.setWorkingDirectory(platform::programFolder());
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.setStandardOutputFile(QProcess::nullDevice());
    converter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    converter.start();
    if (!converter.waitForStarted(-1)) return false;
    converter.waitForFinished(-1);
    return true;
}

QString elapsedMs(qint64 start) {
    return QString::number(platform::tickCount() - start);
}

QString absolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString clsBMSList::keepFailedList(const QString& Filename) {
    if (support::keepDamagedCopy(Filename, listfile::kMaxFileBytes)) return {};
    if (const auto aside = support::moveAside(Filename, QStringLiteral(".unreadable")))
        return QLatin1Char('\n') + tr("The list file was moved, unchanged, to %1.").arg(*aside);
    if (!QFileInfo::exists(Filename)) return {};
    unreadList_ = absolutePath(Filename);
    return QLatin1Char('\n') + tr("The list file could not be moved aside either: it stays as it is at %1 "
                                  "and is not saved over when vesk ends.")
                                   .arg(Filename);
}

bool clsBMSList::ListSave(const QString& Filename, bool IgnoreError) {
    ShowStatus(tr("保存しています..."));
    const qint64 start = platform::tickCount();

    // A failed save leaves the previous list as it was.
    const bool ok = support::writeFileAtomically(Filename, listfile::toBytes(tables_));
    // The user chose to replace the file that could not be read.
    if (ok && absolutePath(Filename) == unreadList_) unreadList_.clear();
    const QString identitiesNote = ok ? saveIdentities(Filename) : QString();

    ShowStatus(tr("保存完了(%1ms)").arg(elapsedMs(start)) + identitiesNote);
    if (!ok && !IgnoreError)
        platform::messageBox(tr("an error occured in list saving process!"), errorTitle(),
                             platform::MsgIcon::Error);
    return ok;
}

bool clsBMSList::ListLoad(const QString& Filename, bool IgnoreError) {
    ShowStatus(tr("リストを開いています..."));
    if (!modGeneral::FileExists(Filename)) {
        if (!IgnoreError)
            platform::messageBox(tr("listfile %1is not exist.").arg(Filename), errorTitle(),
                                 platform::MsgIcon::Exclamation);
        return false;
    }
    ListClear();

    // The file is read once, header and tables together; the time a
    // conversion takes is not counted as the load's.
    qint64 start = platform::tickCount();
    QByteArray bytes;
    bool ok = readWholeFile(Filename, bytes);
    // The list's values that its layout has no room for lie beside the file
    // that was read: the list file, or the converter's result.
    QString listRead = Filename;
    if (ok && !listfile::headerMatches(bytes)) {
        // A result left by a converter that never finished must not pass for
        // this file's.
        QFile::remove(converterResultPath());
        QFile::remove(identityfile::pathFor(converterResultPath()));
        bytes.clear();
        listRead = converterResultPath();
        ok = runConverter(Filename);
        start = platform::tickCount();
        ok = ok && modGeneral::FileExists(converterResultPath()) &&
             readWholeFile(converterResultPath(), bytes);
    }

    listfile::Decoded decoded = listfile::fromBytes(bytes);
    ok = ok && decoded.complete;
    if (bytes.size() < listfile::kCountsOffset)
        decoded.tables.listInfo = tables_.listInfo; // the reserved area was not there to read
    // A file whose folders or entries point at no folder was damaged too,
    // even though every record read whole: what was repaired is kept aside
    // and said, as for any damaged load.
    if (reattachStrays(decoded.tables)) ok = false;
    tables_ = std::move(decoded.tables);
    places_.clear();
    EntriesChanged();
    const QString identitiesNote = loadIdentities(identityfile::pathFor(listRead));
    if (absolutePath(Filename) == unreadList_) unreadList_.clear();
    const QString kept = ok ? QString() : keepFailedList(Filename);
    ExpandTree();
    ShowStatus(tr("読み込み完了(%1ms)").arg(elapsedMs(start)) + identitiesNote);

    if (modGeneral::FileExists(converterResultPath())) QFile::remove(converterResultPath());
    if (listRead != Filename) QFile::remove(identityfile::pathFor(converterResultPath()));
    if (!ok && !IgnoreError)
        platform::messageBox(tr("an error occured in list loading process!") + kept, errorTitle(),
                             platform::MsgIcon::Error);
    return ok;
}

bool clsBMSList::ListSaveAtExit(const QString& Filename) {
    // Once the user has removed the file there is nothing left to protect.
    if (absolutePath(Filename) != unreadList_ || !QFileInfo::exists(Filename))
        return ListSave(Filename, false);
    platform::messageBox(
        tr("The list is not saved: %1 could not be read at its last load and is kept as it is.")
            .arg(Filename),
        errorTitle(), platform::MsgIcon::Exclamation);
    return false;
}
