#include "mainwindow/settings.h"

#include "mainwindow/inifile.h"
#include "support/atomicfile.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kListSection = QStringLiteral("ListSettings");
const QString kPlayerSection = QStringLiteral("kwo:01");
const QString kWindowSection = QStringLiteral("Window");

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");
const QString kTreeWidth = QStringLiteral("TreeWidth");
const QString kStackHeight = QStringLiteral("StackHeight");
const QString kStackCollapsed = QStringLiteral("StackCollapsed");

// Window systems keep window coordinates in 16 bits: a number beyond is no
// place or size a window had, so the window keeps its first layout for it.
constexpr qint32 kMaxCoordinate = 32767;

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

std::optional<bool> booleanValue(const clsIniFile& ini, const QString& key) {
    return toBoolean(ini.GetString(key, QString()));
}

void readBoolean(const clsIniFile& ini, const QString& key, bool& setting) {
    if (const std::optional<bool> value = booleanValue(ini, key)) setting = *value;
}

QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A whole decimal number from low to high, nothing for anything else.
std::optional<qint32> numberValue(const clsIniFile& ini, const QString& key, qint32 low, qint32 high) {
    bool ok = false;
    const qint32 number = QLocale::c().toInt(ini.GetString(key, QString()).trimmed(), &ok);
    if (!ok || number < low || number > high) return std::nullopt;
    return number;
}

WindowSettings readWindow(const clsIniFile& ini) {
    WindowSettings window;
    const auto left = numberValue(ini, kLeft, -kMaxCoordinate, kMaxCoordinate);
    const auto top = numberValue(ini, kTop, -kMaxCoordinate, kMaxCoordinate);
    const auto width = numberValue(ini, kWidth, 1, kMaxCoordinate);
    const auto height = numberValue(ini, kHeight, 1, kMaxCoordinate);
    // A place without a size, or the reverse, is no geometry a window had.
    if (left && top && width && height) window.geometry = QRect(*left, *top, *width, *height);
    window.maximised = booleanValue(ini, kMaximized);
    window.treeWidth = numberValue(ini, kTreeWidth, 0, kMaxCoordinate);
    window.stackHeight = numberValue(ini, kStackHeight, 0, kMaxCoordinate);
    window.stackCollapsed = booleanValue(ini, kStackCollapsed);
    return window;
}

// The window's values that it gives, as settings of its section.
QList<clsIniFile::Setting> windowEntries(const WindowSettings& window) {
    QList<clsIniFile::Setting> entries;
    const auto add = [&entries](const QString& key, const QString& value) {
        entries.append({kWindowSection, key, value});
    };
    if (const std::optional<QRect>& g = window.geometry) {
        add(kLeft, QString::number(g->x()));
        add(kTop, QString::number(g->y()));
        add(kWidth, QString::number(g->width()));
        add(kHeight, QString::number(g->height()));
    }
    if (window.maximised) add(kMaximized, booleanText(*window.maximised));
    if (window.treeWidth) add(kTreeWidth, QString::number(*window.treeWidth));
    if (window.stackHeight) add(kStackHeight, QString::number(*window.stackHeight));
    if (window.stackCollapsed) add(kStackCollapsed, booleanText(*window.stackCollapsed));
    return entries;
}

} // namespace

QString settingsFilePath() {
    return platform::programFolder() + QStringLiteral("/vesk.ini");
}

WindowSettings LoadSettings() {
    // A save that a kill cut short may have left its temporary file.
    support::removeInterruptedWrites(settingsFilePath());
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

    ini.setSection(kPlayerSection);
    readBoolean(ini, QStringLiteral("REALTIMELoad"), RealtimeLoad);
    readBoolean(ini, QStringLiteral("ARCREALTIMELoad"), ArcRealtimeLoad);

    ini.setSection(kWindowSection);
    return readWindow(ini);
}

void SaveSettings(const WindowSettings& window) {
    clsIniFile ini;
    ini.setFilename(settingsFilePath());
    // In one replacement of the file: a process killed in the middle of the
    // save leaves the settings of before or of after, never some of each.
    const QStringList fields(ColumnOrder.begin() + 1, ColumnOrder.end());
    ini.SetStrings(QList<clsIniFile::Setting>{
                       {kListSection, QStringLiteral("ColumnHeaders"), fields.join(u',')},
                       {kPlayerSection, QStringLiteral("RealtimeLoad"), booleanText(RealtimeLoad)},
                       {kPlayerSection, QStringLiteral("ArcRealtimeLoad"), booleanText(ArcRealtimeLoad)}} +
                   windowEntries(window));
}
