#include "mainwindow/inifile.h"

#include "mainwindow/inidocument.h"
#include "support/atomicfile.h"
#include "support/cp932.h"
#include "support/sidefiles.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {

// The file's bytes: empty for a missing file, nothing for a file that cannot be
// read or is larger than any settings file we write (which sets *tooLarge).
std::optional<QByteArray> readBounded(const QString& path, bool* tooLarge = nullptr) {
    QFile file(path);
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(clsIniFile::kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    if (bytes.size() > clsIniFile::kMaxFileBytes) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    return bytes;
}

IniDocument readDocument(const QString& path) {
    return IniDocument::fromBytes(readBounded(path).value_or(QByteArray()));
}

// Applies a change and replaces the file in one step, so a failed write leaves
// the previous file whole. A file we could not read is never overwritten; one
// too large to be ours is moved aside, kept as it is, and the settings
// written anew, so that the user's changes are not lost at every save.
bool rewrite(const QString& path, const std::function<bool(IniDocument&)>& change) {
    bool tooLarge = false;
    std::optional<QByteArray> bytes = readBounded(path, &tooLarge);
    if (!bytes && tooLarge && support::moveAside(path, QStringLiteral(".damaged"))) bytes = QByteArray();
    if (!bytes) return false;
    IniDocument doc = IniDocument::fromBytes(*bytes);
    if (!change(doc)) return true;
    return support::writeFileAtomically(path, doc.toBytes());
}

// The leading decimal number of a text, held to the 32-bit range; 0 when it has none.
qint32 leadingNumber(QStringView text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - u'0'));
    const qint64 value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<qint32>(value);
}

// The names as the profile functions deliver them: each followed by a NUL, one
// more NUL at the end, the last name cut when the buffer is full.
QString nulList(const QStringList& names) {
    QString buffer;
    for (const QString& name : names)
        buffer += name + QChar(0);
    buffer += QChar(0);
    if (buffer.size() > clsIniFile::kListBufferChars) {
        buffer.truncate(clsIniFile::kListBufferChars - 2);
        buffer += QString(2, QChar(0));
    }
    return buffer;
}

} // namespace

QString clsIniFile::GetString(const QString& strKey, const QString& strDefault) const {
    const std::optional<QByteArray> raw = readDocument(filename_).value(section_, strKey);
    if (!raw || raw->isEmpty()) return strDefault;
    const QString text = cp932::decode(*raw);
    if (raw->size() < kValueBufferBytes) return text;
    return cp932::decode(cp932::encode(text, kValueBufferBytes - 1));
}

bool clsIniFile::SetString(const QString& strKey, const QString& strValue) {
    return SetStrings({{section_, strKey, strValue}});
}

bool clsIniFile::SetStrings(const QList<Setting>& settings) {
    return rewrite(filename_, [&](IniDocument& doc) {
        for (const Setting& setting : settings)
            doc.setValue(setting.section, setting.key, cp932::encode(setting.value));
        return true;
    });
}

qint32 clsIniFile::GetInteger(const QString& strKey, qint32 lngDefault) const {
    const QString text = GetString(strKey, QString());
    return text.isEmpty() ? lngDefault : leadingNumber(text);
}

void clsIniFile::DeleteKeyName(const QString& strKey) {
    rewrite(filename_, [&](IniDocument& doc) { return doc.removeKey(section_, strKey); });
}

void clsIniFile::DeleteSection(QString& strSection) {
    if (strSection.isEmpty()) strSection = section_;
    rewrite(filename_, [&](IniDocument& doc) { return doc.removeSection(strSection); });
}

int clsIniFile::EmnumSection(QStringList& strSection) const {
    strSection = SplitNulList(nulList(readDocument(filename_).sectionNames()));
    return int(strSection.size());
}

int clsIniFile::EnumSectionString(QStringList& strSectionString) const {
    strSectionString = SplitNulList(nulList(readDocument(filename_).sectionEntries(section_)));
    return int(strSectionString.size());
}

QStringList clsIniFile::SplitNulList(QStringView buffer) {
    QStringList entries;
    for (qsizetype nul = buffer.indexOf(QChar(0)); nul > 0; nul = buffer.indexOf(QChar(0))) {
        entries.append(buffer.first(nul).toString());
        buffer = buffer.sliced(nul + 1);
    }
    return entries;
}
