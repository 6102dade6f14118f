// Templates and control ids of the tests that run against both builds of the control library.
#pragma once

#define kFrameTemplate 200
#define kNoSystemMenuTemplate 201
#define kEveryKindTemplate 202
#define kPanelTemplate 203

#define kFrameLabel 2001
#define kProgress 2101
#define kListBox 2102
#define kComboBox 2103
#define kIPAddress 2104
#define kUpDown 2105
#define kScrollBar 2106
#define kForeign 2107
