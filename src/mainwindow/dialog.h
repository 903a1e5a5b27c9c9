#pragma once
// The chart properties: a dialog beside the main window that shows every
// header value the catalogue keeps for one chart, a label and its value per
// line, the values lined up at the next print zone. Showing another chart
// replaces it all. The dialog can be resized; its text can be selected and
// copied, and a value too long for the line (a file name deep in folders)
// wraps, its further lines lined up under its first.

#include "mainwindow/propertytext.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTextEdit;

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* owner);

    // Replaces the caption and everything shown with the chart's properties.
    void printChart(const BMSData& chart, const modBMPlay::KeysoundCheck& keysounds,
                    const QStringList& tablePlaces = {});
    // Replaces the caption and everything shown with these lines.
    void printLines(const QString& caption, std::vector<PropertyLine> lines);

    // What is shown, line by line, and where each value starts (pixels from
    // the text's left edge).
    const std::vector<PropertyLine>& printedLines() const { return lines_; }
    const std::vector<int>& valueColumns() const { return valueX_; }
    // Print zones are this many pixels apart.
    int printZoneWidth() const;

    QTextEdit* text() const { return text_; }
    QPushButton* OKButton;

private:
    QTextEdit* text_;
    std::vector<PropertyLine> lines_;
    std::vector<int> valueX_;
};
