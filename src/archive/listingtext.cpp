/*
 * Writes a member listing as text and reads such text back into entry records. Each member line is
 * its name, then eight blank-separated fields. readListing peels those fields off from the right,
 * so whatever is left, blanks included, is the name. fieldText keeps blanks out of fields, and the
 * leading hyphens of the rule line end the reading.
 */
#include "archive/listingtext.h"

#include <QStringList>
#include <array>

namespace arc {
namespace {

constexpr QLatin1String
    kRule("--------------------------------------------------------------------------------");
// readListing compares only this prefix, so any line opening with these hyphens ends the members,
// and kRule is one such line.
constexpr QLatin1String kRuleStart("--------------");

// The listing's fields are separated by blanks, so no field may hold one, and
// a member name must not break its line.
QString fieldText(const QString& text) {
    QString field = text;
    field.replace(QLatin1Char(' '), QLatin1Char('_'));
    // An empty field becomes "-" so that it still takes a place; otherwise the reader would shift
    // every field to its left by one.
    return field.isEmpty() ? QStringLiteral("-") : field;
}

QString nameText(const QString& name) {
    QString text = name;
    // Control characters become '?', the line feed and the tab among them. Blanks stay, since the
    // reader takes the name as the rest of the line.
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = QLatin1Char('?');
    return text;
}

QStringView trimBlanks(QStringView text) {
    while (text.startsWith(QLatin1Char(' ')))
        text = text.sliced(1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Cuts the text before the next line feed off `text`; false when none is left.
bool takeLine(QStringView& text, QStringView& line) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // Text after the last line feed is never returned as a line.
    if (end < 0) return false;
    line = text.first(end);
    text = text.sliced(end + 1);
    return true;
}

} // namespace

QString listingText(const QString& archivePath, const std::vector<MemberInfo>& members) {
    QString text = QStringLiteral("Listing of archive: ") + nameText(archivePath) + QLatin1Char('\n');
    text += QStringLiteral("Name Original Packed Ratio Date Time Attr Method CRC\n");
    qint64 original = 0;
    qint64 packed = 0;
    for (const MemberInfo& member : members) {
        // The DOS date keeps years since 1980 from bit 9 up, the month in bits 5 to 8 and the day
        // in bits 0 to 4, so 0x21 gives "1980-01-01".
        const QString date = QStringLiteral("%1-%2-%3")
                                 .arg((member.dosDate >> 9) + 1980)
                                 .arg((member.dosDate >> 5) & 0x0F, 2, 10, QLatin1Char('0'))
                                 .arg(member.dosDate & 0x1F, 2, 10, QLatin1Char('0'));
        const QStringList fields = {QString::number(member.originalSize),
                                    QString::number(member.packedSize),
                                    ratioText(member.ratio),
                                    date,
                                    dosTimeText(member.dosTime),
                                    fieldText(member.attribute),
                                    fieldText(member.method),
                                    QStringLiteral("%1").arg(member.crc, 8, 16, QLatin1Char('0')).toUpper()};
        text += nameText(member.path) + QLatin1Char(' ') + fields.join(QLatin1Char(' ')) + QLatin1Char('\n');
        original += member.originalSize;
        packed += member.packedSize;
    }
    text += kRule;
    text += QLatin1Char('\n');
    text += QStringLiteral("%1 files %2 %3\n").arg(members.size()).arg(original).arg(packed);
    return text;
}

ListingTable readListing(QStringView listing) {
    ListingTable table;
    table.entries.resize(1);
    QStringView text = listing;
    QStringView line;
    // Both heading lines must be complete; with fewer, the table holds only the empty entry 0.
    if (!takeLine(text, line) || !takeLine(text, line)) return table;
    for (qint16 i = 0; i < kMaxListingMembers; ++i) {
        if (!takeLine(text, line) || line.startsWith(kRuleStart)) return table;
        table.entries.resize(std::size_t(i) + 1);
        ArcEntry& entry = table.entries[std::size_t(i)];
        // From the right: checksum, method, attributes, time, date, ratio, packed, original.
        const std::array<QString*, 8> fields = {&entry.FileCRC,    &entry.FileType,    &entry.FileAttr,
                                                &entry.FILETIME,   &entry.FileDate,    &entry.FileRatio,
                                                &entry.FilePacked, &entry.FileOriginal};
        for (QString* field : fields) {
            const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
            // Peeling from the right lets a name such as "a b.bms" keep its blank. With too few
            // blanks, the remaining fields stay as they were. Trimming allows runs of blanks
            // between fields.
            if (blank < 0) continue;
            *field = line.sliced(blank + 1).toString();
            line = trimBlanks(line.first(blank));
        }
        const SplitName split = splitMemberPath(trimBlanks(line).toString());
        entry.Filename = split.name;
        entry.filepath = split.folder;
        table.count = qint16(i + 1);
    }
    return table;
}

} // namespace arc
