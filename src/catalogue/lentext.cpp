// The list texts of a play length and of a judge rank.
#include "catalogue/bmslist.h"

#include "support/modgeneral.h"

#include <array>

QString clsBMSList::GetLenStr(qint32 Length) {
    return modGeneral::GetTimeStr(Length);
}

QString clsBMSList::GetRankStr(int rval) {
    static const std::array<QString, 4> names{QStringLiteral("V.HARD"), QStringLiteral("HARD"),
                                              QStringLiteral("NORMAL"), QStringLiteral("EASY")};
    static const QString unknown = QStringLiteral("?????");
    return rval >= 0 && rval < int(names.size()) ? names[size_t(rval)] : unknown;
}
