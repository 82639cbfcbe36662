#include "platform/Preferences.h"

#include "PlistSize.h"
#include "XmlPlist.h"
#include "base/CLocaleScope.h"
#include "base/FreeWith.h"
#include "platform/Descriptor.h"
#include "system/Folders.h"
#include "system/Posix.h"
#include "util/IKZLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <glib.h>
#include <map>
#include <mutex>
#include <optional>
#include <plist/plist.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;
// libplist reads and writes fractions by the rules of the locale.
using kzfoundation::base::CLocaleScope;
using Type = PreferenceValue::Type;

using kzfoundation::base::Owned;
using kzfoundation::system::posix::Uninterrupted;
using Plist = Owned<void, plist_free>;

fs::path FileOf(const std::string& domain, PreferenceScope scope)
{
    using namespace kzfoundation::system;
    const fs::path library = scope == PreferenceScope::Administrator ? LibraryFolder() : HomeFolder() + "/Library";
    return library / (scope == PreferenceScope::UserOnThisHost ? "Preferences/ByHost" : "Preferences") /
           (domain + ".plist");
}

// Once for each file and fault, and only when the log would take it: the first reads come before the log level is
// known.
void Warn(const fs::path& file, const std::string& what)
{
    static std::mutex s_mutex;
    static std::set<std::pair<fs::path, std::string>> s_warned;
    if (kzfoundation::util::IKZLog::GetLog()->GetLevel() < kzfoundation::util::IKZLog::kWarn)
        return;
    const std::lock_guard lock(s_mutex);
    if (s_warned.emplace(file, what).second)
        kzfoundation::util::LogWarn("Preferences file %s %s", file.c_str(), what.c_str());
}

void WarnOfUnread(const fs::path& file, const std::string& fault)
{
    Warn(file, "is left unread: " + fault);
}

// Nothing for a list that libplist can be given, else what stops it.
std::optional<std::string> FaultOfSize(std::string_view bytes)
{
    const std::string limit = std::to_string(kMaxPreferencesSize >> 20) + " MiB";
    switch (MeasurePlist(bytes, kMaxPreferencesSize)) {
    case PlistSize::Bounded:
        return std::nullopt;
    case PlistSize::TooDeep:
        return "its values nest too deeply";
    case PlistSize::TooLarge:
        return "it is larger than " + limit;
    case PlistSize::UnfoldsTooFar:
        return "its values unfold into more than " + limit;
    default:
        return "its binary form is damaged";
    }
}

// The bytes of a regular file, empty when there is none; of one larger than a preferences file may be, only enough to
// show that. Nothing for anything else in its place, with `fault` saying why.
std::optional<std::string> ReadRegularFile(const fs::path& file, std::string& fault)
{
    const Descriptor descriptor = OpenRegularFileForReading(file.c_str());
    if (!descriptor) {
        if (errno == ENOENT)
            return std::optional<std::string>(std::in_place);
        fault = errno == EINVAL ? "it is not a regular file" : std::string("it cannot be opened: ") + g_strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() <= kMaxPreferencesSize) {
        const ssize_t count = read(descriptor.Get(), buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count > 0) {
            bytes.append(buffer, count);
        } else if (errno != EINTR) {
            fault = std::string("it cannot be read: ") + g_strerror(errno);
            return std::nullopt;
        }
    }
    return bytes;
}

// Null for a list that is not one, with `fault` saying why. Both forms are read by libplist's binary reader, whose time
// is linear in the size.
Plist Parse(const std::string& bytes, std::string& fault)
{
    const bool isBinary = plist_is_binary(bytes.data(), bytes.size());
    const std::optional<std::string> binary = isBinary ? std::nullopt : BinaryOfXml(bytes, fault);
    const std::string_view list = isBinary ? std::string_view(bytes) : binary ? *binary : std::string_view();
    plist_t parsed = nullptr;
    if (!list.empty())
        plist_from_bin(list.data(), list.size(), &parsed);
    if (!parsed && fault.empty())
        fault = "its binary form is damaged";
    return Plist(parsed);
}

// The dictionary in a file, which is empty when the file is missing or empty. Null when the file cannot be understood,
// which is said once.
Plist Load(const fs::path& file)
{
    std::string fault;
    Plist root(nullptr);
    if (const std::optional<std::string> bytes = ReadRegularFile(file, fault)) {
        if (bytes->empty())
            return Plist(plist_new_dict());
        if (std::optional<std::string> sizeFault = FaultOfSize(*bytes))
            fault = std::move(*sizeFault);
        else
            root = Parse(*bytes, fault);
    }
    if (root && plist_get_node_type(root.get()) != PLIST_DICT) {
        fault = "its value is not a dictionary";
        root = nullptr;
    }
    if (!root)
        WarnOfUnread(file, fault);
    return root;
}

std::string XmlOf(plist_t list)
{
    char* xml = nullptr;
    uint32_t size = 0;
    plist_to_xml(list, &xml, &size);
    const Owned<char, std::free> owner(xml);
    return xml ? std::string(xml, size) : std::string();
}

// The XML of `root` with the entries of `added` after its own, as libplist's writer would make it of both together.
// Entries are not added to `root` itself: libplist adds one to a large dictionary through a hash table whose keys can
// be chosen to collide, in time quadratic in the dictionary's size. Empty when it could not be made.
std::string XmlWith(plist_t root, plist_t added)
{
    const std::string entries = XmlOf(added);
    if (plist_dict_get_size(root) == 0)
        return entries;
    std::string xml = XmlOf(root);
    constexpr std::string_view kOpen = "<dict>\n";
    constexpr std::string_view kClose = "</dict>\n</plist>\n";
    const size_t begin = entries.find(kOpen);
    const size_t end = entries.rfind(kClose);
    const size_t at = xml.rfind(kClose);
    if (begin == entries.npos || end == entries.npos || at == xml.npos)
        return {};
    return xml.insert(at, entries, begin + kOpen.size(), end - begin - kOpen.size());
}

// When the folder last changed. Each write of a file there changes it twice: it makes a temporary beside the file and
// puts it in the file's place.
timespec ChangeOf(const fs::path& folder)
{
    struct stat status {};
    stat(folder.c_str(), &status);
    return status.st_mtim;
}

// Keeps the writers of all processes apart for as long as the result lives, so that none loses another's key. A writer
// waits for as long as the ones before it are seen to get on, so that writers of the largest file, however many, all
// have their turn; one that was stopped while it held the lock changes nothing, and holds the others up for no longer
// than the patience. Null when the lock could not be had, and then nothing may be written.
Owned<DIR, closedir> LockFolderOf(const fs::path& file)
{
    using Clock = std::chrono::steady_clock;
    using kzfoundation::util::LogWarn;
    const fs::path folder = file.parent_path();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    Owned<DIR, closedir> handle(opendir(folder.c_str()));
    if (!handle)
        return nullptr;
    timespec change = ChangeOf(folder);
    Clock::time_point changedAt = Clock::now();
    while (flock(dirfd(handle.get()), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            LogWarn("Preferences file %s is not written: its folder cannot be locked (%s)", file.c_str(),
                    g_strerror(errno));
            return nullptr;
        }
        if (const timespec now = ChangeOf(folder); now.tv_sec != change.tv_sec || now.tv_nsec != change.tv_nsec) {
            change = now;
            changedAt = Clock::now();
        } else if (Clock::now() - changedAt > kPreferencesLockPatience) {
            LogWarn("Preferences file %s is not written: the writer before it has not got on for %d seconds",
                    file.c_str(), int(kPreferencesLockPatience.count()));
            return nullptr;
        }
        g_usleep(2000);
    }
    return handle;
}

// A temporary of the file `name`, as a write makes one beside it: a dot, the file's name, and a dot and six letters or
// digits. The first dot keeps it apart from a copy that a person makes, such as "name.backup".
bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    return entry.size() == name.size() + 8 && entry.starts_with('.') && entry.substr(1).starts_with(name) &&
           entry[name.size() + 1] == '.' &&
           std::all_of(entry.end() - 6, entry.end(), [](char letter) { return g_ascii_isalnum(letter); });
}

// Only a writer that holds the folder's lock makes a temporary of a file there, and it puts it in the file's place or
// removes it before it lets go. So what the holder of the lock finds was left by a writer that was killed midway. A
// temporary's name holds the whole name of its file, which a writer of another file of the folder never makes.
void RemoveLeftovers(DIR* folder, const fs::path& file)
{
    const std::string name = file.filename();
    rewinddir(folder);
    while (const dirent* entry = readdir(folder)) {
        struct stat status {};
        if (IsTemporaryOf(entry->d_name, name) &&
            fstatat(dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = Uninterrupted([&] { return write(descriptor, bytes.data(), bytes.size()); });
        if (count <= 0)
            return false;
        bytes.remove_prefix(size_t(count));
    }
    return true;
}

// Puts `bytes` in the place of `file` in one step, so that neither a reader nor a writer killed midway ever leaves it
// part-written. The file keeps its mode; a new one has the mode that the process gives new files. The temporary is
// made no more open than that, as others may open it before it is whole.
bool Replace(const fs::path& file, std::string_view bytes)
{
    struct stat status {};
    const bool exists = stat(file.c_str(), &status) == 0;
    const mode_t mode = exists ? status.st_mode & ALLPERMS : 0666;
    std::string temporary = file.parent_path() / ("." + file.filename().string() + ".XXXXXX");
    const Descriptor descriptor(g_mkstemp_full(temporary.data(), O_WRONLY | O_CLOEXEC, int(mode)));
    if (!descriptor)
        return false;
    if ((exists && fchmod(descriptor.Get(), mode) != 0) || !WriteAll(descriptor.Get(), bytes) ||
        fdatasync(descriptor.Get()) != 0 || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// What the next read would refuse is not written, and mostly not even made. An entry takes at least its key and value.
bool Save(plist_t root, const std::string& key, const std::string& value, const fs::path& file)
{
    if (key.size() + value.size() > kMaxPreferencesSize ||
        !MayBeWrittenWithin(root, kMaxPreferencesSize - key.size() - value.size()))
        return false;
    const Plist added(plist_new_dict());
    plist_dict_set_item(added.get(), key.c_str(), plist_new_string(value.c_str()));
    const std::string xml = XmlWith(root, added.get());
    return !xml.empty() && xml.size() <= kMaxPreferencesSize && Replace(file, xml);
}

template <class T>
T ValueOf(plist_t node, void (*get)(plist_t, T*))
{
    T value{};
    get(node, &value);
    return value;
}

std::optional<PreferenceValue> Convert(const char* key, plist_t node);

using Item = std::pair<std::string, plist_t>;

// Each key once, in its first place with its last value, as libplist's XML reader keeps it. A binary list may hold a
// key twice, and must read the same once it has been written as XML.
// Calls `visit` with each key and value in the order that the dictionary holds them, repeated keys included.
void ForEachEntry(plist_t dictionary, const std::function<void(const char* key, plist_t node)>& visit)
{
    const Owned<void, std::free> iterator(ValueOf(dictionary, plist_dict_new_iter));
    for (;;) {
        char* key = nullptr;
        plist_t node = nullptr;
        plist_dict_next_item(dictionary, iterator.get(), &key, &node);
        const Owned<char, std::free> owner(key);
        if (!node)
            return;
        visit(key, node);
    }
}

std::vector<Item> ItemsOf(plist_t dictionary)
{
    std::vector<Item> items;
    // An ordered map, since a hash table's keys could be chosen to collide.
    std::map<std::string, size_t, std::less<>> places;
    ForEachEntry(dictionary, [&](const char* key, plist_t node) {
        const auto [place, isNew] = places.try_emplace(key, items.size());
        if (isNew)
            items.emplace_back(key, node);
        else
            items[place->second].second = node;
    });
    return items;
}

size_t CountOf(plist_t dictionary, const std::string& key)
{
    size_t count = 0;
    ForEachEntry(dictionary, [&](const char* itemKey, plist_t) { count += key == itemKey; });
    return count;
}

// The same dictionary with each key once, in its first place with its last value, as a read sees it.
Plist WithEachKeyOnce(plist_t dictionary)
{
    std::string ignored;
    const std::optional<std::string> binary = BinaryOfXml(XmlOf(dictionary), ignored);
    plist_t parsed = nullptr;
    if (binary)
        plist_from_bin(binary->data(), binary->size(), &parsed);
    return Plist(parsed);
}

plist_t ItemOf(plist_t dictionary, const std::string& key)
{
    const std::vector<Item> items = ItemsOf(dictionary);
    const auto found = std::ranges::find(items, key, &Item::first);
    return found != items.end() ? found->second : nullptr;
}

std::vector<PreferenceValue> EntriesOf(plist_t dictionary)
{
    std::vector<PreferenceValue> entries;
    for (const auto& [key, node] : ItemsOf(dictionary)) {
        if (std::optional<PreferenceValue> entry = Convert(key.c_str(), node))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

// Text that is not UTF-8 counts as absent.
std::optional<PreferenceValue> Convert(const char* key, plist_t node)
{
    const char* string = plist_get_string_ptr(node, nullptr);
    if (!node || !g_utf8_validate(key, -1, nullptr) || (string && !g_utf8_validate(string, -1, nullptr)))
        return std::nullopt;

    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return PreferenceValue{key, Type::String, string};
    case PLIST_UINT:
        return PreferenceValue{key, Type::Number, {}, double(int64_t(ValueOf(node, plist_get_uint_val)))};
    case PLIST_REAL:
        return PreferenceValue{key, Type::Number, {}, ValueOf(node, plist_get_real_val)};
    case PLIST_DICT:
        return PreferenceValue{key, Type::Dictionary, {}, 0, EntriesOf(node)};
    case PLIST_BOOLEAN:
        return PreferenceValue{key, Type::Boolean};
    case PLIST_DATE:
        return PreferenceValue{key, Type::Date};
    case PLIST_ARRAY:
        return PreferenceValue{key, Type::Array};
    case PLIST_UID:
        // As written to XML, and read from it again.
        return PreferenceValue{key,
                               Type::Dictionary,
                               {},
                               0,
                               {PreferenceValue{"CF$UID", Type::Number, {}, double(ValueOf(node, plist_get_uid_val))}}};
    default:
        return PreferenceValue{key, Type::Data};
    }
}

} // namespace

const PreferenceValue* PreferenceValue::Find(std::string_view entryKey) const
{
    const auto found = std::ranges::find(entries, entryKey, &PreferenceValue::key);
    return found != entries.end() ? &*found : nullptr;
}

const char* PreferenceValue::TypeName() const
{
    constexpr const char* kNames[] = {"String", "Number", "Dictionary", "Boolean", "Date", "Data", "Array"};
    return kNames[static_cast<int>(type)];
}

std::optional<PreferenceValue> ReadPreference(const std::string& domain, const std::string& key, PreferenceScope scope)
{
    const CLocaleScope locale;
    const Plist root = Load(FileOf(domain, scope));
    return root ? Convert(key.c_str(), ItemOf(root.get(), key)) : std::nullopt;
}

bool WritePreference(const std::string& domain, const std::string& key, const std::string& value)
{
    const CLocaleScope locale;
    const fs::path file = FileOf(domain, PreferenceScope::User);
    const auto lock = LockFolderOf(file);
    if (!lock)
        return false;
    RemoveLeftovers(lock.get(), file);
    Plist root = Load(file);
    if (!root) {
        Warn(file, "takes no write while it is left unread: " + key + " is not stored");
        return false;
    }
    // Of a key that a binary list holds more than once, only the new value may stay. libplist removes an entry by its
    // key only, searching the dictionary again for each copy, so such a list is first made to hold each key once.
    if (CountOf(root.get(), key) > 1) {
        if (!MayBeWrittenWithin(root.get(), kMaxPreferencesSize))
            return false;
        root = WithEachKeyOnce(root.get());
    }
    if (!root)
        return false;
    plist_dict_remove_item(root.get(), key.c_str());
    return Save(root.get(), key, value, file);
}

} // namespace platform
