#include "archive/entrytext.h"

#include "support/modgeneral.h"

namespace arc {

SplitName splitMemberPath(const QString& path) {
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'))) return {path, QString()};
    QString text = path;
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype lastSlash = text.lastIndexOf(QLatin1Char('\\'));

    QString folder = text.left(lastSlash);
    if (!folder.endsWith(QLatin1Char(':')) && folder.endsWith(QLatin1Char('\\'))) folder.chop(1);

    QString name = text.mid(lastSlash + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    return {name, folder + QLatin1Char('/')};
}

QString groupedNumber(qint64 value) {
    if (value == 0) return QString();
    const bool negative = value < 0;
    const QString digits = QString::number(value).remove(QLatin1Char('-'));
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.append(QLatin1Char(','));
        grouped.append(digits[i]);
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString ratioText(quint16 tenths) {
    return QStringLiteral("%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

QString dosDateText(quint16 dosDate, QChar separator) {
    const int yearsSince1900 = (dosDate >> 9) + 80;
    return QString::number(yearsSince1900) + separator + modGeneral::TwoDigits((dosDate >> 5) & 0x0F) +
           separator + modGeneral::TwoDigits(dosDate & 0x1F);
}

QString dosTimeText(quint16 dosTime) {
    return modGeneral::TwoDigits(dosTime >> 11) + QLatin1Char(':') +
           modGeneral::TwoDigits((dosTime >> 5) & 0x3F) + QLatin1Char(':') +
           modGeneral::TwoDigits((dosTime & 0x1F) * 2);
}

QString crcText(quint32 crc) {
    return (QStringLiteral("0000") + QString::number(crc, 16).toUpper()).right(4);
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
    entry.FileAttr = member.attribute.left(4).toLower();
    entry.FileType = member.method.left(5);
    entry.FileCRC = crcText(member.crc);
    return entry;
}

} // namespace arc
