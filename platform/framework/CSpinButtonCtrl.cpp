/*
 * Supplies the runtime class data behind CSpinButtonCtrl's DECLARE_DYNAMIC, with CWnd as its base.
 */
#include "platform/framework/CSpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
