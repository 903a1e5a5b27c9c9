#include "chart/bmson.h"

#include "chart/chartlength.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace bmson {
namespace {

QString textOf(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

std::optional<double> numberOf(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// A position or length in whole pulses, within 0..kMaxPulse; nothing for
// anything else.
std::optional<qint64> pulsesOf(const QJsonValue& value) {
    const std::optional<double> number = numberOf(value);
    if (!number || *number < 0 || *number > double(kMaxPulse)) return std::nullopt;
    return qint64(std::floor(*number));
}

Info readInfo(const QJsonObject& info) {
    Info read;
    read.title = textOf(info, QLatin1StringView("title"));
    read.subtitle = textOf(info, QLatin1StringView("subtitle"));
    read.artist = textOf(info, QLatin1StringView("artist"));
    read.genre = textOf(info, QLatin1StringView("genre"));
    read.modeHint = textOf(info, QLatin1StringView("mode_hint"));
    read.chartName = textOf(info, QLatin1StringView("chart_name"));
    read.eyecatchImage = textOf(info, QLatin1StringView("eyecatch_image"));
    read.level = numberOf(info.value(QLatin1StringView("level"))).value_or(0);
    read.initBpm = numberOf(info.value(QLatin1StringView("init_bpm"))).value_or(0);
    read.judgeRank = numberOf(info.value(QLatin1StringView("judge_rank"))).value_or(100);
    read.total = numberOf(info.value(QLatin1StringView("total"))).value_or(100);
    if (const std::optional<qint64> resolution = pulsesOf(info.value(QLatin1StringView("resolution")));
        resolution && *resolution > 0)
        read.resolution = *resolution;
    return read;
}

template <typename Item, typename Make> std::vector<Item> readArray(const QJsonValue& array, Make make) {
    std::vector<Item> items;
    if (!array.isArray()) return items;
    const QJsonArray all = array.toArray();
    items.reserve(size_t(all.size()));
    for (const QJsonValue& value : all)
        if (value.isObject())
            if (std::optional<Item> item = make(value.toObject())) items.push_back(*item);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
    return items;
}

std::optional<Note> readNote(const QJsonObject& object) {
    const std::optional<qint64> y = pulsesOf(object.value(QLatin1StringView("y")));
    if (!y) return std::nullopt;
    Note note;
    note.y = *y;
    note.l = pulsesOf(object.value(QLatin1StringView("l"))).value_or(0);
    // Lanes are small numbers; anything else sounds as background.
    const std::optional<double> x = numberOf(object.value(QLatin1StringView("x")));
    note.x = x && *x >= 0 && *x <= 64 ? int(*x) : 0;
    note.c = object.value(QLatin1StringView("c")).toBool(false);
    return note;
}

// The titles the format joins into one: "title subtitle [chart name]".
QString joinedTitle(const Info& info) {
    QStringList parts;
    for (const QString& part : {info.title, info.subtitle})
        if (!part.isEmpty()) parts << part;
    if (!info.chartName.isEmpty()) parts << QLatin1Char('[') + info.chartName + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

template <typename Field> void assignIfFits(double value, Field& field) {
    const double whole = std::round(value);
    if (whole >= double(std::numeric_limits<Field>::min()) &&
        whole <= double(std::numeric_limits<Field>::max()))
        field = Field(whole);
}

} // namespace

std::optional<Document> read(QByteArrayView bytes) {
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!json.isObject()) return std::nullopt;
    Document chart;
    const QJsonObject root = json.object();
    chart.info = readInfo(root.value(QLatin1StringView("info")).toObject());

    struct Line {
        qint64 y;
    };
    for (const Line& line : readArray<Line>(root.value(QLatin1StringView("lines")),
                                            [](const QJsonObject& o) -> std::optional<Line> {
                                                if (const auto y = pulsesOf(o.value(QLatin1StringView("y"))))
                                                    return Line{*y};
                                                return std::nullopt;
                                            }))
        chart.lines.push_back(line.y);
    chart.tempoChanges = readArray<TempoChange>(
        root.value(QLatin1StringView("bpm_events")), [](const QJsonObject& o) -> std::optional<TempoChange> {
            const auto y = pulsesOf(o.value(QLatin1StringView("y")));
            const auto bpm = numberOf(o.value(QLatin1StringView("bpm")));
            // A tempo that does not advance would stop the chart for good.
            if (!y || !bpm || !(*bpm > 0)) return std::nullopt;
            return TempoChange{*y, *bpm};
        });
    chart.stops = readArray<Stop>(root.value(QLatin1StringView("stop_events")),
                                  [](const QJsonObject& o) -> std::optional<Stop> {
                                      const auto y = pulsesOf(o.value(QLatin1StringView("y")));
                                      const auto duration = pulsesOf(o.value(QLatin1StringView("duration")));
                                      if (!y || !duration) return std::nullopt;
                                      return Stop{*y, *duration};
                                  });

    const QJsonValue channels = root.value(QLatin1StringView("sound_channels"));
    if (channels.isArray()) {
        const QJsonArray all = channels.toArray();
        chart.soundChannels.reserve(size_t(all.size()));
        for (const QJsonValue& value : all) {
            const QJsonObject channel = value.toObject();
            chart.soundChannels.push_back(
                {textOf(channel, QLatin1StringView("name")),
                 readArray<Note>(channel.value(QLatin1StringView("notes")), readNote)});
        }
    }
    return chart;
}

Timeline::Timeline(const Document& chart)
    : resolution_(chart.info.resolution)
    , initialTempo_(playedTempo(float(chart.info.initBpm))) {
    // Tempo changes and stops merged by pulse: on one pulse the tempo changes
    // first, and a stop there lasts at the new tempo.
    auto tempo = chart.tempoChanges.cbegin();
    auto stop = chart.stops.cbegin();
    qint64 lastY = 0;
    double ms = 0;
    double bpm = initialTempo_;
    double lastStopMs = 0;
    while (tempo != chart.tempoChanges.cend() || stop != chart.stops.cend()) {
        const qint64 y = std::min(tempo != chart.tempoChanges.cend() ? tempo->y : kMaxPulse + 1,
                                  stop != chart.stops.cend() ? stop->y : kMaxPulse + 1);
        ms += double(y - lastY) * msPerPulseAt(bpm) + lastStopMs;
        for (; tempo != chart.tempoChanges.cend() && tempo->y == y; ++tempo)
            bpm = tempo->bpm;
        double stopMs = 0;
        for (; stop != chart.stops.cend() && stop->y == y; ++stop)
            stopMs += double(stop->duration) * msPerPulseAt(bpm);
        points_.push_back({y, ms, bpm, stopMs});
        lastY = y;
        lastStopMs = stopMs;
    }
}

double Timeline::msAt(qint64 pulse) const {
    const auto after = std::upper_bound(points_.cbegin(), points_.cend(), pulse,
                                        [](qint64 y, const Point& point) { return y < point.y; });
    if (after == points_.cbegin()) return double(pulse) * msPerPulseAt(initialTempo_);
    const Point& point = *std::prev(after);
    if (point.y == pulse) return point.ms;
    return point.ms + point.stopMs + double(pulse - point.y) * msPerPulseAt(point.bpm);
}

qint32 playLength(const Document& chart, const Timeline& timeline) {
    qint64 end = chart.lines.empty() ? 0 : chart.lines.back();
    for (const SoundChannel& channel : chart.soundChannels)
        for (const Note& note : channel.notes)
            end = std::max(end, note.y + note.l);
    const double ms = std::floor(timeline.msAt(end));
    return ms >= 0 && ms <= double(std::numeric_limits<qint32>::max()) ? qint32(ms) : 0;
}

quint8 rankOf(double judgeRank) {
    // The great-judge windows players know for the four ranks (8, 15, 18 and
    // 21 ms), as percentages of the normal one.
    struct Window {
        double percent;
        quint8 rank;
    };
    static constexpr Window kWindows[] = {{800.0 / 18, 0}, {1500.0 / 18, 1}, {100.0, 2}, {2100.0 / 18, 3}};
    // Far beyond the widest window, every distance would round alike.
    judgeRank = std::clamp(judgeRank, 0.0, 1000.0);
    const Window* nearest = &kWindows[0];
    for (const Window& window : kWindows)
        if (std::fabs(window.percent - judgeRank) < std::fabs(nearest->percent - judgeRank))
            nearest = &window;
    return nearest->rank;
}

void describe(const Document& chart, BMSData& entry) {
    const Info& info = chart.info;
    entry.Title = joinedTitle(info);
    entry.Artist = info.artist;
    entry.Genre = info.genre;
    if (std::fabs(info.initBpm) <= double(std::numeric_limits<float>::max())) entry.BPM = float(info.initBpm);
    entry.PlayLevel = quint8(std::clamp(info.level, 0.0, 255.0));
    entry.Rank = rankOf(info.judgeRank);
    assignIfFits(info.total, entry.Total);
    entry.StageBmp = info.eyecatchImage;
    entry.WavCount = quint8(std::min<size_t>(chart.soundChannels.size(), 255));

    // The format's default mode is seven keys for one player.
    const QString mode = info.modeHint.isEmpty() ? QStringLiteral("beat-7k") : info.modeHint;
    const bool bothSides = mode == u"beat-10k" || mode == u"beat-14k" || mode.endsWith(u"-double");
    entry.Player = bothSides ? 3 : 1;
    entry.Line7Flag = mode == u"beat-7k" || mode == u"beat-14k" ? -1 : 0;

    qint64 keyNotes = 0;
    for (const SoundChannel& channel : chart.soundChannels)
        keyNotes += std::count_if(channel.notes.cbegin(), channel.notes.cend(),
                                  [](const Note& note) { return note.x > 0; });
    entry.KeySlotCount = keyNotes <= std::numeric_limits<qint16>::max() ? qint16(keyNotes) : 0;
    entry.Length = playLength(chart, Timeline(chart));
}

} // namespace bmson
