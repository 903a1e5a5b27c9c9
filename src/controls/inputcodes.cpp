/*
 * Translates Qt key codes, modifiers, mouse buttons and drop actions into the numbers the window's
 * handlers expect, and back for drop effects. Each function is a pure mapping with no shared
 * state, except one key table built on first use. Letters, digits and function keys are computed,
 * and the remaining keys are looked up. actionFor combines dropActions with a preference order to
 * settle a drop on one action.
 */
#include "controls/inputcodes.h"

#include <QHash>

namespace inputcodes {

namespace {

// Keys outside the letters and digits, whose Qt codes differ from the virtual-key codes.
const QHash<int, int>& specialKeys() {
    // Built once on first call, as a function-local static. Backtab and Enter share the codes of
    // Tab and Return, so handlers see no difference.
    static const QHash<int, int> table = {
        {Qt::Key_Backspace, 8},
        {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},
        {Qt::Key_Return, kKeyReturn},
        {Qt::Key_Enter, kKeyReturn},
        {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},
        {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},
        {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},
        {Qt::Key_Delete, kKeyDelete},
        {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},
    };
    return table;
}

} // namespace

int virtualKey(int qtKey) {
    // Letters and digits share their codes with the virtual keys.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F1 maps to 112 and each later function key to the next code, so F2 gives 113, which is
    // kKeyF2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // Keys missing from the table, such as media keys, give 0.
    return specialKeys().value(qtKey, 0);
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    // Modifiers add up as bits: Shift with Alt gives 1 | 4 = 5. The Meta key is not reported.
    return (modifiers & Qt::ShiftModifier ? kShift : 0) | (modifiers & Qt::ControlModifier ? kCtrl : 0) |
           (modifiers & Qt::AltModifier ? kAlt : 0);
}

// A single button, as a press or release carries it; buttons other than these three give 0.
int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMiddleButton;
    default:
        return 0;
    }
}

// Unlike buttonCode, several held buttons combine: left and middle give 5.
int buttonState(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? kLeftButton : 0) | (buttons & Qt::RightButton ? kRightButton : 0) |
           (buttons & Qt::MiddleButton ? kMiddleButton : 0);
}

// Effect bits above 4 are dropped; 0 gives an empty set.
Qt::DropActions dropActions(int effects) {
    Qt::DropActions actions;
    if (effects & kEffectCopy) actions |= Qt::CopyAction;
    if (effects & kEffectMove) actions |= Qt::MoveAction;
    if (effects & kEffectLink) actions |= Qt::LinkAction;
    return actions;
}

int effectsOf(Qt::DropActions actions) {
    return (actions & Qt::CopyAction ? kEffectCopy : 0) | (actions & Qt::MoveAction ? kEffectMove : 0) |
           (actions & Qt::LinkAction ? kEffectLink : 0);
}

// The proposed action wins when the effect allows it. Otherwise Move is preferred over Copy over
// Link. For example, effect 3 (copy and move) with a proposed Copy gives Copy, but with a proposed
// Link gives Move. Effect 0 gives IgnoreAction.
Qt::DropAction actionFor(int effect, Qt::DropAction proposed) {
    const Qt::DropActions chosen = dropActions(effect);
    if (chosen & proposed) return proposed;
    if (chosen & Qt::MoveAction) return Qt::MoveAction;
    if (chosen & Qt::CopyAction) return Qt::CopyAction;
    if (chosen & Qt::LinkAction) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace inputcodes
