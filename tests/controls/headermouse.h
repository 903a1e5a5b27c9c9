#pragma once
// The user's mouse on a list's column headers: a click on a header, and a
// drag of one header onto another.

#include <QHeaderView>
#include <QTest>

namespace headermouse {

inline QPoint inside(QHeaderView& header, int section, int fromLeft) {
    return {header.sectionViewportPosition(section) + fromLeft, header.height() / 2};
}

inline void click(QHeaderView& header, int section) {
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, inside(header, section, 10));
}

// Drags the header of one section onto the left end of another.
inline void drag(QHeaderView& header, int section, int onto) {
    const QPoint from = inside(header, section, 15);
    const QPoint to = inside(header, onto, 5);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header.viewport(), from + QPoint(-10, 0));
    QTest::mouseMove(header.viewport(), to);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, to);
}

} // namespace headermouse
