#include "chart/chartscan.h"

#include "chart/bmson.h"
#include "chart/chartlength.h"
#include "chart/chartrandom.h"
#include "chart/charttext.h"

#include <limits>
#include <optional>

namespace {

using namespace charttext;

template <typename Field> void assignCount(qint64 count, Field& field) {
    if (count >= std::numeric_limits<Field>::min() && count <= std::numeric_limits<Field>::max())
        field = Field(count);
}

// Long notes of a key are written on the channel 40 above its note channel
// (51..59 for 11..19, 61..69 for 21..29); they count as notes of that key.
constexpr int kLongNoteOffset = 40;

int keyChannelOf(int channel) {
    return channel >= 51 && channel <= 69 ? channel - kLongNoteOffset : channel;
}

// ---- the scan -------------------------------------------------------------

// Byte range of the last value of a text field, decoded once at the end.
struct TextValue {
    QByteArrayView bytes;
    bool seen = false;

    void keep(QByteArrayView value) {
        bytes = value;
        seen = true;
    }
    void storeIn(QString& field, Encoding encoding) const {
        if (seen) field = catalogueText(bytes, encoding);
    }
};

class HeaderScan {
public:
    HeaderScan(BMSData& entry, Encoding encoding, ChartFormat format)
        : entry_(entry)
        , encoding_(encoding)
        , format_(format) {}

    void scan(QByteArrayView text) {
        forEachTakenLine(text, encoding_, [this](const char* begin, const char* end) { line(begin, end); });
    }

    void finish() {
        title_.storeIn(entry_.Title, encoding_);
        artist_.storeIn(entry_.Artist, encoding_);
        genre_.storeIn(entry_.Genre, encoding_);
        midi_.storeIn(entry_.Midi, encoding_);
        stageBmp_.storeIn(entry_.StageBmp, encoding_);
        // Counts that do not fit their field leave it as it was.
        assignCount(wavCount_, entry_.WavCount);
        assignCount(bmpCount_, entry_.BmpCount);
        assignCount(keySlotCount_, entry_.KeySlotCount);
        // A chart without a usable #BPM plays at the default tempo, and its
        // length is the one it plays for; its BPM field keeps what was read.
        if (const std::optional<qint32> length = timing_.playLength(playedTempo(entry_.BPM)))
            entry_.Length = *length;
    }

private:
    void line(const char* begin, const char* end) {
        if (begin < end && isDigit(*begin))
            channelLine(begin, end);
        else
            headerLine(begin, end);
    }

    QByteArrayView valueFrom(const char* b, const char* e, int position) const {
        return charttext::valueFrom(b, e, position, encoding_);
    }

    void headerLine(const char* b, const char* e) {
        timing_.readHeader(b, e, encoding_);
        if (startsWithWord(b, e, "WAV")) {
            ++wavCount_;
        } else if (startsWithWord(b, e, "BMP")) {
            ++bmpCount_;
        } else if (startsWithWord(b, e, "STA")) {
            stageBmp_.keep(valueFrom(b, e, 11));
        } else if (startsWithWord(b, e, "TIT")) {
            title_.keep(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "ART")) {
            artist_.keep(valueFrom(b, e, 8));
        } else if (startsWithWord(b, e, "GEN")) {
            genre_.keep(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "BPM")) {
            if (const std::optional<float> bpm = toSingle(headerNumber(valueFrom(b, e, 5))))
                entry_.BPM = *bpm;
        } else if (startsWithWord(b, e, "RAN")) {
            if (startsWithWord(b, e, "RAND"))
                entry_.RandomFlag = -1;
            else if (startsWithWord(b, e, "RANK"))
                assignWhole(headerNumber(valueFrom(b, e, 6)), entry_.Rank);
        } else if (startsWithWord(b, e, "TOT")) {
            assignWhole(headerNumber(valueFrom(b, e, 7)), entry_.Total);
        } else if (startsWithWord(b, e, "VOL")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), entry_.VolWav);
        } else if (startsWithWord(b, e, "MID")) {
            midi_.keep(valueFrom(b, e, 10));
        } else if (startsWithWord(b, e, "PLAYER")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), entry_.Player);
        } else if (startsWithWord(b, e, "PLAYLE")) {
            assignWhole(headerNumber(valueFrom(b, e, 11)), entry_.PlayLevel);
        }
    }

    void channelLine(const char* b, const char* e) {
        const ChannelLine line = splitChannelLine(b, e, encoding_);
        const int measure = line.measure;
        timing_.noteMeasure(measure);
        switch (keyChannelOf(line.channel)) {
        case 2:
            if (const std::optional<float> factor = toSingle(leadingNumber(line.data, e)))
                timing_.setMeasureScale(measure, *factor);
            break;
        case ChartEvent::kTempoChange:
        case ChartEvent::kExtendedTempo:
        case ChartEvent::kStop:
            timing_.addObjects(line, e, encoding_);
            break;
        case 18:
        case 19:
            entry_.Line7Flag = -1;
            [[fallthrough]];
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            countKeySlots(b, e);
            break;
        case 22:
        case 23:
        case 24:
        case 25:
            // A pop'n chart's keys 6 to 9 are written on these channels.
            if (format_ == ChartFormat::Popn) countKeySlots(b, e);
            break;
        default:
            break;
        }
    }

    // One less than the two-character slots of the line, "00" included.
    void countKeySlots(const char* b, const char* e) {
        keySlotCount_ += (charCount(b, e, encoding_) - 7) / 2;
    }

    BMSData& entry_;
    const Encoding encoding_;
    const ChartFormat format_;
    ChartTiming timing_;
    TextValue title_, artist_, genre_, midi_, stageBmp_;
    qint64 wavCount_ = 0;
    qint64 bmpCount_ = 0;
    qint64 keySlotCount_ = 0;
};

} // namespace

void scanChartText(QByteArrayView bytes, BMSData& entry, ChartFormat format) {
    const ChartBytes chart = chartBytes(bytes);
    // An empty (or unread) file is no chart: it gets no header values, nor the
    // length of the empty measures that a chart without data plays.
    if (chart.text.isEmpty()) return;
    HeaderScan scan(entry, chart.encoding, format);
    scan.scan(chart.text);
    scan.finish();
    // Pop'n charts write their keys on both players' channels, and so say
    // #PLAYER 3; they are played by one player.
    if (format == ChartFormat::Popn) entry.Player = 1;
}

void scanChart(QByteArrayView bytes, ChartFormat format, BMSData& entry) {
    if (format == ChartFormat::Bmson)
        bmson::scan(bytes, entry);
    else
        scanChartText(bytes, entry, format);
}
