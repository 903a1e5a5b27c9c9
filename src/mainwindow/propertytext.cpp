/*
 * Turns a chart's record into the label and value lines of its properties view. Numbers get a sign
 * column and seven significant digits, flags read True or False, and day counts become locale
 * dates and times. The helpers are independent and pure; lines() calls them in a fixed order to
 * build exactly kLineCount entries. Empty-label entries stand for blank lines between groups.
 */
#include "mainwindow/propertytext.h"

#include "support/modgeneral.h"
#include "support/modsub.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <cmath>

namespace propertytext {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
// Day counts of 1 January 100 and 31 December 9999, the dates a list file's
// date field stands for; a damaged file may hold any other number.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

// The short time format with seconds: a date and time shown in general
// format name the second too.
QString timeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Only a format without seconds is changed: "HH:mm" becomes "HH:mm:ss".
    if (!format.contains(QLatin1Char('s'))) {
        const qsizetype minutes = format.indexOf(QStringLiteral("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QStringLiteral(":ss"));
        else
            format = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
    }
    return format;
}

// The labels of the header fields, given with QT_TRANSLATE_NOOP so that the
// translation tools find them.
QString label(const char* text) {
    return QCoreApplication::translate("propertytext", text);
}

} // namespace

QString number(double value) {
    // The digits come from the magnitude, so the sign column never holds a second minus: -2.5
    // prints "-2.5 ", 150 prints " 150 ".
    const QString digits = QString::number(std::fabs(value), 'g', 7);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + QLatin1Char(' ');
}

QString flag(qint16 value) {
    return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

QString date(double days, const QLocale& locale) {
    // Written as a negation so that a NaN, which fails both comparisons, also gives an empty text;
    // the + 1.0 keeps times on the last day.
    if (!(days >= kFirstDay && days < kLastDay + 1.0)) return {};
    // The whole days count from the epoch; the fraction is the time of day,
    // also for dates before it (-1.25 is 29 December 1899, 6:00).
    const double whole = std::trunc(days);
    // The fraction is measured away from zero, so for -1.25 whole is -1 and the fraction 0.25
    // gives 21600 seconds, 6:00.
    qint64 seconds = std::llround(std::fabs(days - whole) * double(kSecondsPerDay));
    qint64 dayCount = qint64(whole);
    // Rounding can reach a whole day, as 1.9999999 does; the time becomes 0:00 and the day moves
    // one further from zero, here to day 2.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        dayCount += days < 0 ? -1 : 1;
    }
    const QString time = locale.toString(QTime(0, 0).addSecs(int(seconds)), timeFormat(locale));
    // A day count of 0 is 30 December 1899 itself, which is shown as a time of day alone.
    if (dayCount == 0) return time;
    const QString day = locale.toString(QDate(1899, 12, 30).addDays(dayCount), QLocale::ShortFormat);
    return seconds == 0 ? day : day + QLatin1Char(' ') + time;
}

QString caption(const QString& fileName) {
    // In the archive form the member path follows the archive's own path;
    // only the archive's folder is left out.
    const qsizetype mark = modGeneral::ArchiveMark(fileName);
    // For "C:/packs/a.zip>song/x.bms", only the part before the mark is cut to its name, giving
    // "a.zip>song/x.bms".
    const QString shown = mark >= 0 ? modSub::GetNamePart(fileName.first(mark)) + fileName.sliced(mark)
                                    : modSub::GetNamePart(fileName);
    return QCoreApplication::translate("propertytext", "%1 のプロパティ").arg(shown);
}

QString digest(const ChartIdentity& identity, const QString& hex) {
    // An identity not yet computed gives the note instead of the hex, whatever the hex holds.
    return identity.Known ? hex : label(QT_TRANSLATE_NOOP("propertytext", "(未計算: フォルダを再スキャンすると求まります)"));
}

QString missingKeysounds(const modBMPlay::KeysoundCheck& check) {
    if (!check.chartRead) return label(QT_TRANSLATE_NOOP("propertytext", "(譜面ファイルを読めません)"));
    // Both counts go through number(), so each has its blanks: " 2 / 40 ".
    QString text = number(check.missing) + QLatin1Char('/') + number(check.named);
    if (check.firstMissing.isEmpty()) return text;
    text += QStringLiteral("  ") + check.firstMissing.join(QStringLiteral(", "));
    // The list names only the first few; the trailing ", ..." marks that more are missing than are
    // named.
    if (check.missing > check.firstMissing.size()) text += QStringLiteral(", ...");
    return text;
}

QString tablePlaces(const QStringList& places) {
    return places.isEmpty() ? QStringLiteral("-") : places.join(QStringLiteral(", "));
}

std::vector<PropertyLine> lines(const BMSData& chart, const QLocale& locale,
                                const modBMPlay::KeysoundCheck& keysounds, const QStringList& places) {
    // Twenty-four entries, including five blank ones; their count and order must stay in step with
    // kLineCount.
    return {
        {label(QT_TRANSLATE_NOOP("propertytext", "TITLE:")), chart.Title},
        {label(QT_TRANSLATE_NOOP("propertytext", "ARTIST:")), chart.Artist},
        {label(QT_TRANSLATE_NOOP("propertytext", "GENRE:")), chart.Genre},
        {label(QT_TRANSLATE_NOOP("propertytext", "BPM:")), number(double(chart.BPM))},
        {label(QT_TRANSLATE_NOOP("propertytext", "PLAYER:")), number(chart.Player)},
        {label(QT_TRANSLATE_NOOP("propertytext", "PLAYLEVEL:")), number(chart.PlayLevel)},
        {label(QT_TRANSLATE_NOOP("propertytext", "RANK:")), number(chart.Rank)},
        {},
        {label(QT_TRANSLATE_NOOP("propertytext", "NOTES:")), number(chart.Total)},
        {label(QT_TRANSLATE_NOOP("propertytext", "WAV/BMP:")),
         number(chart.WavCount) + QLatin1Char('/') + number(chart.BmpCount)},
        {label(QT_TRANSLATE_NOOP("propertytext", "7Line-BMS:")), flag(chart.Line7Flag)},
        {label(QT_TRANSLATE_NOOP("propertytext", "Random:")), flag(chart.RandomFlag)},
        {},
        {label(QT_TRANSLATE_NOOP("propertytext", "MIDI:")), chart.Midi},
        {label(QT_TRANSLATE_NOOP("propertytext", "STAGE-BMP:")), chart.StageBmp},
        {},
        {label(QT_TRANSLATE_NOOP("propertytext", "FILENAME:")), chart.FileName},
        {label(QT_TRANSLATE_NOOP("propertytext", "FILEDATE:")), date(chart.FileDate, locale)},
        {},
        {label(QT_TRANSLATE_NOOP("propertytext", "MD5:")), digest(chart.Identity, chartidentity::hex(chart.Identity.Md5))},
        {label(QT_TRANSLATE_NOOP("propertytext", "SHA256:")), digest(chart.Identity, chartidentity::hex(chart.Identity.Sha256))},
        {label(QT_TRANSLATE_NOOP("propertytext", "MISSING-WAV:")), missingKeysounds(keysounds)},
        {},
        {label(QT_TRANSLATE_NOOP("propertytext", "TABLES:")), tablePlaces(places)},
    };
}

} // namespace propertytext
