/*
 * Defines CPen's run-time class record, with CGdiObject as its base.
 */
#include "platform/framework/CPen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
