#pragma once
// The two records that every subsystem passes around: one chart entry and one
// catalogue folder. Widths are those of the list file, so a record read and
// written back keeps every bit.

#include "support/chartidentity.h"

#include <QString>
#include <QtGlobal>
#include <array>

struct BMSData {
    qint32 SourceIndex = 0; // in search results: the matching entry of the user's catalogue
    qint32 DirID = 0;       // folder holding the entry; 0 is the root
    QString Title;
    QString Artist;
    QString Genre;
    float BPM = 0.0f;
    quint8 Player = 0;
    quint8 PlayLevel = 0;
    quint8 Rank = 0; // 0 V.HARD, 1 HARD, 2 NORMAL, 3 EASY
    QString Midi;
    qint16 RandomFlag = 0; // -1 when the chart has a #RANDOM line
    qint16 Line7Flag = 0;  // -1 when the chart uses channel 18 or 19
    quint8 WavCount = 0;
    quint8 BmpCount = 0;
    quint8 VolWav = 0;
    qint16 Total = 0;
    qint32 Length = 0; // play length in milliseconds
    qint16 KeySlotCount = 0;
    std::array<qint16, 2> Reserved{};
    QString StageBmp;
    QString FileName;      // full path, or archive path ">" member path
    double FileDate = 0.0; // days since 30 December 1899, local time
    // Not a field of the list file: kept in its companion file, and carried
    // with the entry wherever it is copied or moved.
    ChartIdentity Identity;

    friend bool operator==(const BMSData&, const BMSData&) = default;
};

struct DirData {
    QString Name;
    qint16 Parent = 0; // parent folder id; 0 is the root

    friend bool operator==(const DirData&, const DirData&) = default;
};
