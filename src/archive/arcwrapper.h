#pragma once
// What the archiver wrappers share. They differ only in the data of
// WrapperTraits, and the ZIP wrapper in a few overrides of its own.

#include "archive/carc.h"
#include "archive/entrytext.h"
#include "archive/layer.h"
#include "archive/wrappertraits.h"

#include <memory>
#include <vector>

class ArcWrapper : public cArc {
public:
    qint16 SetArcFile(const QString& strArcFile, const QString& seekFile) override;

    QString Filename(qint16 intIndex) const override { return entryAt(intIndex).Filename; }
    QString filepath(qint16 intIndex) const override { return entryAt(intIndex).filepath; }
    QString FileOriginal(qint16 intIndex) const override { return entryAt(intIndex).FileOriginal; }
    QString FilePacked(qint16 intIndex) const override { return entryAt(intIndex).FilePacked; }
    QString FileRatio(qint16 intIndex) const override { return entryAt(intIndex).FileRatio; }
    QString FileDate(qint16 intIndex) const override { return entryAt(intIndex).FileDate; }
    QString FILETIME(qint16 intIndex) const override { return entryAt(intIndex).FILETIME; }
    QString FileAttr(qint16 intIndex) const override { return entryAt(intIndex).FileAttr; }
    QString FileType(qint16 intIndex) const override { return entryAt(intIndex).FileType; }
    QString FileCRC(qint16 intIndex) const override { return entryAt(intIndex).FileCRC; }

    QString DefaultCommand() const override { return traits_.defaultCommand.toString(); }
    void setCommandLine(const QString& strCommandLine) override;
    QString CommandLine() const override { return commandLine_; }
    QString OutPut() const override { return output_; }
    qint32 ReturnCode() const override { return returnCode_; }
    QString ErrString() const override;

    bool CheckArchive(const QString& strFileName) override;
    qint16 Version() override;
    bool Running() override;
    bool BackGroundMode() override;
    void setBackGroundMode(bool bNewValue) override;
    bool CursorMode() override;
    void setCursorMode(bool blnNewValue) override;
    qint16 MaxFileCount() const override { return maxFileCount_; }
    void setMaxFileCount(qint16 intNewMaxFileCount) override { maxFileCount_ = intNewMaxFileCount; }
    qint16 CheckMode() const override { return checkMode_; }
    void setCheckMode(qint16 intNewCheckMode) override { checkMode_ = intNewCheckMode; }
    qint32 hwnd() const override { return hwnd_; }
    void setHwnd(qint32 lngNewhWnd) override { hwnd_ = lngNewhWnd; }
    QString ConfigDialog(const QString& strOption, qint32 lngMode) override;

    // The option text handed to the settings dialog is exactly this long.
    static constexpr qsizetype kOptionBytes = 257;

protected:
    ArcWrapper(const WrapperTraits& traits, std::shared_ptr<arc::Layer> layer);

    const ArcEntry& entryAt(qint16 intIndex) const;
    // The command output to keep, from the buffer the layer filled: the text
    // up to the first NUL; a buffer filled to the end keeps the previous text.
    virtual QString outputFrom(const QByteArray& buffer, qint32 result) const;
    // Replaces the member table, which always keeps its entry 0.
    void replaceEntries(std::vector<ArcEntry> entries);

private:
    const WrapperTraits& traits_;
    std::shared_ptr<arc::Layer> layer_;
    std::vector<ArcEntry> entries_;
    QString commandLine_;
    QString output_;
    qint32 returnCode_ = 0;
    qint16 maxFileCount_ = 256;
    qint16 checkMode_;
    qint32 hwnd_ = 0;
    bool keptCursorMode_ = true;
};
