#include "support/displaytext.h"

#include "support/cp932.h"

#include <algorithm>

namespace support {

QString displayText(const QString& stored) {
    // Nearly every text holds no surrogate at all, and lists show thousands of them.
    if (std::none_of(stored.cbegin(), stored.cend(), [](QChar c) { return c.isSurrogate(); })) return stored;
    QString shown;
    shown.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (!cp932::isLoneSurrogate(stored, i))
            shown += stored[i];
        else if (!cp932::isFormMark(stored[i].unicode()))
            shown += QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace support
