#pragma once

#include "Harbex.h"
#include "core/IService.h"

#include <string>
#include <vector>

namespace vora::commands {

// The frame round every extension call: it reads the request, counts its arguments, runs its handler and turns any
// failure into an answer.
class CmdFactoryExtensionCall {
public:
    explicit CmdFactoryExtensionCall(IServiceContext* context) : m_context(context) {}

    // A request that is refused before it reaches a handler leaves the answer as it was.
    HarbexErrorCode GetResult(bool stripHeader, const char* callerId, const char* request, std::string& answer) const;

    // Answers 0, or 1 for a request that is malformed or lacks the header that was to be stripped.
    static int ParseCallXml(bool stripHeader, const char* request, std::string& name,
                            std::vector<std::string>& arguments);

private:
    IServiceContext* m_context;
};

} // namespace vora::commands
