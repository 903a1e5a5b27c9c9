#pragma once
// The frame at the start of an MP3 that tells how long the sound is.
//
// An MP3 decoder hands out 529 frames of its own delay before the sound
// begins, and the encoder put a delay of its own in front of the sound too
// (LAME: 576 frames), besides padding the end to a whole MPEG frame. Encoders
// write a first frame without sound, "Xing" or "Info" (with LAME's extension
// holding the encoder delay and the padding), and libsndfile's decoder,
// mpg123, takes both delays and the padding off the sound whenever that frame
// gives the length in MPEG frames. Without it only the decoder's delay is
// known for certain.

#include <QString>

namespace modDirectX {

// The decoder's delay, which mpg123 leaves in when the file has no length frame.
inline constexpr qint64 kMp3DecoderDelayFrames = 529;

// True when the first MPEG frame of the file (after any ID3v2 tag) is a
// "Xing" or "Info" frame that gives the length in MPEG frames, as mpg123
// reads it; false for any other file.
bool mp3HasLengthFrame(const QString& path);

} // namespace modDirectX
