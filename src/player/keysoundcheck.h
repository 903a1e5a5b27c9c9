#pragma once
// Which of a chart's keysounds cannot be found, as the player would look for
// them (keysoundlookup.h), for the chart's properties. Reads the chart alone:
// a chart in an archive is taken out by itself, and its keysounds are looked
// for in the archive's member list, none of them extracted. Touches nothing
// of the chart that plays.

#include <QString>
#include <QStringList>

namespace modBMPlay {

struct KeysoundCheck {
    // How many names are shown: enough to see which sounds are meant, few
    // enough for one line.
    static constexpr int kShownNames = 5;

    bool chartRead = false;   // false when the chart (or its archive) cannot be read
    int named = 0;            // the sound files the chart names, each once
    int missing = 0;          // of those, the ones that nothing answers to
    QStringList firstMissing; // up to kShownNames of them, as the chart writes them
};

// path: a plain path, or archive ">" path inside the archive.
KeysoundCheck checkKeysounds(const QString& path);

} // namespace modBMPlay
