/*
 * Decodes a WAV file into one channel of averaged floats, finds where sounds start in it, and
 * writes an OpenAL Soft configuration that records into a chosen file. readRecording walks the
 * RIFF chunks, keeps the fields of the fmt chunk and converts the first data chunk with them, so
 * fmt must come before data. findOnsets scans the Recording that readRecording returns, and
 * waveConfig sets up the recording that readRecording later reads back.
 */
#include "recording.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>

namespace testsupport {
namespace {

// WAVE format tags for integer PCM, IEEE float and the extensible form, whose real tag lies in its
// sub-format.
constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
constexpr quint32 kUnknownSize = 0xFFFFFFFFu;

// Little-endian reads; the caller must keep at and the bytes after it inside b.
quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

} // namespace

std::optional<Recording> readRecording(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    quint16 format = 0;
    int channels = 0;
    int bits = 0;
    Recording recording;
    // Each chunk starts with an 8-byte id and size, and the loop ends when no full header remains.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            format = u16(bytes, body);
            channels = u16(bytes, body + 2);
            recording.rate = int(u32(bytes, body + 4));
            bits = u16(bytes, body + 14);
            // For the extensible form, the real tag is the first two bytes of the sub-format GUID,
            // 24 bytes into the chunk.
            if (format == kExtensible && body + 26 <= bytes.size()) format = u16(bytes, body + 24);
        } else if (id == "data") {
            const qsizetype end =
                size == kUnknownSize ? bytes.size() : std::min<qsizetype>(bytes.size(), body + size);
            const int width = bits / 8;
            if (channels <= 0 || width <= 0) return std::nullopt;
            const bool pcm16 = format == kPcm && bits == 16;
            const bool float32 = format == kFloat && bits == 32;
            if (!pcm16 && !float32) return std::nullopt;
            // A partial frame at the end is dropped; with 2 channels of 16 bits, a frame is 4
            // bytes.
            for (qsizetype frame = body; frame + channels * width <= end; frame += channels * width) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const qsizetype s = frame + c * width;
                    if (pcm16) {
                        // Dividing by 32768 maps -32768..32767 onto -1.0 up to just under 1.0.
                        sum += float(qint16(u16(bytes, s))) / 32768.0f;
                    } else {
                        const quint32 raw = u32(bytes, s);
                        float value;
                        // memcpy reinterprets the bits as a float without breaking aliasing rules.
                        std::memcpy(&value, &raw, sizeof value);
                        sum += value;
                    }
                }
                recording.mono.push_back(sum / channels);
            }
            return recording;
        }
        // A chunk of unknown size other than data leaves no way to find the next chunk, so reading
        // ends with nothing.
        if (size == kUnknownSize) break;
        // A chunk of odd size carries a pad byte, so a 7-byte body moves on by 8.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::vector<qint64> findOnsets(const Recording& recording, float threshold, int quietMs) {
    std::vector<qint64> onsets;
    const float low = threshold / 10;
    // At 48000 Hz and 20 ms, 960 frames below the low level rearm the detector.
    const qint64 quietFrames = qint64(recording.rate) * quietMs / 1000;
    // Starting full lets a sound at the very first frame count as an onset.
    qint64 quietRun = quietFrames;
    // Armed after a quiet stretch; a sound that then rises through the low
    // level to the threshold starts one onset, at the crossing.
    bool armed = true;
    for (qint64 i = 0; i < qint64(recording.mono.size()); ++i) {
        const float level = std::fabs(recording.mono[size_t(i)]);
        if (armed && level > threshold) {
            onsets.push_back(i);
            armed = false;
        }
        // A level between low and threshold resets the run without arming, so a sound ends only
        // once it falls under a tenth of the threshold.
        quietRun = level < low ? quietRun + 1 : 0;
        if (quietRun >= quietFrames) armed = true;
    }
    return onsets;
}

QString waveConfig(const QString& folder, const QString& wavFile) {
    QFile templ(QStringLiteral(VESK_SOURCE_DIR "/tests/support/alsoft-wave.conf"));
    if (!templ.open(QIODevice::ReadOnly)) return {};
    const QString path = QDir(folder).filePath(QStringLiteral("alsoft-wave.conf"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    // The template is copied unchanged, and a [wave] section naming wavFile is appended; a write
    // error gives empty text.
    out.write(templ.readAll() + "\n[wave]\nfile = " + QFile::encodeName(wavFile) + "\n");
    return out.error() == QFile::NoError ? path : QString();
}

} // namespace testsupport
