#pragma once

#include "HarbexSkin.h"
#include "core/Foundation.h"
#include "event/Event.h"

namespace vora::extension {
class IBound;
}

// The library's records in the form in which pages see them. All results are autoreleased.
namespace vora::dom {

struct Member {
    IKZString* name;
    IKZType* value;
};

// A member without a value is left out.
IKZMap* MakeObject(std::initializer_list<Member> members);

// Both answer null for null.
IKZMap* createBundleMap(extension::IBound* bound);
IKZMap* createUIColorMap(const HarbexUIColor* color);

// The skin may be null.
IKZMap* SkinToObject(const HarbexSkinInfo* skin);
// Takes a list of IExtensionResult.
IKZString* ExtensionsToJSON(IKZList* extensions);
// An absent key or text becomes the empty text.
IKZString* TextsToJSON(IKZMap* texts);
IKZString* EventToJSON(const event::Event& event, std::string_view data);

} // namespace vora::dom
