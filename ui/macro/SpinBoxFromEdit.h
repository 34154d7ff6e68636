#pragma once

class QLineEdit;
class QSpinBox;

namespace keylume {

// Turns a layout's number box into a spin box with the range [min, max]:
// the spin box takes the box's place in its layout and the box becomes the
// spin box's own editor, so the box keeps its name, id and text signals for
// the code that finds it. Returns the spin box (null when `edit` is null).
// Call before the box's text signals are connected: adopting sets its text.
QSpinBox* SpinBoxFromEdit(QLineEdit* edit, int min, int max);

// Shows `value` (clamped to the range) without raising the box's text
// signals, as a stored value is shown when the dialog opens.
void ShowSpinValue(QSpinBox* spin, int value);

}  // namespace keylume
