#pragma once

#include "Harbex.h"
#include "core/Foundation.h"

#include <string>

namespace vora::extension {
class IBound;
class IVersion;
class IVersionRange;
} // namespace vora::extension

namespace vora::harbex::util {

// Writes the typed XML in which extensions get their answers. Ids and strings are escaped; nesting is not checked.
class ResultBuilder {
public:
    // The target changes only at SetResult.
    explicit ResultBuilder(std::string& target) : m_target(target) {}

    void OpenObject() { m_buffer += "<object>"; }
    void CloseObject() { m_buffer += "</object>"; }
    void OpenArray() { m_buffer += "<array>"; }
    void CloseArray() { m_buffer += "</array>"; }
    void OpenProperty(IKZString* id);
    void CloseProperty() { m_buffer += "</property>"; }

    // A null string or number is written as "(null)"; the other values must be there.
    void CreateProperty(IKZString* id, IKZString* value);
    void CreateProperty(IKZString* id, IKZNumber* value);
    void CreateProperty(IKZString* id, double value);
    void CreateProperty(IKZString* id, IKZBool* value);
    void CreateProperty(IKZString* id, HarbexRequestResult result);
    void CreateProperty(IKZString* id, extension::IVersion* version);
    void CreateProperty(IKZString* id, extension::IBound* bound);
    void CreateProperty(IKZString* id, extension::IVersionRange* range);
    void CreateNullProperty(IKZString* id);

    // An object whose properties `writeMembers()` writes.
    void CreateObjectProperty(IKZString* id, auto writeMembers)
    {
        OpenProperty(id);
        OpenObject();
        writeMembers();
        CloseObject();
        CloseProperty();
    }

    // An array with one object for each element, whose properties `writeMembers(element)` writes.
    void CreateArrayProperty(IKZString* id, auto&& elements, auto writeMembers)
    {
        OpenProperty(id);
        OpenArray();
        int index = 0;
        for (auto&& element : elements)
            CreateObjectProperty(IKZString::Format("%d", index++), [&] { writeMembers(element); });
        CloseArray();
        CloseProperty();
    }

    void AppendRAWData(IKZString* text);

    // Writes an answer that is only a status, and sets it as the result.
    void BuildHarbexRequestResult(HarbexRequestResult result);
    void SetResult() { m_target = m_buffer; }
    void SetResult(IKZString* text);

private:
    void CreateMarkupProperty(IKZString* id, const std::string& markup);

    std::string m_buffer;
    std::string& m_target;
};

} // namespace vora::harbex::util
