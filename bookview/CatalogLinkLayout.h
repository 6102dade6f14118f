// Where the catalog page's links stand and what they say: one per catalog line ("000306第一章":
// 4-digit page number, 2-digit title width, title), down the left text rectangle, then the right
// one (starting again at its top whenever it is full).
#pragma once
#include <vector>

#include "platform/framework/Framework.h"

struct CatalogLinkItem {
  CString strLabel;  // "1. 第一章.......3"
  RECT rc;           // on the canvas
  int nPage;         // the line's page number (1-based; 0 when it names none)
};

// The label of line k (0-based) and the page number it names.
CString CatalogLinkLabel(int k, const CString& strLine, int& nPage);

// The links of a catalog text; nothing for a text of two characters or fewer. h is the height of
// the catalog font record.
std::vector<CatalogLinkItem> LayoutCatalogLinks(const CString& strCatalog, const RECT& rcLeft,
                                                const RECT& rcRight, int nLinePitch, int h);
