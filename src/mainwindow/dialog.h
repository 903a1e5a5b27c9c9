#pragma once
// The chart properties: a small fixed dialog beside the main window that
// prints every header value the catalogue keeps for one chart, a label and
// its value per line, the values lined up at the next print zone. It keeps
// what is printed on it; printing again for another chart replaces it all.

#include "mainwindow/propertytext.h"

#include <QDialog>
#include <vector>

class PicturePanel;
class QPushButton;

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* owner);

    // Replaces the caption and everything printed with the chart's properties.
    void printChart(const BMSData& chart, const modBMPlay::KeysoundCheck& keysounds);

    // What is printed, line by line, and where each value starts (pixels
    // from the left edge).
    const std::vector<PropertyLine>& printedLines() const { return lines_; }
    const std::vector<int>& valueColumns() const { return valueX_; }
    // Print zones are this many pixels apart.
    int printZoneWidth() const;

    QPushButton* OKButton;

private:
    PicturePanel* picture_;
    std::vector<PropertyLine> lines_;
    std::vector<int> valueX_;
};
