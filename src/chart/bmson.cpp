/*
 * Reads a bmson chart from JSON into a Document with a streaming rapidjson handler, then derives
 * catalogue header values from it. Reader tracks where it is with a stack of Place values and the
 * last member name in key_. Each list object's numbers gather in item_ and are checked and stored
 * only when the object closes. read sorts every list by pulse after parsing. Timeline then turns
 * pulses into milliseconds from the sorted tempo changes and stops, and describe fills a BMSData
 * entry, including the play length from that timeline.
 */
#include "chart/bmson.h"

#include "chart/chartlength.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <string_view>
#include <utility>

namespace bmson {
namespace {

// The members the reader knows; every other member is passed over.
enum class Key {
    Other,
    Info,
    Lines,
    BpmEvents,
    StopEvents,
    SoundChannels,
    Title,
    Subtitle,
    Artist,
    Genre,
    ModeHint,
    ChartName,
    EyecatchImage,
    Level,
    InitBpm,
    JudgeRank,
    Total,
    Resolution,
    Name,
    Notes,
    Y,
    L,
    X,
    C,
    Bpm,
    Duration,
};

// A linear search with exact, case-sensitive matching; any name not listed gives Other, so the
// value that follows it is ignored wherever it appears.
Key keyOf(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"y", Key::Y},
        {"x", Key::X},
        {"l", Key::L},
        {"c", Key::C},
        {"info", Key::Info},
        {"lines", Key::Lines},
        {"bpm_events", Key::BpmEvents},
        {"stop_events", Key::StopEvents},
        {"sound_channels", Key::SoundChannels},
        {"title", Key::Title},
        {"subtitle", Key::Subtitle},
        {"artist", Key::Artist},
        {"genre", Key::Genre},
        {"mode_hint", Key::ModeHint},
        {"chart_name", Key::ChartName},
        {"eyecatch_image", Key::EyecatchImage},
        {"level", Key::Level},
        {"init_bpm", Key::InitBpm},
        {"judge_rank", Key::JudgeRank},
        {"total", Key::Total},
        {"resolution", Key::Resolution},
        {"name", Key::Name},
        {"notes", Key::Notes},
        {"bpm", Key::Bpm},
        {"duration", Key::Duration},
    };
    for (const auto& [text, key] : kKeys)
        if (text == name) return key;
    return Key::Other;
}

// A position or length in whole pulses, within 0..kMaxPulse; nothing for
// anything else.
std::optional<qint64> pulsesOf(std::optional<double> number) {
    // The negated comparison also rejects NaN; a fraction is cut toward zero, e.g. 479.9 gives
    // 479.
    if (!number || !(*number >= 0) || *number > double(kMaxPulse)) return std::nullopt;
    return qint64(std::floor(*number));
}

// Where in the document the reader is: the objects and arrays it knows, and
// whatever else, which it walks through without looking.
enum class Place {
    Root,
    Info,
    Lines,
    Line,
    BpmEvents,
    BpmEvent,
    StopEvents,
    StopEvent,
    Channels,
    Channel,
    Notes,
    Note,
    Other,
};

// The members of one object of a list (a bar line, a tempo change, a stop, a
// note), gathered until the object ends.
struct Members {
    std::optional<double> y, l, x, bpm, duration;
    bool c = false;
};

// Reads the document as the JSON parser meets it, member by member, without
// building a tree of it: a bmson file is mostly its notes, and each is taken
// as it comes.
class Reader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Reader> {
public:
    explicit Reader(Document& chart)
        : chart_(chart) {}

    bool StartObject() {
        // The first object opened is the root; members directly inside it are read against
        // Place::Root.
        if (places_.empty()) {
            places_.push_back(Place::Root);
            return true;
        }
        switch (top()) {
        case Place::Root:
            // Only an object under the key info is read; any other object in the root is walked
            // through as Other, together with everything nested in it.
            places_.push_back(key_ == Key::Info ? Place::Info : Place::Other);
            break;
        case Place::Lines:
            // enterItem clears item_, so members of the previous bar line, event or note never
            // carry over into the next one.
            enterItem(Place::Line);
            break;
        case Place::BpmEvents:
            enterItem(Place::BpmEvent);
            break;
        case Place::StopEvents:
            enterItem(Place::StopEvent);
            break;
        case Place::Notes:
            enterItem(Place::Note);
            break;
        case Place::Channels:
            places_.push_back(Place::Channel);
            // The channel is appended before any of its members arrive, so String and addNote can
            // always write to soundChannels.back().
            chart_.soundChannels.emplace_back();
            break;
        default:
            places_.push_back(Place::Other);
        }
        // Clearing the key stops the member name that opened this object from applying to values
        // inside it until a key of its own is read.
        key_ = Key::Other;
        return true;
    }

    bool EndObject(rapidjson::SizeType) {
        switch (top()) {
        case Place::Line:
            // A bar line without a usable y is dropped.
            if (const auto y = pulsesOf(item_.y)) chart_.lines.push_back(*y);
            break;
        case Place::BpmEvent:
            // A tempo that does not advance would stop the chart for good.
            if (const auto y = pulsesOf(item_.y); y && item_.bpm && *item_.bpm > 0)
                chart_.tempoChanges.push_back({*y, *item_.bpm});
            break;
        case Place::StopEvent:
            // A stop needs both a valid y and a valid duration; if either is missing or out of
            // range, the whole stop is dropped.
            if (const auto y = pulsesOf(item_.y), duration = pulsesOf(item_.duration); y && duration)
                chart_.stops.push_back({*y, *duration});
            break;
        case Place::Note:
            addNote();
            break;
        default:
            break;
        }
        // The key is reset so that a bare value later in the enclosing array is not read as the
        // member that preceded this object.
        places_.pop_back();
        key_ = Key::Other;
        return true;
    }

    bool StartArray() {
        // A document whose root is no object is no bmson chart.
        if (places_.empty()) return false;
        // Only the four lists at the root and a channel's notes are recognised. Every other array,
        // including one nested inside an item, becomes Other, and its values are ignored.
        Place place = Place::Other;
        if (top() == Place::Root) {
            if (key_ == Key::Lines) place = Place::Lines;
            if (key_ == Key::BpmEvents) place = Place::BpmEvents;
            if (key_ == Key::StopEvents) place = Place::StopEvents;
            if (key_ == Key::SoundChannels) place = Place::Channels;
        } else if (top() == Place::Channel && key_ == Key::Notes) {
            place = Place::Notes;
        }
        places_.push_back(place);
        return true;
    }

    bool EndArray(rapidjson::SizeType) {
        places_.pop_back();
        key_ = Key::Other;
        return true;
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key_ = keyOf(std::string_view(text, length));
        return true;
    }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (places_.empty()) return false;
        // Strings count only as info text fields or a channel's name; strings inside items or
        // unknown places are ignored.
        if (top() == Place::Info) {
            if (QString* field = infoText()) *field = QString::fromUtf8(text, qsizetype(length));
        } else if (top() == Place::Channel && key_ == Key::Name) {
            chart_.soundChannels.back().name = QString::fromUtf8(text, qsizetype(length));
        }
        return true;
    }

    bool Bool(bool value) {
        if (places_.empty()) return false;
        // c is set only by a JSON boolean in a note; a number or string under c leaves it false.
        if (top() == Place::Note && key_ == Key::C) item_.c = value;
        return true;
    }

    // null is accepted anywhere inside the root; a document that is only null fails the parse.
    bool Null() { return !places_.empty(); }
    // Every integer kind goes through Double, so a huge 64-bit integer loses precision but is
    // still range-checked later by pulsesOf.
    bool Int(int value) { return Double(value); }
    bool Uint(unsigned value) { return Double(value); }
    bool Int64(int64_t value) { return Double(double(value)); }
    bool Uint64(uint64_t value) { return Double(double(value)); }

    bool Double(double value) {
        if (places_.empty()) return false;
        // A non-finite value is skipped as though the member were absent, leaving any earlier
        // value for that member in place.
        if (!std::isfinite(value)) return true;
        switch (top()) {
        case Place::Info:
            infoNumber(value);
            break;
        case Place::Line:
        case Place::BpmEvent:
        case Place::StopEvent:
        case Place::Note:
            // A repeated member in one object overwrites the earlier value, so the last one wins.
            if (std::optional<double>* field = itemNumber()) *field = value;
            break;
        default:
            break;
        }
        return true;
    }

private:
    Place top() const { return places_.back(); }

    void enterItem(Place place) {
        places_.push_back(place);
        item_ = Members{};
    }

    QString* infoText() {
        Info& info = chart_.info;
        switch (key_) {
        case Key::Title:
            return &info.title;
        case Key::Subtitle:
            return &info.subtitle;
        case Key::Artist:
            return &info.artist;
        case Key::Genre:
            return &info.genre;
        case Key::ModeHint:
            return &info.modeHint;
        case Key::ChartName:
            return &info.chartName;
        case Key::EyecatchImage:
            return &info.eyecatchImage;
        default:
            return nullptr;
        }
    }

    std::optional<double>* itemNumber() {
        switch (key_) {
        case Key::Y:
            return &item_.y;
        case Key::L:
            return &item_.l;
        case Key::X:
            return &item_.x;
        case Key::Bpm:
            return &item_.bpm;
        case Key::Duration:
            return &item_.duration;
        default:
            return nullptr;
        }
    }

    void infoNumber(double value) {
        Info& info = chart_.info;
        switch (key_) {
        case Key::Level:
            info.level = value;
            break;
        case Key::InitBpm:
            info.initBpm = value;
            break;
        case Key::JudgeRank:
            info.judgeRank = value;
            break;
        case Key::Total:
            info.total = value;
            break;
        case Key::Resolution:
            // Resolution must come to at least one whole pulse, e.g. 240.7 gives 240; zero,
            // negative or oversized values leave info.resolution as it was.
            if (const auto resolution = pulsesOf(value); resolution && *resolution > 0)
                info.resolution = *resolution;
            break;
        default:
            break;
        }
    }

    void addNote() {
        // A note without a usable y is dropped; a missing or invalid l becomes 0, a normal note.
        const std::optional<qint64> y = pulsesOf(item_.y);
        if (!y) return;
        Note note;
        note.y = *y;
        note.l = pulsesOf(item_.l).value_or(0);
        // Lanes are small numbers; anything else sounds as background.
        note.x = item_.x && *item_.x >= 0 && *item_.x <= 64 ? int(*item_.x) : 0;
        note.c = item_.c;
        // A Note place exists only under Notes inside a Channel, so back() always names the
        // channel that holds this note.
        chart_.soundChannels.back().notes.push_back(note);
    }

    Document& chart_;
    std::vector<Place> places_;
    // The elaborated enum keyword is needed because the member function Key hides the type name
    // inside the class.
    enum Key key_ = Key::Other;
    Members item_;
};

// The stable sort keeps file order among items on the same pulse, so where several tempo changes
// share a pulse, Timeline applies the last one in the file.
template <typename Item> void sortByPulse(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
}

// The titles the format joins into one: "title subtitle [chart name]".
QString joinedTitle(const Info& info) {
    // E.g. title "A", empty subtitle and chart name "HYPER" join to "A [HYPER]".
    QStringList parts;
    for (const QString& part : {info.title, info.subtitle})
        if (!part.isEmpty()) parts << part;
    if (!info.chartName.isEmpty()) parts << QLatin1Char('[') + info.chartName + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

template <typename Field> void assignIfFits(double value, Field& field) {
    // Rounds to the nearest whole number and leaves the field unchanged when the result does not
    // fit; NaN fails both comparisons, so it also leaves the field alone.
    const double whole = std::round(value);
    if (whole >= double(std::numeric_limits<Field>::min()) &&
        whole <= double(std::numeric_limits<Field>::max()))
        field = Field(whole);
}

} // namespace

std::optional<Document> read(QByteArrayView bytes) {
    Document chart;
    Reader reader(chart);
    rapidjson::MemoryStream stream(bytes.data(), size_t(bytes.size()));
    rapidjson::Reader parser;
    // Iterative, so that a file of nothing but nested brackets takes memory
    // in proportion to its size, never the depth of the call stack.
    if (parser.Parse<rapidjson::kParseIterativeFlag>(stream, reader).IsError()) return std::nullopt;
    // Timeline merges the lists in order and msAt binary-searches them, so both rely on this
    // sorting; playLength takes lines.back() as the last bar line.
    std::sort(chart.lines.begin(), chart.lines.end());
    sortByPulse(chart.tempoChanges);
    sortByPulse(chart.stops);
    for (SoundChannel& channel : chart.soundChannels)
        sortByPulse(channel.notes);
    return chart;
}

// Each point records the time of arrival at pulse y (before any stop there), the tempo in force
// after that pulse's changes, and the total length of that pulse's stops. E.g. a change and a stop
// of 240 pulses both at 960 give a point whose ms is 960 pulses at the initial tempo, and whose
// stopMs is 240 pulses at the new tempo.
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
        // kMaxPulse + 1 is past any pulse pulsesOf accepts, so a list that is used up never wins
        // the min.
        const qint64 y = std::min(tempo != chart.tempoChanges.cend() ? tempo->y : kMaxPulse + 1,
                                  stop != chart.stops.cend() ? stop->y : kMaxPulse + 1);
        // The previous point's stop is added here because that pause happens after arriving at its
        // pulse and before moving on.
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
    // Before the first point, or with no points at all, time runs at the initial tempo from pulse
    // 0.
    if (after == points_.cbegin()) return double(pulse) * msPerPulseAt(initialTempo_);
    const Point& point = *std::prev(after);
    // Exactly on a point, the arrival time is returned without its stop, so a note on a stop's
    // pulse sounds before the pause.
    if (point.y == pulse) return point.ms;
    // E.g. a point with ms 1000 and stopMs 500, asked for 240 pulses later, gives 1500 plus 240
    // pulses at that point's tempo.
    return point.ms + point.stopMs + double(pulse - point.y) * msPerPulseAt(point.bpm);
}

qint32 playLength(const Document& chart, const Timeline& timeline) {
    // The end is the later of the last bar line and the end of the longest-reaching note, y + l.
    qint64 end = chart.lines.empty() ? 0 : chart.lines.back();
    for (const SoundChannel& channel : chart.soundChannels)
        for (const Note& note : channel.notes)
            end = std::max(end, note.y + note.l);
    const double ms = std::floor(timeline.msAt(end));
    // A negative length, or one too large for qint32, is stored as 0.
    return ms >= 0 && ms <= double(std::numeric_limits<qint32>::max()) ? qint32(ms) : 0;
}

quint8 rankOf(double judgeRank) {
    // The great-judge windows players know for the four ranks (8, 15, 18 and
    // 21 ms), as percentages of the normal one.
    struct Window {
        double percent;
        quint8 rank;
    };
    // E.g. a judge rank of 90 lies about 6.7 from 83.3 and 10 from 100, so it gets rank 1.
    static constexpr Window kWindows[] = {{800.0 / 18, 0}, {1500.0 / 18, 1}, {100.0, 2}, {2100.0 / 18, 3}};
    // Far beyond the widest window, every distance would round alike.
    judgeRank = std::clamp(judgeRank, 0.0, 1000.0);
    const Window* nearest = &kWindows[0];
    // The strict comparison keeps the earlier window on a tie, so the lower rank wins.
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
    // A tempo too large for a float leaves entry.BPM unchanged.
    if (std::fabs(info.initBpm) <= double(std::numeric_limits<float>::max())) entry.BPM = float(info.initBpm);
    // The level is clamped and then truncated, e.g. 12.7 gives 12 and 300 gives 255.
    entry.PlayLevel = quint8(std::clamp(info.level, 0.0, 255.0));
    entry.Rank = rankOf(info.judgeRank);
    assignIfFits(info.total, entry.Total);
    entry.StageBmp = info.eyecatchImage;
    entry.WavCount = quint8(std::min<size_t>(chart.soundChannels.size(), 255));

    // The format's default mode is seven keys for one player.
    const QString mode = info.modeHint.isEmpty() ? QStringLiteral("beat-7k") : info.modeHint;
    // E.g. beat-10k gives Player 3 and Line7Flag 0, beat-14k gives 3 and -1, and beat-5k gives 1
    // and 0.
    const bool bothSides = mode == u"beat-10k" || mode == u"beat-14k" || mode.endsWith(u"-double");
    entry.Player = bothSides ? 3 : 1;
    entry.Line7Flag = mode == u"beat-7k" || mode == u"beat-14k" ? -1 : 0;

    qint64 keyNotes = 0;
    for (const SoundChannel& channel : chart.soundChannels)
        keyNotes += std::count_if(channel.notes.cbegin(), channel.notes.cend(),
                                  [](const Note& note) { return note.x > 0; });
    // Only notes on lanes above 0 count; background notes on lane 0 do not. A count beyond the
    // qint16 range is stored as 0.
    entry.KeySlotCount = keyNotes <= std::numeric_limits<qint16>::max() ? qint16(keyNotes) : 0;
    entry.Length = playLength(chart, Timeline(chart));
}

} // namespace bmson
