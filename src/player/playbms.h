#pragma once
// The player's entry: every play request comes in here, and the stop button's
// command. See scheduler.h for how a chart plays once started.

#include <QString>

namespace modBMPlay {

// Stops the chart that plays, reads the chart at Filename (a plain path or
// archive ">" inner path) and plays it until it ends or is stopped. A file
// that cannot be read, or an archive no wrapper recognises, starts nothing.
void playBMS(const QString& Filename);

// The stop button: the play loop ends at its next pass and every sample
// buffer is released. Harmless while nothing plays.
void StopPlayback();

} // namespace modBMPlay
