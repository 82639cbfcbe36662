#include "ui/dom/MiniDOM.h"

#include "ui/yole/YoleFramework.h"

namespace MiniDOM {

using vora::services::ui::yole::Yole;

namespace {

constexpr int32_t kNotAMethod = 1006;
constexpr int32_t kUndefinedProperty = 1065;

void Raise(Opaque_YOLEPlayer* player, const char* type, int32_t errorID, const std::string& message)
{
    YOLEAtom text = nullptr;
    if (Yole().AtomFromUTF8(player, message.data(), message.size(), &text) == kYOLESuccess)
        Yole().PlayerSetStandardException(player, text, errorID, type);
}

std::string DescribeCurrentException()
try {
    throw;
} catch (const vora::IKZException& exception) {
    return vora::ToUTF8(exception.GetMessage());
} catch (const std::exception& exception) {
    return exception.what();
} catch (long error) {
    return "YOLE error #" + std::to_string(error);
} catch (...) {
    return "Unspecified host exception";
}

// The frame of every callback. It keeps the model alive, and turns an exception into an Error in script and the answer
// `failure`.
template <class Result, class Work>
Result Guard(void* model, Result failure, Work work)
{
    const vora::AutoReleasePoolScope pool;
    const std::shared_ptr<Extension> extension = static_cast<Extension*>(model)->shared_from_this();
    try {
        return work(*extension);
    } catch (...) {
        Raise(extension->getPlayer(), "Error", 0, DescribeCurrentException());
        return failure;
    }
}

template <class Result, class Work>
Result Guard(void* model, void* object, Result failure, Work work)
{
    return Guard(model, failure, [&](Extension&) { return work(*static_cast<Object*>(object)); });
}

bool IsIndex(YOLEAtom name)
{
    return Yole().AtomGetKind(name) == kYOLEAtomInteger;
}

bool IsCapital(char character)
{
    return character >= 'A' && character <= 'Z';
}

bool IsGetter(std::string_view row)
{
    return row.starts_with("get") && row.size() > 3 && IsCapital(row[3]);
}

// The verb is "get" or "set". An empty name has no accessor, and gives an empty one.
std::string AccessorName(const Object& self, const std::string& verb, YOLEAtom name)
{
    if (IsIndex(name))
        return verb + "_index";
    std::string property = self.atom2string(name);
    if (property.empty())
        return {};
    if (property[0] >= 'a' && property[0] <= 'z')
        property[0] += 'A' - 'a';
    return verb + property;
}

std::string PropertyName(std::string_view getter)
{
    std::string name(getter.substr(3));
    name[0] += 'a' - 'A';
    return name;
}

YOLEAtom RaiseUnknownMember(const Object& self, YOLEAtom name, int32_t errorID)
{
    const std::string text = self.atom2string(name);
    const char* complaint = errorID == kNotAMethod ? " is not a method" : " is undefined";
    const std::string member = IsIndex(name) ? "[" + text + "] is undefined" : "." + text + complaint;
    Raise(self.getExtension().getPlayer(), "ReferenceError", errorID, self.getClass() + member);
    return nullptr;
}

// An index goes before the value, if there is one.
YOLEAtom CallAccessor(Object& self, const std::string& verb, YOLEAtom name, YOLEAtom value)
{
    const Function accessor = self.resolve(AccessorName(self, verb, name));
    if (!accessor)
        return RaiseUnknownMember(self, name, kUndefinedProperty);
    std::vector<YOLEAtom> argv{nullptr};
    if (IsIndex(name))
        argv.push_back(name);
    if (value)
        argv.push_back(value);
    return accessor(self, argv.size() - 1, argv.data());
}

void* cbGetRoot(Opaque_YOLEPlayer*, void* model)
{
    return static_cast<Extension*>(model)->getRoot();
}

void* cbCreateObject(Opaque_YOLEPlayer*, void* model, YOLEAtom className, uint32_t argc, const YOLEAtom* argv)
{
    return Guard<Object*>(model, nullptr, [&](Extension& extension) {
        ObjectClass* objectClass = extension.findClass(extension.readString(className));
        return objectClass ? objectClass->_create(argc, argv).release() : nullptr;
    });
}

YOLEAtom cbGetClassName(Opaque_YOLEPlayer*, void* model, void* object)
{
    return Guard(model, object, YOLEAtom{}, [](Object& self) { return self.string2atom(self.getClass()); });
}

void cbReleaseObject(Opaque_YOLEPlayer*, void*, void* object)
{
    auto* released = static_cast<Object*>(object);
    if (released && !released->isPermanent())
        delete released;
}

uint32_t cbGetPropertyFlags(Opaque_YOLEPlayer*, void* model, void* object, YOLEAtom name)
{
    return Guard(model, object, 0u, [&](Object& self) {
        uint32_t flags = 0;
        if (self.resolve(AccessorName(self, "get", name)))
            flags |= kYOLEPropertyReadable;
        if (self.resolve(AccessorName(self, "set", name)))
            flags |= kYOLEPropertyWritable;
        if (!IsIndex(name) && self.resolve(self.atom2string(name)))
            flags |= kYOLEPropertyMethod;
        return flags;
    });
}

YOLEAtom cbGetProperty(Opaque_YOLEPlayer*, void* model, void* object, YOLEAtom name)
{
    return Guard(model, object, YOLEAtom{}, [&](Object& self) { return CallAccessor(self, "get", name, nullptr); });
}

void cbSetProperty(Opaque_YOLEPlayer*, void* model, void* object, YOLEAtom name, YOLEAtom value)
{
    Guard(model, object, YOLEAtom{}, [&](Object& self) { return CallAccessor(self, "set", name, value); });
}

YOLEAtom cbInvokeMethod(Opaque_YOLEPlayer*, void* model, void* object, YOLEAtom name, uint32_t argc,
                        const YOLEAtom* argv)
{
    return Guard(model, object, YOLEAtom{}, [&](Object& self) {
        const Function method = self.resolve(self.atom2string(name));
        return method ? method(self, argc, argv) : RaiseUnknownMember(self, name, kNotAMethod);
    });
}

bool cbDeleteProperty(Opaque_YOLEPlayer* player, void* model, void* object, YOLEAtom name)
{
    const bool isDeleted = Guard(model, object, false, [&](Object& self) {
        const YOLEAtom argv[] = {nullptr, name};
        return !self.resolve("_delete") || self.call("_delete", 1, argv) == self.bool2atom(true);
    });
    Yole().PlayerRetrieveException(player, nullptr);
    return isDeleted;
}

bool cbHandleEvent(Opaque_YOLEPlayer*, void* model, YOLEAtom target, YOLEAtom type, YOLEAtom data)
{
    return Guard(model, false, [&](Extension& extension) {
        const YOLEAtom argv[] = {nullptr, target, type, data};
        ObjectClass* handler = extension.findClass("EventHandler");
        return handler && handler->resolve("kivraEvent") && handler->atom2bool(handler->call("kivraEvent", 3, argv));
    });
}

bool cbFindClass(Opaque_YOLEPlayer*, void* model, YOLEAtom className, void** classObject)
{
    *classObject = Guard<Object*>(
        model, nullptr, [&](Extension& extension) { return extension.findClass(extension.readString(className)); });
    return *classObject != nullptr;
}

int32_t cbNextEnumIndex(Opaque_YOLEPlayer*, void*, void* object, int32_t index)
{
    const Object& self = *static_cast<Object*>(object);
    do
        index = self.getNextEnumIndex(index);
    while (index >= 0 && !IsGetter(self.getEnumNameForIndex(index)));
    return index;
}

YOLEAtom cbGetEnumName(Opaque_YOLEPlayer*, void* model, void* object, int32_t index, bool wantsValue)
{
    return Guard(model, object, YOLEAtom{}, [&](Object& self) {
        const char* row = self.getEnumNameForIndex(index);
        if (!row || !IsGetter(row))
            throw kNoSuchMember;
        return wantsValue ? self.call(row, 0, nullptr) : self.string2atom(PropertyName(row));
    });
}

} // namespace

const YOLEObjectModelCallbacks Extension::kCallbacks = {
    .version = kYOLEObjectModelVersion,
    .getRoot = cbGetRoot,
    .createObject = cbCreateObject,
    .getClassName = cbGetClassName,
    .releaseObject = cbReleaseObject,
    .getPropertyFlags = cbGetPropertyFlags,
    .getProperty = cbGetProperty,
    .setProperty = cbSetProperty,
    .invokeMethod = cbInvokeMethod,
    .deleteProperty = cbDeleteProperty,
    .handleEvent = cbHandleEvent,
    .findClass = cbFindClass,
    .nextEnumIndex = cbNextEnumIndex,
    .getEnumName = cbGetEnumName,
};

} // namespace MiniDOM
