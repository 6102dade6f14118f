/*
 * Supplies the runtime class data behind CRgn's DECLARE_DYNAMIC, with CGdiObject as its base.
 */
#include "platform/framework/CRgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
