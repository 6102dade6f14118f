// What a skinned combo box shows in its field, read from the screen.
#pragma once
#include "controls/CKwComboBox.h"

// Pixels of the field left of the arrow button, inside the frames, that are not the field's
// background: the text drawn there (0 for an empty field). The combo is painted first.
int ComboFieldTextPixels(NS_KwWinCtrl::CKwComboBox& combo);
