// The list texts of two entry values: the play length and the judge rank.
#include "catalogue/bmslist.h"

#include "support/modgeneral.h"

QString clsBMSList::GetLenStr(qint32 Length) {
    // Minutes (at least two digits) and seconds, as the play-time text.
    return modGeneral::GetTimeStr(Length);
}

QString clsBMSList::GetRankStr(int rval) {
    switch (rval) {
    case 0:
        return QStringLiteral("V.HARD");
    case 1:
        return QStringLiteral("HARD");
    case 2:
        return QStringLiteral("NORMAL");
    case 3:
        return QStringLiteral("EASY");
    default:
        return QStringLiteral("?????");
    }
}
