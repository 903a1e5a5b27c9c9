// Feeds arbitrary text to the archiver command-line parser, the member-list
// parser and the member selection built from them.
#include "archive/commandline.h"
#include "archive/memberselection.h"
#include "support/cp932.h"

#include <QByteArrayView>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cp932::decode(bytes);

    arc::MemberSelection selection;
    if (const auto parsed = arc::parseCommandLine(text)) {
        for (const QString& selector : parsed->selectors)
            selection.add(selector);
    }
    for (const arc::MemberListEntry& entry : arc::parseMemberListEntries(bytes))
        selection.add(entry.member, entry.outputName);

    // The text also serves as a member path, and its two halves as pattern and name.
    selection.matches(text);
    selection.take(text);
    selection.matches(QStringLiteral("pack/sub/song.bms"));
    const QStringView all(text);
    arc::memberMatchesPattern(all.first(all.size() / 2), all.sliced(all.size() / 2));
    return 0;
}
