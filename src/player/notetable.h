#pragma once
// The chart as the note view draws it: every note in its lane at the time it
// sounds (in the chart's milliseconds, stops and tempo changes included, by
// the same arithmetic as the scheduler's), long notes with their ends, bar
// lines and tempo changes. Each table is in time order, so that a frame finds
// what it shows by binary search instead of walking the chart.

#include "player/lanelayout.h"

#include <optional>
#include <span>
#include <vector>

namespace modBMPlay {

struct Chart;

struct NoteTable {
    struct Note {
        double startMs = 0;
        int lane = 0;
    };
    struct LongNote {
        double startMs = 0;
        double endMs = 0;
        // The latest end of this long note and of every one before it: the
        // search finds by it the long notes that began before a frame and
        // still reach into it.
        double reachMs = 0;
        int lane = 0;
    };
    struct Tempo {
        double ms = 0;
        double bpm = 0;
    };

    LaneLayout layout;
    std::vector<Note> notes;         // by startMs
    std::vector<LongNote> longNotes; // by startMs
    std::vector<double> barLines;    // ms of each bar line
    std::vector<Tempo> tempos;       // the tempo changes

    bool empty() const { return layout.lanes.empty(); }

    // What lies between the two times, both included.
    std::span<const Note> notesBetween(double fromMs, double toMs) const;
    // The long notes that may show between the two times: from the first
    // whose reach gets to fromMs to the last that starts by toMs. A few among
    // them may have ended before fromMs, behind one that has not.
    std::span<const LongNote> longNotesBetween(double fromMs, double toMs) const;
    std::span<const double> barLinesBetween(double fromMs, double toMs) const;
    std::span<const Tempo> temposBetween(double fromMs, double toMs) const;
};

// The table of a finished chart (the loader's FinishChart has run).
NoteTable buildNoteTable(const Chart& chart);

// A note whose time is known: its start, its end when it is a long note, its lane.
struct TimedNote {
    double startMs = 0;
    std::optional<double> endMs;
    int lane = 0;
};

// The table of notes whose times are known already (a bmson chart's), in
// any order, with the chart's bar lines and tempo changes in time order.
NoteTable noteTableOf(LaneLayout layout, std::vector<TimedNote> notes, std::vector<double> barLines,
                      std::vector<NoteTable::Tempo> tempos);

// The chart that plays, or played last; empty before the first.
inline NoteTable noteTable;

} // namespace modBMPlay
