/*
 * Turns one member record from the find functions into the ten display texts of an ArcEntry.
 * entryFromMember splits the path and passes each field to its own formatter. The date and time
 * formatters unpack the DOS bit fields.
 */
#include "archive/entrytext.h"

namespace arc {

SplitName splitMemberPath(const QString& path) {
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'))) return {path, QString()};
    QString text = path;
    // For example, "a/b\c.bms" gives the name "c.bms" and the folder "a\b/".
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype lastSlash = text.lastIndexOf(QLatin1Char('\\'));

    QString folder = text.left(lastSlash);
    // A folder left ending in "\" by a doubled separator loses one. For example, "a\\b" gives
    // "a/", and "\b" gives just "/".
    if (!folder.endsWith(QLatin1Char(':')) && folder.endsWith(QLatin1Char('\\'))) folder.chop(1);

    // A ":" is an ordinary character of a member's name here ("Op.1: Intro.bms"),
    // so the name keeps it; only folders separate.
    return {text.mid(lastSlash + 1), folder + QLatin1Char('/')};
}

QString groupedNumber(qint64 value) {
    if (value == 0) return QString();
    const bool negative = value < 0;
    // The minus sign is removed before grouping and added back at the end. For 1234567, commas go
    // before the digits at i = 1 and i = 4, giving "1,234,567".
    const QString digits = QString::number(value).remove(QLatin1Char('-'));
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.append(QLatin1Char(','));
        grouped.append(digits[i]);
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

// These run for every member of a table of contents, so they write their
// few characters directly instead of going through number formatting.
namespace {

void appendTwoDigits(QString& text, int value) {
    // Only the last two digits are written, so 2 gives "02" and 123 gives "23".
    text.append(QChar(u'0' + value / 10 % 10));
    text.append(QChar(u'0' + value % 10));
}

} // namespace

QString ratioText(quint16 tenths) {
    // For example, 523 gives "52.3%".
    QString text = QString::number(tenths / 10);
    text.append(QLatin1Char('.'));
    text.append(QChar(u'0' + tenths % 10));
    text.append(QLatin1Char('%'));
    return text;
}

QString dosDateText(quint16 dosDate, QChar separator) {
    // Bits 9 to 15 count years from 1980, so field 17 gives "97" and field 23 gives "103". Bits 5
    // to 8 hold the month and bits 0 to 4 the day.
    QString text = QString::number((dosDate >> 9) + 80); // years since 1900
    text.reserve(text.size() + 6);
    text.append(separator);
    appendTwoDigits(text, (dosDate >> 5) & 0x0F);
    text.append(separator);
    appendTwoDigits(text, dosDate & 0x1F);
    return text;
}

QString dosTimeText(quint16 dosTime) {
    QString text;
    text.reserve(8);
    appendTwoDigits(text, dosTime >> 11);
    text.append(QLatin1Char(':'));
    appendTwoDigits(text, (dosTime >> 5) & 0x3F);
    text.append(QLatin1Char(':'));
    // Seconds are stored halved, so field 15 gives "30".
    appendTwoDigits(text, (dosTime & 0x1F) * 2);
    return text;
}

QString crcText(quint32 crc) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    QString text(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        text[i] = QChar(kDigits[(crc >> (12 - 4 * i)) & 0xF]);
    return text;
}

ArcEntry entryFromMember(const MemberInfo& member, QChar dateSeparator) {
    const SplitName split = splitMemberPath(member.path);
    ArcEntry entry;
    entry.Filename = split.name;
    entry.filepath = split.folder;
    entry.FileOriginal = groupedNumber(member.originalSize);
    entry.FilePacked = groupedNumber(member.packedSize);
    entry.FileRatio = ratioText(member.ratio);
    entry.FileDate = dosDateText(member.dosDate, dateSeparator);
    entry.FILETIME = dosTimeText(member.dosTime);
    // The attribute is cut to its first four characters and lowercased. The method is cut to its
    // first five characters.
    entry.FileAttr = member.attribute.left(4).toLower();
    entry.FileType = member.method.left(5);
    entry.FileCRC = crcText(member.crc);
    return entry;
}

} // namespace arc
