#pragma once
// The interface every archiver wrapper offers, so that the import and the
// player never need to know which kind of archive they hold. Members are
// indexed from 0; an index outside the table throws IndexOutOfRange, and
// a member whose function layer cannot be reached throws LayerUnavailable.

#include <QString>
#include <QtGlobal>

class cArc {
public:
    virtual ~cArc() = default;

    // Reads the archive's table of contents; the member count.
    virtual qint16 SetArcFile(const QString& strArcFile, const QString& seekFile) = 0;

    virtual QString Filename(qint16 intIndex) const = 0;
    virtual QString filepath(qint16 intIndex) const = 0;
    virtual QString FileOriginal(qint16 intIndex) const = 0;
    virtual QString FilePacked(qint16 intIndex) const = 0;
    virtual QString FileRatio(qint16 intIndex) const = 0;
    virtual QString FileDate(qint16 intIndex) const = 0;
    virtual QString FILETIME(qint16 intIndex) const = 0;
    virtual QString FileAttr(qint16 intIndex) const = 0;
    virtual QString FileType(qint16 intIndex) const = 0;
    virtual QString FileCRC(qint16 intIndex) const = 0;

    // The extract-command prefix that extracts members without their folders.
    virtual QString DefaultCommand() const = 0;
    // Runs a command line; returns when it has finished.
    virtual void setCommandLine(const QString& strCommandLine) = 0;
    virtual QString CommandLine() const = 0;
    virtual QString OutPut() const = 0;
    virtual qint32 ReturnCode() const = 0;
    virtual QString ErrString() const = 0;

    virtual bool CheckArchive(const QString& strFileName) = 0;
    virtual qint16 Version() = 0;
    virtual bool Running() = 0;
    virtual bool BackGroundMode() = 0;
    virtual void setBackGroundMode(bool bNewValue) = 0;
    virtual bool CursorMode() = 0;
    virtual void setCursorMode(bool blnNewValue) = 0;
    virtual qint16 MaxFileCount() const = 0;
    virtual void setMaxFileCount(qint16 intNewMaxFileCount) = 0;
    // The ZIP wrapper calls this mode TestMode.
    virtual qint16 CheckMode() const = 0;
    virtual void setCheckMode(qint16 intNewCheckMode) = 0;
    virtual qint32 hwnd() const = 0;
    virtual void setHwnd(qint32 lngNewhWnd) = 0;
    virtual QString ConfigDialog(const QString& strOption, qint32 lngMode) = 0;
};
