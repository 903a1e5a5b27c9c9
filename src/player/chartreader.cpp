#include "player/chartreader.h"

#include "catalogue/charttext.h"
#include "support/cp932.h"

#include <algorithm>

namespace modBMPlay {
namespace {

using namespace charttext;

bool takesObjects(int channelNumber) {
    return channelNumber == channel::kBackground || channelNumber == channel::kTempo ||
           (channelNumber >= channel::kFirstKey && channelNumber <= channel::kLastKey) ||
           (channelNumber >= channel::kFirstOtherPlayer && channelNumber <= channel::kLastOtherPlayer);
}

class ChartText {
public:
    ChartText(Chart& chart, const std::function<void(int)>& onSampleNamed)
        : chart_(chart)
        , onSampleNamed_(onSampleNamed) {}

    void line(const char* b, const char* e) {
        if (b < e && isDigit(*b))
            channelLine(b, e);
        else
            headerLine(b, e);
    }

private:
    static QString text(QByteArrayView bytes) { return cp932::decode(bytes); }

    void headerLine(const char* b, const char* e) {
        BMSData& header = chart_.CurrentChart;
        if (startsWithWord(b, e, "WAV")) {
            const char* number = skipChars(b, e, 3);
            const int n = leadingHexDigits(number, skipChars(number, e, 2));
            chart_.SampleName[size_t(n)] = chart_.SamplePrefix + text(valueFrom(b, e, 7));
            chart_.SampleLoaded[size_t(n)] = 0;
            if (onSampleNamed_) onSampleNamed_(n);
        } else if (startsWithWord(b, e, "TIT")) {
            header.Title = text(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "ART")) {
            header.Artist = text(valueFrom(b, e, 8));
        } else if (startsWithWord(b, e, "GEN")) {
            header.Genre = text(valueFrom(b, e, 7));
        } else if (startsWithWord(b, e, "BPM")) {
            if (const std::optional<float> bpm = toSingle(headerNumber(valueFrom(b, e, 5))))
                header.BPM = *bpm;
        } else if (startsWithWord(b, e, "RAN")) {
            // A #RANDOM line lands here too; its value is no number and changes nothing.
            assignWhole(headerNumber(valueFrom(b, e, 6)), header.Rank);
        } else if (startsWithWord(b, e, "TOT")) {
            assignWhole(headerNumber(valueFrom(b, e, 7)), header.Total);
        } else if (startsWithWord(b, e, "VOL")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), header.VolWav);
        } else if (startsWithWord(b, e, "MID")) {
            header.Midi = chart_.SamplePrefix + text(valueFrom(b, e, 10));
        } else if (startsWithWord(b, e, "PLAYER")) {
            assignWhole(headerNumber(valueFrom(b, e, 8)), header.Player);
        } else if (startsWithWord(b, e, "PLAYLE")) {
            assignWhole(headerNumber(valueFrom(b, e, 11)), header.PlayLevel);
        }
    }

    void channelLine(const char* b, const char* e) {
        const ChannelLine line = splitChannelLine(b, e);
        chart_.MaxMeasure = std::max(chart_.MaxMeasure, line.measure);
        if (line.channel == channel::kMeasureLength) {
            if (const std::optional<float> length = toSingle(leadingNumber(line.data, e)))
                chart_.MeasureLength[size_t(line.measure)] = *length;
        } else if (takesObjects(line.channel)) {
            forEachObject(line.data, e, [this, &line](int position, int value) {
                if (chart_.EventCount() >= kMaxEvents) return;
                chart_.PlayEvents.push_back({line.measure * kTicksPerMeasure + position, qint16(line.measure),
                                             qint8(line.channel), quint8(value)});
            });
        }
    }

    Chart& chart_;
    const std::function<void(int)>& onSampleNamed_;
};

} // namespace

void readChartText(QByteArrayView bytes, Chart& into, const std::function<void(int)>& onSampleNamed) {
    ChartText reader(into, onSampleNamed);
    forEachCommandLine(untilNul(bytes), [&reader](const char* b, const char* e) { reader.line(b, e); });
}

} // namespace modBMPlay
