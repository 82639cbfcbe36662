#pragma once

#include "base/IKZAutoReleasePool.h"
#include "base/KZCast.h"
#include "base/KZException.h"
#include "base/KZRef.h"
#include "data/IKZBool.h"
#include "data/IKZData.h"
#include "data/IKZList.h"
#include "data/IKZMap.h"
#include "data/IKZMutableString.h"
#include "data/IKZNull.h"
#include "data/IKZNumber.h"
#include "data/IKZSet.h"
#include "data/IKZString.h"
#include "data/IKZStringAppender.h"
#include "io/IKZChannel.h"
#include "io/IKZFile.h"
#include "io/IKZSerializer.h"
#include "io/IKZTextReader.h"
#include "system/IKZEnvironment.h"
#include "system/KZSysError.h"
#include "thread/IKZThread.h"
#include "thread/KZSynchronized.h"
#include "util/IKZDate.h"
#include "util/IKZEncoding.h"
#include "util/IKZLog.h"
#include "util/JSON.h"

// The foundation's vocabulary, which the whole library speaks.
namespace vora {

using kzfoundation::AreEqual;
using kzfoundation::IKZType;
using kzfoundation::KZDynamicCast;
using kzfoundation::KZInstanceOf;
using kzfoundation::SharedInstance;

using kzfoundation::base::AutoReleasePoolScope;
using kzfoundation::base::IKZException;
using kzfoundation::base::KZBadCast;
using kzfoundation::base::KZException;
using kzfoundation::base::KZIllegalArgument;
using kzfoundation::base::KZIllegalState;
using kzfoundation::base::KZNullPtr;
using kzfoundation::base::KZOutOfRange;
using kzfoundation::base::KZRef;
using kzfoundation::base::KZRefRetain;
using kzfoundation::base::KZUnsupportedOperation;
using kzfoundation::base::MakeAutoReleased;
using kzfoundation::base::MakeRef;

using kzfoundation::data::Each;
using kzfoundation::data::Entries;
using kzfoundation::data::FormatArguments;
using kzfoundation::data::IKZBool;
using kzfoundation::data::IKZCollection;
using kzfoundation::data::IKZData;
using kzfoundation::data::IKZIterator;
using kzfoundation::data::IKZList;
using kzfoundation::data::IKZMap;
using kzfoundation::data::IKZMutableList;
using kzfoundation::data::IKZMutableMap;
using kzfoundation::data::IKZMutableSet;
using kzfoundation::data::IKZMutableString;
using kzfoundation::data::IKZNull;
using kzfoundation::data::IKZNumber;
using kzfoundation::data::IKZSet;
using kzfoundation::data::IKZString;
using kzfoundation::data::IKZStringAppender;
using kzfoundation::data::ToUTF8;

using kzfoundation::io::IKZBufferedReader;
using kzfoundation::io::IKZBufferedWriter;
using kzfoundation::io::IKZChannel;
using kzfoundation::io::IKZDataReader;
using kzfoundation::io::IKZFile;
using kzfoundation::io::IKZFileChannel;
using kzfoundation::io::IKZSerializer;
using kzfoundation::io::IKZTextReader;
using kzfoundation::io::KZEndOfFile;
using kzfoundation::io::KZFileNotFound;
using kzfoundation::io::KZFileTooLarge;

using kzfoundation::system::IKZEnvironment;
using kzfoundation::system::KZSysError;

using kzfoundation::thread::IKZRunnable;
using kzfoundation::thread::IKZThread;
using kzfoundation::thread::KZSynchronized;

using kzfoundation::util::CurrentTime;
using kzfoundation::util::IKZDate;
using kzfoundation::util::IKZEncoding;
using kzfoundation::util::IKZLog;
using kzfoundation::util::LogDebug;
using kzfoundation::util::LogError;
using kzfoundation::util::LogInfo;
using kzfoundation::util::LogWarn;

using namespace kzfoundation::data::literals;
namespace JSON = kzfoundation::util::JSON;

} // namespace vora
