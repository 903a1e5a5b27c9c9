#pragma once
// The settings file "vesk.ini" beside the program: the column order of the
// chart lists and the two player options. Read once at start-up, written once
// at shutdown; a step that fails is skipped and reports nothing.

#include <QString>

// Where the settings live: the program's folder followed by "/vesk.ini".
QString settingsFilePath();

// Reads ColumnOrder, RealtimeLoad and ArcRealtimeLoad; missing or unreadable
// values leave what they held.
void LoadSettings();

// Writes the three settings.
void SaveSettings();
