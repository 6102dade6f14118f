/*
 * Frees the owned image list with the record; deleting a null one does nothing.
 */
#include "controls/CNewMenuItem.h"

namespace NS_KwWinCtrl {

CNewMenuItem::~CNewMenuItem() { delete pImageList; }

}  // namespace NS_KwWinCtrl
