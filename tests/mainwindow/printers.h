#pragma once
// Readable failure messages: texts print as text rather than as UTF-16 units,
// the window's settings as their values.

#include "mainwindow/settings.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const WindowSettings& window, std::ostream* os) {
    const auto print = [os](const char* name, const auto& value) {
        *os << name << '=';
        if (value)
            *os << *value;
        else
            *os << "none";
        *os << ' ';
    };
    *os << "{geometry=";
    if (const auto& g = window.geometry)
        *os << g->x() << ',' << g->y() << ' ' << g->width() << 'x' << g->height() << ' ';
    else
        *os << "none ";
    print("maximised", window.maximised);
    print("treeWidth", window.treeWidth);
    print("stackHeight", window.stackHeight);
    print("stackCollapsed", window.stackCollapsed);
    *os << '}';
}
