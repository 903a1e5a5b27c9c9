#pragma once
// The numbers in which the controls report keys, modifier keys, mouse buttons
// and drop effects to the window's handlers. The handlers were written against
// the desktop's classic virtual-key codes (Delete 46, F2 113, A 65, Enter 13),
// so Qt's key events are translated to those.

#include <QtCore/qnamespace.h>

namespace inputcodes {

// Shift state: bit 1 Shift, bit 2 Ctrl, bit 4 Alt.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// Mouse buttons.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// Drop effects; a drag source offers a combination of them.
constexpr int kEffectNone = 0;
constexpr int kEffectCopy = 1;
constexpr int kEffectMove = 2;
constexpr int kEffectLink = 4;

// States of a drag-over report: the pointer entered, left or moves over the control.
constexpr int kDragEnter = 0;
constexpr int kDragLeave = 1;
constexpr int kDragOver = 2;

// Virtual-key codes the window's handlers test.
constexpr int kKeyReturn = 13;
constexpr int kKeyDelete = 46;
constexpr int kKeyA = 65;
constexpr int kKeyF2 = 113;

// The virtual-key code of a Qt key (Qt::Key_Delete gives 46); 0 for keys that have none.
int virtualKey(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);
int buttonCode(Qt::MouseButton button);
int buttonState(Qt::MouseButtons buttons);

Qt::DropActions dropActions(int effects);
int effectsOf(Qt::DropActions actions);
// The single action a drop carries out for an effect chosen by a handler;
// where the effect combines several, the one the user's keys ask for wins.
Qt::DropAction actionFor(int effect, Qt::DropAction proposed);

} // namespace inputcodes
