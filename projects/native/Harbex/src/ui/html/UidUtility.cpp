#include "ui/html/UidUtility.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace vora::harbex::util {

KZRef<IKZString> UidUtility::GetUniqueString()
{
    return IKZString::CreateRef(boost::uuids::to_string(boost::uuids::random_generator()()));
}

} // namespace vora::harbex::util
