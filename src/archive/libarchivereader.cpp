#include "archive/libarchivereader.h"

#include "archive/resultcodes.h"
#include "support/locale.h"

#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <langinfo.h>

namespace arc {
namespace {

struct FormatModules {
    int (*enable)(struct archive*);
    int (*enableSecond)(struct archive*); // RAR 5 beside RAR 4, else null
    const char* charsetModule; // the module that takes "hdrcharset"; null when names carry their coding
};

FormatModules modulesOf(Format format) {
    switch (format) {
    case Format::Lha:
        return {archive_read_support_format_lha, nullptr, "lha"};
    case Format::Zip:
        // The seekable reader trusts the central directory and finds it behind
        // any stub; the streaming one would stop at an MZ header.
        return {archive_read_support_format_zip_seekable, nullptr, "zip"};
    case Format::Cab:
        return {archive_read_support_format_cab, nullptr, "cab"};
    case Format::Rar:
        return {archive_read_support_format_rar, archive_read_support_format_rar5, "rar"};
    case Format::SevenZip:
        // 7z keeps every name in UTF-16, so there is no code page to choose.
        return {archive_read_support_format_7zip, nullptr, nullptr};
    }
    return {archive_read_support_format_zip_seekable, nullptr, "zip"};
}

ArchiveReader newReader(Format format) {
    // libarchive converts names through the process locale; under "C" it
    // cannot turn code-page-932 names into anything.
    support::ensureUtf8Ctype();
    ArchiveReader reader(archive_read_new());
    if (!reader) return nullptr;
    const FormatModules modules = modulesOf(format);
    modules.enable(reader.get());
    if (modules.enableSecond) modules.enableSecond(reader.get());
    if (modules.charsetModule)
        archive_read_set_format_option(reader.get(), modules.charsetModule, "hdrcharset", "CP932");
    return reader;
}

} // namespace

void ArchiveReadFree::operator()(struct archive* reader) const noexcept {
    archive_read_free(reader);
}

OpenedArchive openArchiveFile(Format format, const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) return {nullptr, nullptr, code::CannotOpenArchive};
    OpenedArchive opened;
    opened.file = ArchiveFile::open(format, path);
    if (!opened.file) return {nullptr, nullptr, code::CannotOpenArchive};
    opened.reader = newReader(format);
    if (!opened.reader) return {nullptr, nullptr, code::OutOfWorkMemory};
    if (opened.file->openReader(opened.reader.get()) != ARCHIVE_OK)
        return {nullptr, nullptr, code::NotThisFormat};
    return opened;
}

bool isOwnFormat(Format format, struct archive* reader) {
    const int base = archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK;
    switch (format) {
    case Format::Lha:
        return base == ARCHIVE_FORMAT_LHA;
    case Format::Zip:
        return base == ARCHIVE_FORMAT_ZIP;
    case Format::Cab:
        return base == ARCHIVE_FORMAT_CAB;
    case Format::Rar:
        return base == ARCHIVE_FORMAT_RAR || base == ARCHIVE_FORMAT_RAR_V5;
    case Format::SevenZip:
        return base == ARCHIVE_FORMAT_7ZIP;
    }
    return false;
}

QString memberPath(struct archive_entry* entry) {
    // In a UTF-8 locale libarchive's own form of the name already is UTF-8;
    // asking it for UTF-8 would convert again, through iconv, for every member.
    static const bool localeIsUtf8 = [] {
        support::ensureUtf8Ctype();
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }();
    const char* utf8 = localeIsUtf8 ? archive_entry_pathname(entry) : archive_entry_pathname_utf8(entry);
    return memberPath(entry, QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry)));
}

QString memberPath(struct archive_entry* entry, QString decodedName) {
    if (archive_entry_filetype(entry) == AE_IFDIR && !decodedName.isEmpty() &&
        !decodedName.endsWith(QLatin1Char('/')) && !decodedName.endsWith(QLatin1Char('\\')))
        decodedName.append(QLatin1Char('/'));
    return decodedName;
}

} // namespace arc
