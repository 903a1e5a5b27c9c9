/*
 * Implements the ZIP wrapper's departures from the shared wrapper. SetArcFile reads the library
 * version first. Recent libraries list through the base class's find functions; older ones run
 * "-l" and build the table from its output. FileDate reformats the stored date on each read.
 * outputFrom empties the output after a failed command and marks a buffer that filled completely.
 */
#include "archive/carcunzip.h"

#include "archive/layerregistry.h"
#include "archive/listingtext.h"
#include "support/cp932.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Years below 1000 count from 1900, as the stored form writes them.
QDate readStoredDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return QDate();
    int year = match.captured(1).toInt();
    // For example, "97-03-05" becomes 1997-03-05, while "2003/3/5" keeps 2003.
    if (year < 1000) year += 1900;
    return QDate(year, match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

cArcUnzip::cArcUnzip()
    : cArcUnzip(arc::layerFor(arc::Format::Zip)) {}

cArcUnzip::cArcUnzip(std::shared_ptr<arc::Layer> layer)
    : ArcWrapper(wrapperTraits::Zip, std::move(layer)) {}

qint16 cArcUnzip::SetArcFile(const QString& strArcFile, const QString& seekFile) {
    version_ = Version();
    // Version() is read on every load. Version 80 or later takes the find path; 79 or lower lists
    // instead.
    if (version_ >= kFindFunctionsVersion) return ArcWrapper::SetArcFile(strArcFile, seekFile);
    return SetArcFileByList(strArcFile);
}

qint16 cArcUnzip::SetArcFileByList(const QString& strArcFile) {
    // Listing goes through setCommandLine, so afterwards CommandLine, OutPut and ReturnCode
    // describe this "-l" command.
    setCommandLine(QStringLiteral("-l ") + strArcFile);
    arc::ListingTable table = arc::readListing(OutPut());
    replaceEntries(std::move(table.entries));
    return table.count;
}

QString cArcUnzip::FileDate(qint16 intIndex) const {
    const QString stored = ArcWrapper::FileDate(intIndex);
    const QDate date = readStoredDate(stored);
    // A stored "97-03-05" reads back as "97/03/05". Text that does not match the pattern, or is
    // not a real date, comes back unchanged.
    return date.isValid() ? date.toString(QStringLiteral("yy/MM/dd")) : stored;
}

QString cArcUnzip::outputFrom(const QByteArray& buffer, qint32 result) const {
    if (result != 0) return QString();
    const qsizetype end = buffer.indexOf('\0');
    if (end >= 0) return cp932::decode(QByteArrayView(buffer).first(end));
    // Having no NUL means the layer filled the whole buffer, so every byte is decoded and the
    // marker is appended.
    return cp932::decode(buffer) + QStringLiteral("\n[More...]");
}
