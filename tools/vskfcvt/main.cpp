// vskfcvt: brings list files of another form into the current layout.
//
//   vskfcvt LIST                 writes "cvtemp.$$$" in the working folder from a
//                                list file whose header differs only in letter
//                                case or padding, or from a text catalogue
//   vskfcvt --export LIST TEXT   writes the text catalogue of a list file
//
// vesk runs the first form when a list file does not carry the current header
// and reads the result. Whatever goes wrong, a message goes to stderr, the exit
// status is not 0, and no result file appears: results are written through a
// temporary file that takes its name only when complete.
//
// The charts' digests travel in the list file's companion (LIST.ids): the
// export reads the one beside the list, and a conversion writes one beside
// its result ("cvtemp.$$$.ids") when any entry has digests.
#include "textcatalogue.h"

#include "catalogue/identityfilecodec.h"
#include "catalogue/listfilecodec.h"
#include "support/atomicfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

const QString kResultName = QStringLiteral("cvtemp.$$$");

enum ExitCode { Converted = 0, Failed = 1, Usage = 2 };

void complain(const QString& message) {
    std::fprintf(stderr, "vskfcvt: %s\n", qUtf8Printable(message));
}

void printUsage(FILE* to) {
    std::fprintf(to, "usage: vskfcvt LIST\n"
                     "       vskfcvt --export LIST TEXT\n"
                     "The first form writes cvtemp.$$$ in the working folder in the current list\n"
                     "layout, from a list file whose header differs only in letter case or padding\n"
                     "or from a text catalogue. The second writes the text catalogue of a list file.\n");
}

bool readInput(const QString& path, QByteArray& bytes, qint64 maxBytes = listfile::kMaxFileBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.size() > maxBytes) {
        complain(QStringLiteral("%1 is too large to be a catalogue").arg(path));
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool writeOutput(const QString& path, const QByteArray& bytes) {
    QString why;
    if (support::writeFileAtomically(path, bytes, &why)) return true;
    complain(QStringLiteral("cannot write %1: %2").arg(path, why));
    return false;
}

// A list file in the current layout apart from the header's letter case or
// padding; the body must read back whole.
bool isListFile(const QByteArray& bytes) {
    return listfile::normalizedHeader(bytes).compare(listfile::kHeaderText, Qt::CaseInsensitive) == 0;
}

// Gives the entries the digests that the list's companion holds for them.
// Without one nothing is known, which is no fault; a companion that cannot
// be read is said, and leaves the digests unknown.
void applyCompanion(const QString& listPath, CatalogueTables& tables) {
    const QString path = identityfile::pathFor(listPath);
    if (!QFile::exists(path)) return;
    QByteArray bytes;
    if (readInput(path, bytes, identityfile::kMaxFileBytes) && identityfile::apply(bytes, tables)) return;
    complain(QStringLiteral("%1 is damaged: the digests of the charts are left out").arg(path));
}

// The result's companion goes before the result, so that vesk never finds
// the result without it; without digests no companion is left, not even
// one of an earlier run.
bool writeResult(const CatalogueTables& tables, const QByteArray& list) {
    const QString companion = identityfile::pathFor(kResultName);
    if (!identityfile::anyValues(tables)) {
        QFile::remove(companion);
    } else if (!writeOutput(companion, identityfile::toBytes(tables))) {
        return false;
    }
    if (writeOutput(kResultName, list)) return true;
    QFile::remove(companion);
    return false;
}

void complainDamaged(const QString& path) {
    complain(QStringLiteral("%1 is damaged: its records do not match its counts and length").arg(path));
}

int convert(const QString& path) {
    QByteArray bytes;
    if (!readInput(path, bytes)) return Failed;
    if (isListFile(bytes)) {
        listfile::Decoded decoded = listfile::fromBytes(bytes);
        if (!decoded.complete) {
            complainDamaged(path);
            return Failed;
        }
        applyCompanion(path, decoded.tables);
        // The body is copied as it is, so nothing in it changes.
        return writeResult(decoded.tables, listfile::headerBytes() + bytes.sliced(listfile::kHeaderSize))
                   ? Converted
                   : Failed;
    }
    if (textcatalogue::looksLikeText(bytes)) {
        CatalogueTables tables;
        QString error;
        if (!textcatalogue::fromText(bytes, tables, error)) {
            complain(QStringLiteral("%1: %2").arg(path, error));
            return Failed;
        }
        return writeResult(tables, listfile::toBytes(tables)) ? Converted : Failed;
    }
    complain(QStringLiteral("%1 is neither a list file nor a text catalogue").arg(path));
    return Failed;
}

int exportText(const QString& listPath, const QString& textPath) {
    QByteArray bytes;
    if (!readInput(listPath, bytes)) return Failed;
    if (!isListFile(bytes)) {
        complain(QStringLiteral("%1 is not a list file").arg(listPath));
        return Failed;
    }
    listfile::Decoded decoded = listfile::fromBytes(bytes);
    if (!decoded.complete) {
        complainDamaged(listPath);
        return Failed;
    }
    applyCompanion(listPath, decoded.tables);
    return writeOutput(textPath, textcatalogue::toText(decoded.tables)) ? Converted : Failed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        printUsage(stdout);
        return Converted;
    }
    if (args.size() == 1 && !args[0].startsWith(u'-')) return convert(args[0]);
    if (args.size() == 3 && args[0] == QLatin1String("--export")) return exportText(args[1], args[2]);
    printUsage(stderr);
    return Usage;
}
