// The numbers the window's handlers test: virtual-key codes, shift bits and
// the drop action chosen for an effect.
#include "controls/inputcodes.h"

#include <gtest/gtest.h>

using namespace inputcodes;

namespace {

// name becomes the suffix of the test's name, so it must be unique and usable as an identifier.
struct KeyCase {
    const char* name;
    int qtKey;
    int expected;
};

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, Translates) {
    EXPECT_EQ(virtualKey(GetParam().qtKey), GetParam().expected);
}

// Return and keypad Enter both give 13; a key with no mapping, such as volume up, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    ::testing::Values(KeyCase{"Delete", Qt::Key_Delete, 46}, KeyCase{"F2", Qt::Key_F2, 113},
                      KeyCase{"F1", Qt::Key_F1, 112}, KeyCase{"F12", Qt::Key_F12, 123},
                      KeyCase{"A", Qt::Key_A, 65}, KeyCase{"Z", Qt::Key_Z, 90},
                      KeyCase{"Digit0", Qt::Key_0, 48}, KeyCase{"Return", Qt::Key_Return, 13},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, 13}, KeyCase{"Escape", Qt::Key_Escape, 27},
                      KeyCase{"Down", Qt::Key_Down, 40}, KeyCase{"Unmapped", Qt::Key_VolumeUp, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Shift, Ctrl and Alt are separate bits (1, 2, 4) that add up. The keypad modifier adds nothing,
// so Alt with Keypad gives 4.
TEST(ShiftStateTest, BitsPerModifier) {
    EXPECT_EQ(shiftState(Qt::NoModifier), 0);
    EXPECT_EQ(shiftState(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftState(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
    EXPECT_EQ(shiftState(Qt::AltModifier | Qt::KeypadModifier), 4);
}

// Only left, right and middle have codes, and any other button gives 0. buttonState ORs the codes,
// so left plus right gives 1 | 2 = 3.
TEST(ButtonTest, Codes) {
    EXPECT_EQ(buttonCode(Qt::LeftButton), 1);
    EXPECT_EQ(buttonCode(Qt::RightButton), 2);
    EXPECT_EQ(buttonCode(Qt::MiddleButton), 4);
    EXPECT_EQ(buttonCode(Qt::BackButton), 0);
    EXPECT_EQ(buttonState(Qt::LeftButton | Qt::RightButton), 3);
}

struct ActionCase {
    const char* name;
    int effect;
    Qt::DropAction proposed;
    Qt::DropAction expected;
};

class ActionForTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionForTest, Chooses) {
    EXPECT_EQ(actionFor(GetParam().effect, GetParam().proposed), GetParam().expected);
}

// A single effect bit overrides what the user proposed. With both bits the user's choice stands,
// except that a proposed link becomes move.
INSTANTIATE_TEST_SUITE_P(
    Effects, ActionForTest,
    ::testing::Values(
        ActionCase{"NoneRefuses", kEffectNone, Qt::MoveAction, Qt::IgnoreAction},
        ActionCase{"CopyOverridesProposedMove", kEffectCopy, Qt::MoveAction, Qt::CopyAction},
        ActionCase{"MoveOverridesProposedCopy", kEffectMove, Qt::CopyAction, Qt::MoveAction},
        ActionCase{"BothFollowTheUser", kEffectCopy | kEffectMove, Qt::CopyAction, Qt::CopyAction},
        ActionCase{"BothPreferMoveForLink", kEffectCopy | kEffectMove, Qt::LinkAction, Qt::MoveAction}),
    [](const auto& info) { return std::string(info.param.name); });

// For every value from 0 to 7, converting to drop actions and back returns the same value.
TEST(EffectsTest, RoundTrip) {
    for (int effects = 0; effects <= 7; ++effects)
        EXPECT_EQ(effectsOf(dropActions(effects)), effects);
}

} // namespace
