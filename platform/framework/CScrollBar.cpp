/*
 * Supplies the runtime class data behind CScrollBar's DECLARE_DYNAMIC, with CWnd as its base.
 */
#include "platform/framework/CScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
