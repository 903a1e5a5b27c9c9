// Saving the catalogue to a list file and loading it back, around the byte
// functions of the codec: the status texts, the timing, the converter for
// files of another layout, the message boxes, and the safety nets that keep
// the user's catalogue when a file is damaged or a save fails.
#include "catalogue/bmslist.h"

#include "catalogue/listfilecodec.h"
#include "support/modgeneral.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace {

const QString kConverterResult = QStringLiteral("cvtemp.$$$");
const QString kErrorTitle = QStringLiteral("error");

// Copies of damaged list files beside the original: "name.damaged", then
// "name.damaged-2" and so on. One hundred are far more than anyone keeps.
constexpr int kMaxDamagedCopies = 100;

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

bool sameContent(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size()) return false;
    return file.readAll() == bytes;
}

// Keeps what the user had before any later save can replace it. An earlier
// copy is never overwritten, and the same damage is not copied twice.
void keepDamagedCopy(const QString& path) {
    QByteArray bytes;
    if (!readWholeFile(path, bytes)) return;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const QString copy =
            path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFile::exists(copy)) {
            if (sameContent(copy, bytes)) return;
            continue;
        }
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            out.close();
            out.remove();
        }
        return;
    }
}

// Runs the converter on a file of another layout and waits for it to end,
// however long that takes. Its result, if any, is left in the program folder.
bool runConverter(const QString& listFile) {
    QProcess converter;
    converter.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/vskfcvt"));
    converter.setArguments({listFile});
    converter.setWorkingDirectory(platform::programFolder());
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.setStandardOutputFile(QProcess::nullDevice());
    converter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    converter.start();
    if (!converter.waitForStarted(-1)) return false;
    converter.waitForFinished(-1);
    return true;
}

// Gives every folder and entry that points at no folder a place in the root,
// so that nothing read from a damaged file is out of the user's reach: a
// folder whose parent was not read or that sits in a loop, an entry whose
// folder is missing.
void reattachStrays(CatalogueTables& tables) {
    const qint32 dirCount = tables.dirCount();
    const std::vector<std::vector<qint32>> subfolders = subfolderLists(tables);
    std::vector<bool> reachable(size_t(dirCount) + 1, false);
    for (qint32 id : folderSubtree(subfolders, 0))
        reachable[size_t(id)] = true;
    // The lowest id of each stray branch goes to the root and takes its
    // folders along, so the branch keeps its shape.
    for (qint32 id = 1; id <= dirCount; ++id) {
        if (reachable[size_t(id)]) continue;
        tables.dirs[size_t(id)].Parent = 0;
        for (qint32 below : folderSubtree(subfolders, id))
            reachable[size_t(below)] = true;
    }
    for (size_t i = 1; i < tables.entries.size(); ++i) {
        const qint32 dir = tables.entries[i].DirID;
        if (dir < 0 || dir > dirCount) tables.entries[i].DirID = 0;
    }
}

QString elapsedText(qint64 start) {
    return QString::number(platform::tickCount() - start) + QStringLiteral("ms)");
}

} // namespace

bool clsBMSList::ListSave(const QString& Filename, bool IgnoreError) {
    ShowStatus(QStringLiteral("保存しています..."));
    const qint64 start = platform::tickCount();

    // The new content goes to a temporary file beside the old one and takes
    // its name only once written whole, so a failed save leaves the previous
    // list as it was.
    const QByteArray bytes = listfile::toBytes(tables_);
    QSaveFile file(Filename);
    bool ok = file.open(QIODevice::WriteOnly);
    ok = ok && file.write(bytes) == bytes.size();
    ok = ok && file.commit();
    if (!ok) file.cancelWriting();

    ShowStatus(QStringLiteral("保存完了(") + elapsedText(start));
    if (!ok && !IgnoreError)
        platform::messageBox(QStringLiteral("an error occured in list saving process!"), kErrorTitle,
                             platform::MsgIcon::Error);
    return ok;
}

bool clsBMSList::ListLoad(const QString& Filename, bool IgnoreError) {
    ShowStatus(QStringLiteral("リストを開いています..."));
    if (!modGeneral::FileExists(Filename)) {
        if (!IgnoreError)
            platform::messageBox(QStringLiteral("listfile ") + Filename + QStringLiteral("is not exist."),
                                 kErrorTitle, platform::MsgIcon::Exclamation);
        return false;
    }
    ListClear();

    QByteArray bytes;
    bool ok = readWholeFile(Filename, bytes);
    if (ok && !listfile::headerMatches(bytes)) {
        // A result left by a converter that never finished must not pass for
        // this file's.
        QFile::remove(converterResultPath());
        bytes.clear();
        ok = runConverter(Filename) && modGeneral::FileExists(converterResultPath()) &&
             readWholeFile(converterResultPath(), bytes);
    }

    const qint64 start = platform::tickCount();
    listfile::Decoded decoded = listfile::fromBytes(bytes);
    ok = ok && decoded.complete;
    if (bytes.size() < listfile::kCountsOffset)
        decoded.tables.listInfo = tables_.listInfo; // the reserved area was not there to read
    reattachStrays(decoded.tables);
    tables_ = std::move(decoded.tables);
    if (!ok) keepDamagedCopy(Filename);
    ExpandTree();
    ShowStatus(QStringLiteral("読み込み完了(") + elapsedText(start));

    if (modGeneral::FileExists(converterResultPath())) QFile::remove(converterResultPath());
    if (!ok && !IgnoreError)
        platform::messageBox(QStringLiteral("an error occured in list loading process!"), kErrorTitle,
                             platform::MsgIcon::Error);
    return ok;
}
