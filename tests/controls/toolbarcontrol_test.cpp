// The toolbar: buttons identified by keys, clicks that report them, and the
// height the window's layout takes from it.
#include "controls/pictures.h"
#include "controls/toolbarcontrol.h"

#include <QAction>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds three buttons with a gap between the second and third, and shows the bar so each button
// has a widget with a real size.
class ToolBarTest : public ::testing::Test {
protected:
    ToolBarTest()
        : bar(pictures::toolbarImages()) {
        // The arguments are the button key, the picture key, the shown text and the tooltip; the
        // key and the picture key can differ, as with LOAD and OPEN.
        EXPECT_TRUE(bar.addButton(u"NEW"_s, u"NEW"_s, u"新規作成"_s, u"リストの新規作成"_s));
        EXPECT_TRUE(bar.addButton(u"LOAD"_s, u"OPEN"_s, u"リストを開く"_s, u"リストを開く"_s));
        // The gap takes no position: buttonCount stays at 3.
        bar.addGap();
        EXPECT_TRUE(bar.addButton(u"OPTION"_s, u"OPTION"_s, u"設定"_s));
        bar.resize(400, bar.barHeight());
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // Maps a key to its action and then to the widget made for it; an unknown key gives a null
    // action.
    QWidget* widgetOf(const QString& key) const { return bar.widgetForAction(bar.button(key)); }

    ToolBarControl bar;
};

TEST_F(ToolBarTest, ButtonsByKeyInOrder) {
    EXPECT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.buttonKey(1), u"NEW"_s);
    EXPECT_EQ(bar.buttonKey(2), u"LOAD"_s);
    EXPECT_EQ(bar.buttonKey(3), u"OPTION"_s);
    // Positions are 1-based, and one past the end gives an empty key.
    EXPECT_EQ(bar.buttonKey(4), QString());
    EXPECT_FALSE(bar.addButton(u"LOAD"_s, u"SAVE"_s, u"again"_s)) << "keys are unique";
    EXPECT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.button(u"NOPE"_s), nullptr);
}

TEST_F(ToolBarTest, ClickReportsTheKey) {
    QSignalSpy clicks(&bar, &ToolBarControl::buttonClick);
    QWidget* button = widgetOf(u"LOAD"_s);
    ASSERT_NE(button, nullptr);
    // A real mouse click on the widget, so the signal must carry the key the button was added
    // with.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), u"LOAD"_s);
}

TEST_F(ToolBarTest, ButtonsShowTheirPictures) {
    auto* button = qobject_cast<QToolButton*>(widgetOf(u"NEW"_s));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // QIcon has no equality, so both icons are rendered at 24 pixels and the images compared.
    EXPECT_EQ(button->icon().pixmap(24).toImage(),
              pictures::toolbarImages().icon(u"NEW"_s).pixmap(24).toImage());
    EXPECT_EQ(bar.button(u"NEW"_s)->text(), u"新規作成"_s);
}

TEST_F(ToolBarTest, HeightHoldsTheButtons) {
    EXPECT_GE(bar.barHeight(), 24);
    EXPECT_GE(bar.barHeight(), widgetOf(u"NEW"_s)->height());
}

TEST_F(ToolBarTest, ToolTipsOnlyWhereGiven) {
    const auto askForTip = [this](const QString& key) {
        QWidget* button = widgetOf(key);
        // The help event is sent straight to the button, so the tip is decided at once without a
        // hover delay; no tip leaves QToolTip hidden and gives an empty string.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(askForTip(u"OPTION"_s), QString()) << "the settings button has no tip";
    EXPECT_EQ(askForTip(u"NEW"_s), u"リストの新規作成"_s);
}

} // namespace
