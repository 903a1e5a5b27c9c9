#pragma once
// Reading back what OpenAL Soft's wave writer recorded, and finding the
// starts of sounds in it. The writer fills in the RIFF sizes only when the
// device closes (0xFFFFFFFF until then), so the chunks are read by hand and
// a data chunk of unknown size runs to the end of the file.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace testsupport {

struct Recording {
    int rate = 0;
    std::vector<float> mono; // the channels averaged, full scale 1.0
};

// 16-bit PCM or 32-bit float, plain or extensible format; nothing for
// anything else.
std::optional<Recording> readRecording(const QString& path);

// Frames at which sounds start: where the level rises above `threshold`
// after at least `quietMs` below a tenth of it. The frame found lies a fixed
// way into a sound of a given shape, so onsets of one sound compare exactly.
std::vector<qint64> findOnsets(const Recording& recording, float threshold = 0.05f, int quietMs = 20);

// Writes a copy of tests/support/alsoft-wave.conf into folder that records
// into wavFile; the path of the copy, or empty when it could not be written.
QString waveConfig(const QString& folder, const QString& wavFile);

} // namespace testsupport
