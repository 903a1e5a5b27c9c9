#pragma once
// The wrapper for ZIP archives. It differs from the others in three ways:
// libraries older than 0.80 list through the "-l" command instead of the find
// functions; dates are kept as "yyy-mm-dd" and read back as "yy/mm/dd"; and
// the command output is empty after a failed command, and ends in "[More...]"
// when it filled the whole buffer.

#include "archive/arcwrapper.h"

class cArcUnzip final : public ArcWrapper {
public:
    cArcUnzip();
    explicit cArcUnzip(std::shared_ptr<arc::Layer> layer);

    qint16 SetArcFile(const QString& strArcFile, const QString& seekFile) override;
    QString FileDate(qint16 intIndex) const override;

    qint16 TestMode() const { return CheckMode(); }
    void setTestMode(qint16 intNewTestMode) { setCheckMode(intNewTestMode); }

    // The first library version whose find functions can be used.
    static constexpr qint16 kFindFunctionsVersion = 80;

protected:
    QString outputFrom(const QByteArray& buffer, qint32 result) const override;

private:
    qint16 SetArcFileByList(const QString& strArcFile);

    qint16 version_ = 0; // the library version last read
};
