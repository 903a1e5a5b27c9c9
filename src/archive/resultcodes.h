#pragma once
// Result codes of the archiver command function, shared by the function layer
// that returns them and the wrappers that turn them into messages. The numbers
// are the archiver family's own, so that messages keep their meaning.

#include <QtGlobal>

namespace arc::code {

inline constexpr qint32 Success = 0;
inline constexpr qint32 DiskFull = 0x8005; // also: a member refused for its size
inline constexpr qint32 ReadOnlyTarget = 0x8006;
inline constexpr qint32 Skipped = 0x8007;
inline constexpr qint32 UnsupportedType = 0x8008;
inline constexpr qint32 UnsupportedMethod = 0x8009;
inline constexpr qint32 Encrypted = 0x800A;
inline constexpr qint32 UnsupportedVersion = 0x800B;
inline constexpr qint32 ChecksumMismatch = 0x800C;
inline constexpr qint32 CannotOpenOutput = 0x800D;
inline constexpr qint32 NewerFileExists = 0x800E;
inline constexpr qint32 NotInTarget = 0x800F;
inline constexpr qint32 AlreadyExists = 0x8010;
inline constexpr qint32 TooManyMembers = 0x8011;
inline constexpr qint32 CannotMakeFolder = 0x8012;
inline constexpr qint32 WriteError = 0x8013;
inline constexpr qint32 BrokenData = 0x8014;
inline constexpr qint32 BrokenComment = 0x8015;
inline constexpr qint32 HeaderChecksum = 0x8016;
inline constexpr qint32 BrokenHeader = 0x8017;
inline constexpr qint32 CannotOpenArchive = 0x8018;
inline constexpr qint32 NoArchiveName = 0x8019;
inline constexpr qint32 ReadError = 0x801A;
inline constexpr qint32 NotThisFormat = 0x801B;
inline constexpr qint32 CommandWrong = 0x801C;
inline constexpr qint32 OutOfWorkMemory = 0x801D;
inline constexpr qint32 OutOfGlobalMemory = 0x801E;
inline constexpr qint32 Busy = 0x801F;
inline constexpr qint32 Interrupted = 0x8020;
inline constexpr qint32 CannotOpenWorkFile = 0x8025;

} // namespace arc::code
