/*
 * Builds a member record from a libarchive entry: its size, its local time in the DOS packing,
 * four attribute letters and a method taken from the reader's format name. Sizes and checksum from
 * the archive's own headers, when given, fill in the packed size and checksum and may replace the
 * method, and the ratio is worked out last.
 */
#include "archive/memberinfo.h"

#include "archive/memberselection.h"

#include <archive.h>
#include <archive_entry.h>
#include <limits>

namespace arc {
namespace {

// "lha -lh5-", "ZIP 2.0 (deflation)", "CAB 1.3 (MSZIP)", "RAR5": the method is
// the text in parentheses, else the text after the first blank.
QString methodOf(const char* formatName) {
    const QString name = QString::fromLatin1(formatName ? formatName : "");
    QString method = name;
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    const qsizetype close = name.lastIndexOf(QLatin1Char(')'));
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    // The last "(" and ")" win over the blank, so "ZIP 2.0 (deflation)" gives "deflation", which
    // becomes "Deflated". "RAR5" has neither and stays whole.
    if (open >= 0 && close > open)
        method = name.sliced(open + 1, close - open - 1);
    else if (blank >= 0)
        method = name.sliced(blank + 1);
    if (method == u"uncompressed" || method == u"NONE") return QStringLiteral("Stored");
    if (method == u"deflation") return QStringLiteral("Deflated");
    return method;
}

// d folder, r read-only, h hidden, a archive (an ordinary file).
QString attributeOf(struct archive_entry* entry, const QString& path) {
    const bool folder = archive_entry_filetype(entry) == AE_IFDIR;
    const bool readOnly = (archive_entry_perm(entry) & 0200) == 0;
    // A folder path's trailing separator is dropped so that ".git/" is judged by ".git" rather
    // than by an empty name.
    QStringView withoutSlash(path);
    if (withoutSlash.endsWith(QLatin1Char('/')) || withoutSlash.endsWith(QLatin1Char('\\')))
        withoutSlash.chop(1);
    const bool hidden = bareMemberName(withoutSlash).startsWith(QLatin1Char('.'));
    QString text(4, QLatin1Char('-'));
    if (folder) text[0] = QLatin1Char('d');
    if (readOnly) text[1] = QLatin1Char('r');
    if (hidden) text[2] = QLatin1Char('h');
    // Every non-folder gets 'a', links included, so a regular ".cfg" with mode 0444 reads "-rha".
    if (!folder) text[3] = QLatin1Char('a');
    return text;
}

} // namespace

void packDosTime(std::time_t time, quint16& dosDate, quint16& dosTime) {
    std::tm local{};
    // tm_year counts from 1900, so a value below 80 means a year before 1980, the earliest DOS
    // year.
    if (localtime_r(&time, &local) == nullptr || local.tm_year < 80) {
        dosDate = (1 << 5) | 1; // 1980-01-01
        dosTime = 0;
        return;
    }
    if (local.tm_year > 207) {
        dosDate = (127 << 9) | (12 << 5) | 31; // 2107-12-31 23:59:58
        dosTime = (23 << 11) | (59 << 5) | 29;
        return;
    }
    // Seconds are stored halved in five bits, so 13:45:31 packs as (13<<11)|(45<<5)|15 and reads
    // back as 13:45:30.
    dosDate = static_cast<quint16>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    dosTime = static_cast<quint16>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

quint16 ratioOf(qint64 packedSize, qint64 originalSize) {
    if (originalSize <= 0 || packedSize <= 0) return 0;
    // A long double holds any 63-bit size times 1000 without overflow.
    const long double tenths = static_cast<long double>(packedSize) * 1000.0L / originalSize;
    const long double limit = std::numeric_limits<quint16>::max();
    // This rounds half up and pins the result at 65535: 250 packed of 1000 gives 250, and 3 packed
    // of 2 gives 1500.
    return static_cast<quint16>(tenths >= limit ? limit : tenths + 0.5L);
}

MemberInfo describeMember(struct archive* reader, struct archive_entry* entry, const QString& path,
                          const StoredFields* stored) {
    MemberInfo info;
    info.path = path;
    info.originalSize = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    if (archive_entry_mtime_is_set(entry))
        packDosTime(archive_entry_mtime(entry), info.dosDate, info.dosTime);
    info.attribute = attributeOf(entry, info.path);
    // The format's name rarely changes between members, so its method is kept.
    static thread_local QByteArray lastFormatName;
    static thread_local QString lastMethod;
    const char* formatName = archive_format_name(reader);
    // The cache is kept per thread and keyed by the format name's bytes, so methodOf runs only
    // when the name changes.
    if (lastFormatName != QByteArrayView(formatName ? formatName : "")) {
        lastFormatName = formatName ? formatName : "";
        lastMethod = methodOf(formatName);
    }
    info.method = lastMethod;
    if (stored) {
        // Only stored fields give a packed size and checksum; without them both stay as MemberInfo
        // starts them, and the ratio below uses that packed size.
        info.packedSize = stored->packedSize;
        info.crc = stored->crc;
        if (!stored->method.isEmpty()) info.method = stored->method;
    }
    info.ratio = ratioOf(info.packedSize, info.originalSize);
    return info;
}

} // namespace arc
