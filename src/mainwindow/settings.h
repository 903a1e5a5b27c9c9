#pragma once
// The settings file "vesk.ini" beside the program: the column order of the
// chart lists, the sorts of the chart list and the search results, and the
// two player options. Read once at start-up, written once
// at shutdown; a step that fails is skipped and reports nothing.

#include <QString>

// Where the settings live: the program's folder followed by "/vesk.ini".
QString settingsFilePath();

// Reads ColumnOrder, ChartListSort, ResultListSort, RealtimeLoad and
// ArcRealtimeLoad; missing or unreadable values leave what they held.
void LoadSettings();

// Writes the settings.
void SaveSettings();
