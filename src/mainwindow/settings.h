#pragma once
// The settings file "vesk.ini" beside the program: the column order of the
// chart lists, the two player options and the main window's layout. Read once
// at start-up, written once at shutdown; a step that fails is skipped and
// reports nothing.

#include <QRect>
#include <QString>
#include <optional>

// The main window as the user left it. Each value is empty where the file has
// none that the window could take (a file of an older version, a value out of
// bounds); the window then keeps its first layout for it, and a save leaves
// the file's own value alone.
struct WindowSettings {
    // The unmaximised window: the position and size of its inner area.
    std::optional<QRect> geometry;
    std::optional<bool> maximised;
    // The vertical splitter's left edge, the height of the open stack list
    // (StackHeight), and whether the stack list is folded.
    std::optional<qint32> treeWidth;
    std::optional<qint32> stackHeight;
    std::optional<bool> stackCollapsed;

    bool operator==(const WindowSettings&) const = default;
};

// Where the settings live: the program's folder followed by "/vesk.ini".
QString settingsFilePath();

// Reads ColumnOrder, RealtimeLoad and ArcRealtimeLoad (missing or unreadable
// values leave what they held), and returns the window's layout.
WindowSettings LoadSettings();

// Writes the three settings and the window's layout, in one replacement of the file.
void SaveSettings(const WindowSettings& window = {});
