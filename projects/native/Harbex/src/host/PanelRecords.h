#pragma once

#include "host/Service.h"

#include <memory>

// The records of the panels that a host declares, as yet without ids and menu entries. An item that cannot be used
// gives null.
namespace vora::internal {

std::unique_ptr<Service> CreateHtmlPanelRecord(const HtmlPanelItem& item);
std::unique_ptr<Service> CreateShimrPanelRecord(const ShimrPanelItem& item, int hostDataVersion);

} // namespace vora::internal
