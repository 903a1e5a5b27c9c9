// Arbitrary bytes as "vesk.ini". The document keeps every byte it does not
// change, finds again a value it was given, and leaves the other sections
// alone; the settings read from and written back to such a file through the
// class the program uses neither crash nor hang.
#include "mainwindow/inidocument.h"
#include "mainwindow/settings.h"
#include "support/cp932.h"
#include "support/globals.h"
#include "support/platform.h"
#include "tablecheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

using fuzzcheck::check;

// A name taken from the input: up to 8 bytes after the first, as code page
// 932, so that the names the file holds are found as often as not.
QString nameFrom(QByteArrayView bytes, qsizetype at) {
    if (bytes.size() <= at) return QStringLiteral("kwo:01");
    const qsizetype length = static_cast<unsigned char>(bytes[at]) % 9;
    return cp932::decode(bytes.sliced(at + 1).first(std::min(length, bytes.size() - at - 1)));
}

// A name the document can hold as a key: no line break, no "=", no brackets
// or quotes at its edges, no blanks around it, not a comment.
bool isPlainName(const QString& name) {
    if (name.isEmpty() || name != name.trimmed() || name.startsWith(u';') || name.startsWith(u'['))
        return false;
    for (const QChar c : name)
        if (c == u'\n' || c == u'\r' || c == u'=' || c == u']' || c.unicode() == 0xFEFF || c == u'\t' ||
            c.unicode() < 0x20 || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

void checkDocument(QByteArrayView bytes) {
    IniDocument document = IniDocument::fromBytes(bytes);
    check(document.toBytes() == bytes);
    document.sectionNames();

    const QString section = nameFrom(bytes, 0);
    const QString key = nameFrom(bytes, 1);
    document.sectionEntries(section);
    document.value(section, key);
    if (!isPlainName(section) || !isPlainName(key)) return;

    // A value set is found again; every other section keeps its values.
    const QStringList others = document.sectionNames();
    std::vector<QStringList> before;
    for (const QString& other : others)
        before.push_back(document.sectionEntries(other));
    document.setValue(section, key, "value");
    check(document.value(section, key) == QByteArray("value"));
    for (size_t i = 0; i < size_t(others.size()); ++i)
        if (others[qsizetype(i)].compare(section, Qt::CaseInsensitive) != 0)
            check(document.sectionEntries(others[qsizetype(i)]) == before[i]);
    IniDocument::fromBytes(document.toBytes());
    document.removeKey(section, key);
    document.removeSection(section);
}

// The program's own settings round: read, write, read again.
void checkSettings(QByteArrayView bytes) {
    static QTemporaryDir folder;
    platform::seams().programFolder = [] { return folder.path(); };
    {
        QFile file(settingsFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            return;
    }
    resetGlobals();
    const WindowSettings window = LoadSettings();
    SaveSettings(window);
    check(LoadSettings() == window);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDocument(bytes);
    checkSettings(bytes);
    return 0;
}
