#include "mainwindow/settings.h"

#include "mainwindow/inifile.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kListSection = QStringLiteral("ListSettings");
const QString kPlayerSection = QStringLiteral("kwo:01");

// The words True and False in any case, or a number (non-zero is true);
// anything else is no boolean at all.
std::optional<bool> toBoolean(const QString& text) {
    const QString word = text.trimmed();
    if (word.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (word.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(word, &ok);
    if (!ok || std::isnan(number)) return std::nullopt;
    return number != 0.0;
}

void readBoolean(const clsIniFile& ini, const QString& key, bool& setting) {
    if (const std::optional<bool> value = toBoolean(ini.GetString(key, QString()))) setting = *value;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A list's sort as "KEY,Ascending" or "KEY,Descending"; empty for none. A
// key that names no column is kept and sorts nothing.
const QString kDescending = QStringLiteral("Descending");

void readSort(const clsIniFile& ini, const QString& key, ListSort& sort) {
    const QString value = ini.GetString(key, QString());
    if (value.isEmpty()) return;
    const QStringList fields = value.split(u',');
    sort = {fields[0].trimmed(),
            fields.size() > 1 && fields[1].trimmed().compare(kDescending, Qt::CaseInsensitive) == 0};
}

QString sortText(const ListSort& sort) {
    if (sort.column.isEmpty()) return {};
    return sort.column + QLatin1Char(',') + (sort.descending ? kDescending : QStringLiteral("Ascending"));
}

} // namespace

QString settingsFilePath() {
    return platform::programFolder() + QStringLiteral("/vesk.ini");
}

void LoadSettings() {
    clsIniFile ini;
    ini.setFilename(settingsFilePath());

    ini.setSection(kListSection);
    const QString headers = ini.GetString(QStringLiteral("ColumnHeaders"), QString());
    if (!headers.isEmpty()) {
        const QStringList fields = headers.split(u',');
        // Slot 0 is never used, so there is room for twelve fields; more are dropped.
        const qsizetype used = std::min<qsizetype>(fields.size(), qsizetype(ColumnOrder.size()) - 1);
        for (qsizetype k = 1; k <= used; ++k)
            ColumnOrder[std::size_t(k)] = fields[k - 1];
    }
    readSort(ini, QStringLiteral("ListSort"), ChartListSort);
    readSort(ini, QStringLiteral("ResultSort"), ResultListSort);

    ini.setSection(kPlayerSection);
    readBoolean(ini, QStringLiteral("REALTIMELoad"), RealtimeLoad);
    readBoolean(ini, QStringLiteral("ARCREALTIMELoad"), ArcRealtimeLoad);
}

void SaveSettings() {
    clsIniFile ini;
    ini.setFilename(settingsFilePath());
    // In one replacement of the file: a process killed in the middle of the
    // save leaves the settings of before or of after, never some of each.
    const QStringList fields(ColumnOrder.begin() + 1, ColumnOrder.end());
    QList<clsIniFile::Setting> settings{{kListSection, QStringLiteral("ColumnHeaders"), fields.join(u',')}};
    // A list that was never sorted adds nothing to the file; one sorted before
    // and now back in catalogue order has its sort emptied.
    ini.setSection(kListSection);
    for (const auto& [key, sort] : {std::pair{QStringLiteral("ListSort"), &ChartListSort},
                                    std::pair{QStringLiteral("ResultSort"), &ResultListSort}}) {
        const QString text = sortText(*sort);
        if (!text.isEmpty() || !ini.GetString(key, QString()).isEmpty())
            settings.append({kListSection, key, text});
    }
    settings.append({kPlayerSection, QStringLiteral("RealtimeLoad"), booleanText(RealtimeLoad)});
    settings.append({kPlayerSection, QStringLiteral("ArcRealtimeLoad"), booleanText(ArcRealtimeLoad)});
    ini.SetStrings(settings);
}
