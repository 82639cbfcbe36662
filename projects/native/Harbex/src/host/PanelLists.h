#pragma once

#include "core/IHarbex.h"

// Panels that the host declares itself. Each list replaces the previous one of its kind; the position may be null.
namespace vora::internal {

HarbexErrorCode SetHtmlPanelList(IHarbex& harbex, const char* menuPosition, const HtmlPanelItem* list);
HarbexErrorCode SetShimrPanelList(IHarbex& harbex, const char* menuPosition, const ShimrPanelItem* list);

} // namespace vora::internal
