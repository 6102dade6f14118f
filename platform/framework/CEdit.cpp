/*
 * Supplies the runtime class data that CEdit declares with DECLARE_DYNAMIC.
 */
#include "platform/framework/CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
