/*
 * Makes chart files from a seed: a Dice wrapping one fixed engine draws every choice, so one seed
 * always gives the same bytes. makeRealisticChart writes the header, the #WAV and #BMP lines, then
 * measures of data lines until a size picked at the start is reached, and records in the
 * RealisticChart what it wrote for tests to compare. writeRealisticCharts runs it once per seed
 * and saves each chart through writeFile.
 */
#include "chartwriter.h"

#include "support/cp932.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <random>

namespace testsupport {
namespace {

// Modulo of a fixed engine, so the same seed gives the same chart with any
// standard library (the standard distributions are not portable).
class Dice {
public:
    explicit Dice(quint32 seed)
        : engine_(seed) {}
    // n must be at least 1, or the modulo divides by zero.
    int below(int n) { return int(engine_() % quint32(n)); }
    // Both ends are included: between(1, 12) draws below(12) and gives 1 to 12.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // below(100) gives 0 to 99, so chance(3) is true for 3 of the 100 values.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N> const T& pick(const std::array<T, N>& items) {
        return items[size_t(below(int(N)))];
    }

private:
    std::mt19937 engine_;
};

// Texts with double-byte characters whose second byte is "\" (ソ, 表), full-width
// forms and half-width katakana, as real headers have them.
const std::array<const char16_t*, 8> kTitles = {
    u"星屑のメロディー",       u"蒼い月と紅い太陽",     u"ソフトウェア表現論", u"ﾊﾟﾗﾚﾙ･ﾜｰﾙﾄﾞ",
    u"夢幻の彼方へ -Another-", u"Ｆｕｌｌ　Ｗｉｄｔｈ", u"桜花爛漫",           u"電脳少女は眠らない"};
const std::array<const char16_t*, 6> kArtists = {u"DJ 山田", u"サウンドチーム☆彡", u"黒猫 feat. 初音",
                                                 u"ﾃｸﾉ職人", u"大谷 vs. 佐藤",     u"無名"};
const std::array<const char16_t*, 6> kGenres = {u"ハードコア",           u"テクノポップ",   u"トランス",
                                                u"ＪＡＰＡＮＥＳＱＵＥ", u"ドラムンベース", u"ピアノ"};
const std::array<const char16_t*, 6> kSampleStems = {u"kick",   u"snare",    u"hihat",
                                                     u"ピアノ", u"ボーカル", u"ベース"};
const std::array<const char*, 5> kDifficulty = {"[NORMAL]", "[HYPER]", "[ANOTHER]", "[7KEYS]", ""};

constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Two base-36 digits, wrapping above 1295: 37 gives "11", 600 gives "GO".
QByteArray base36(int n) {
    const char digits[2] = {kBase36[(n / 36) % 36], kBase36[n % 36]};
    return QByteArray(digits, 2);
}

// Pads to at least three digits: 7 gives "007", a four-digit number stays four digits.
QByteArray threeDigits(int n) {
    return QByteArray::number(n).rightJustified(3, '0');
}

QByteArray sjis(const char16_t* text) {
    return cp932::encode(QStringView(text));
}

void addLine(QByteArray& out, const QByteArray& line) {
    out += line;
    out += "\r\n";
}

// Object data of one line: slots of two characters, most of them empty.
QByteArray objectData(Dice& dice, int slotCount, int wavCount, int densityPercent) {
    // Each slot is two bytes: "00" when empty, otherwise a base-36 index from 1 to wavCount.
    QByteArray data;
    data.reserve(slotCount * 2);
    for (int s = 0; s < slotCount; ++s)
        data += dice.chance(densityPercent) ? base36(1 + dice.below(wavCount)) : QByteArray("00");
    return data;
}

} // namespace

RealisticChart makeRealisticChart(quint32 seed) {
    Dice dice(seed);
    RealisticChart chart;
    QByteArray& out = chart.bytes;
    // A measure may run over by one line, so the target leaves room for it.
    const int targetSize = dice.between(30 * 1024, 120 * 1024 - 128);
    // The extra room covers the last measure running past the target and the lines before the
    // measures.
    out.reserve(targetSize + 4096);

    // With the empty difficulty the title ends in a space, which trimmed() removes.
    const QString title = QString::fromUtf16(dice.pick(kTitles)) + QLatin1Char(' ') +
                          QString::fromLatin1(dice.pick(kDifficulty));
    chart.title = title.trimmed();
    addLine(out, "");
    addLine(out, "*---------------------- HEADER FIELD");
    addLine(out, "");
    addLine(out, "#PLAYER 1");
    addLine(out, "#GENRE " + sjis(dice.pick(kGenres)));
    // Encoded from the trimmed title, so the #TITLE line matches chart.title exactly.
    addLine(out, "#TITLE " + cp932::encode(chart.title));
    addLine(out, "#ARTIST " + sjis(dice.pick(kArtists)));
    addLine(out, "#BPM " + QByteArray::number(dice.between(90, 220)));
    addLine(out, "#PLAYLEVEL " + QByteArray::number(dice.between(1, 12)));
    addLine(out, "#RANK " + QByteArray::number(dice.between(0, 3)));
    addLine(out, "#TOTAL " + QByteArray::number(dice.between(200, 500)));
    addLine(out, "#STAGEFILE stage.bmp");
    addLine(out, "#VOLWAV 100");
    addLine(out, "");

    chart.wavLines = dice.between(200, 600);
    for (int w = 1; w <= chart.wavLines; ++w)
        addLine(out, "#WAV" + base36(w) + ' ' + sjis(dice.pick(kSampleStems)) + '_' + QByteArray::number(w) +
                         ".wav");
    chart.bmpLines = dice.between(0, 40);
    for (int b = 1; b <= chart.bmpLines; ++b)
        addLine(out, "#BMP" + base36(b) + " bga_" + QByteArray::number(b) + ".bmp");
    addLine(out, "");
    addLine(out, "*---------------------- MAIN DATA FIELD");
    addLine(out, "");

    // Measures are numbered from 000, so the highest is one below the count.
    const int measures = dice.between(100, 300);
    chart.highestMeasure = measures - 1;
    constexpr std::array<int, 8> kKeyChannels = {11, 12, 13, 14, 15, 16, 18, 19};
    constexpr std::array<int, 5> kResolutions = {4, 8, 16, 32, 48};
    for (int m = 0; m < measures; ++m) {
        // What is left of the size spread over the measures left, so that a
        // measure that ran over is made up for by the next ones.
        const qsizetype measureStart = out.size();
        // For example, a target of 60000 bytes, 20000 written and 200 measures left gives 200
        // bytes for this measure. The floor of 40 means each measure still gets at least one data
        // line after the target is passed.
        const qsizetype perMeasure = std::max<qsizetype>(40, (targetSize - measureStart) / (measures - m));
        const QByteArray head = '#' + threeDigits(m);
        // A measure-length line is never written for measure 000.
        if (m > 0 && dice.chance(3)) addLine(out, head + "02:0.75");
        if (dice.chance(5)) {
            const int tempo = dice.between(0x50, 0xF0);
            // "00" then the tempo in two hex digits: one empty slot and one tempo slot, so each
            // line adds one tempo change.
            addLine(out, head + "03:00" + QByteArray::number(tempo, 16).toUpper());
            ++chart.tempoChanges;
        }
        if (dice.chance(10))
            addLine(out, head + "04:" + objectData(dice, 4, std::max(1, chart.bmpLines), 50));
        while (out.size() - measureStart < perMeasure) {
            const bool background = dice.chance(40);
            // Channel 01 is the background channel; the others come from the key channels.
            const int channel = background ? 1 : dice.pick(kKeyChannels);
            const int slotCount = dice.pick(kResolutions);
            // Channel 1 is written "01", so every data line reads "#mmmcc:".
            addLine(out, head + QByteArray::number(channel).rightJustified(2, '0') + ':' +
                             objectData(dice, slotCount, chart.wavLines, background ? 40 : 20));
        }
    }
    return chart;
}

// A chart whose write fails is left out, so fewer paths than count can come back.
QStringList writeRealisticCharts(const QString& folder, int count, quint32 firstSeed) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Zero-padded to four digits: i = 7 gives 0007.bms.
        const QString path = folder + QStringLiteral("/%1.bms").arg(i, 4, 10, QLatin1Char('0'));
        if (writeFile(path, makeRealisticChart(firstSeed + quint32(i)).bytes)) paths << path;
    }
    return paths;
}

// Truncate drops any older content. The result is false when opening fails or fewer bytes are
// written than given.
bool writeFile(const QString& path, QByteArrayView bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace testsupport
