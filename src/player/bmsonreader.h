#pragma once
// Reading a bmson chart into the player's tables: the header, a sample per
// sound channel, and the event table in the chart's own pulses (at most
// bmson::kMaxResolution to a beat): bar lines, tempo changes, stops, and a
// note for every note of every channel, which sounds the channel's file from
// its start or, for a continued note, from where the channel's previous note
// left it (the slice's offset, in milliseconds, in the event's amount). Long
// notes sound at their start. The note view's table is made at the same time.

#include "player/chart.h"

#include <QByteArrayView>

namespace modBMPlay {

void readBmson(QByteArrayView bytes, Chart& into);

} // namespace modBMPlay
