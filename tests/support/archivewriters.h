#pragma once
// Archives made by the tests themselves: ZIP and 7z through libarchive's
// writer, and small writers of our own for LZH (-lh0-, level 2 headers), CAB
// (one uncompressed folder) and RAR 4 (stored), which also make the hostile
// cases that no ordinary tool writes: climbing and absolute names, links,
// members that claim more than they hold.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace testsupport {

struct ArchiveMember {
    enum class Kind { File, Folder, Symlink };

    QString name; // "/" between folders; the writers store each format's own way
    QByteArray data;
    Kind kind = Kind::File;
    QString linkTarget;
    qint64 claimedSize = -1; // written as the original size instead of the data's size
    QDateTime modified = defaultModified();

    // 15 March 2001, 17:30:08 local time.
    static QDateTime defaultModified();
};

ArchiveMember fileMember(const QString& name, const QByteArray& data);
ArchiveMember folderMember(const QString& name);
ArchiveMember linkMember(const QString& name, const QString& target);

enum class NameCoding { Cp932, Utf8 };
enum class ZipMethod { Deflate, Store };

// ZIP names in code page 932 carry no flag; UTF-8 names carry the flag bit 11.
QByteArray zipArchive(const QList<ArchiveMember>& members, NameCoding names = NameCoding::Cp932,
                      ZipMethod method = ZipMethod::Deflate);
QByteArray lzhArchive(const QList<ArchiveMember>& members);
// CAB marks UTF-8 names with the attribute 0x80.
QByteArray cabArchive(const QList<ArchiveMember>& members, NameCoding names = NameCoding::Cp932);
QByteArray rar4Archive(const QList<ArchiveMember>& members);
// How a RAR 4 file block keeps its name: code page 932 alone (older versions,
// and newer ones for names that code page 932 holds); code page 932, a NUL and
// RAR's compact Unicode form, under the flag 0x0200 (characters that code page
// 932 lacks are "?" in the first part); or UTF-8 alone under the same flag.
enum class Rar4Names { Cp932, Cp932AndUnicode, Utf8 };
QByteArray rar4Archive(const QList<ArchiveMember>& members, Rar4Names names);
// RAR's compact Unicode form of `name`, told against its code-page-932 bytes.
QByteArray rarUnicodeName(const QByteArray& cp932Name, const QString& name);
// RAR 5, stored, files and folders only; names are always UTF-8.
QByteArray rar5Archive(const QList<ArchiveMember>& members);

// 7z with each of the methods libarchive writes. Apart from "copy" the
// members with data are packed together, one solid stream; libarchive's
// writer lists them first, in the order given, then the empty files, then
// the folders. Names are always UTF-16. A member that claims a size makes the
// whole archive "copy" (every member with data then has a stream of its own,
// whose size the header states), and the claim is written into the header.
enum class SevenZipMethod { Lzma1, Lzma2, Bzip2, Deflate, Ppmd, Copy };
QByteArray sevenZipArchive(const QList<ArchiveMember>& members,
                           SevenZipMethod method = SevenZipMethod::Lzma2);

// "MZ" and padding: the stub of a self-extracting file.
QByteArray mzStub(qsizetype size);

// CRC-16 as LHA stores it, and CRC-32 as ZIP and RAR store it.
quint16 crc16(const QByteArray& bytes);
quint32 crc32(const QByteArray& bytes);

// Writes the file whole; false on any failure.
bool writeBytes(const QString& path, const QByteArray& bytes);

} // namespace testsupport
