/*
 * Implements bounded versions of C memory, string and printf functions by checking the arguments
 * and then calling the standard ones. Families share one worker: copies end in memmove_safe or
 * strncpy_safe, numbers in NumberToText and formatting into memory in vsnprintf_safe. Text
 * functions that fail usually go through Empty, so that the caller finds a terminated string.
 */
#include "HarbexSafeString.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <type_traits>

namespace {

// Leaves a usable destination empty.
int Empty(char* dest, size_t destSize, int result)
{
    if (dest && destSize)
        *dest = 0;
    return result;
}

template <class Integer>
int NumberToText(Integer value, char* dest, size_t destSize, int radix)
{
    if (!dest || radix < 2 || radix > 36)
        return Empty(dest, destSize, kSafeInvalidArgument);
    // Radix 2 gives the longest text, one digit per bit, and the extra byte holds the minus sign
    // of radix 10. No terminator is stored here.
    char buffer[8 * sizeof value + 1];
    // Outside radix 10 a negative value is written as its unsigned bit pattern: a 32-bit -1 in
    // radix 16 gives "ffffffff".
    const auto written = radix == 10
                             ? std::to_chars(buffer, std::end(buffer), value)
                             : std::to_chars(buffer, std::end(buffer), std::make_unsigned_t<Integer>(value), radix);
    const std::string_view text(buffer, written.ptr);

    // Both 42 and -42 need 4 bytes, though 42 fills only 3 of them; 0 needs 2. Unsigned values
    // follow the same rule.
    const bool needsRoomForSign = value != 0 && !text.starts_with('-');
    if (destSize < text.size() + needsRoomForSign + 1)
        return Empty(dest, destSize, kSafeTooSmall);
    // copy answers the number of characters copied, which is also the index of the terminator.
    dest[text.copy(dest, text.size())] = 0;
    return 0;
}

} // namespace

int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count)
{
    // Because this goes through memmove, overlapping blocks are copied correctly here too.
    return memmove_safe(dest, destSize, src, count);
}

int memmove_safe(void* dest, size_t destSize, const void* src, size_t count)
{
    // A null pointer is refused even when the count is 0.
    if (!dest || !src)
        return kSafeInvalidArgument;
    if (destSize < count)
        return kSafeTooSmall;
    std::memmove(dest, src, count);
    return 0;
}

int memset_safe(void* dest, size_t destSize, int value, size_t count)
{
    if (!dest)
        return kSafeInvalidArgument;
    if (destSize < count)
        return kSafeTooSmall;
    std::memset(dest, value, count);
    return 0;
}

size_t strnlen_safe(const char* str, size_t max)
{
    return str ? strnlen(str, max) : 0;
}

int strcpy_safe(char* dest, size_t destSize, const char* src)
{
    // The null test is needed here because strncpy_safe answers 0 for a null destination when both
    // sizes are 0.
    return dest ? strncpy_safe(dest, destSize, src, destSize) : kSafeInvalidArgument;
}

int strncpy_safe(char* dest, size_t destSize, const char* src, size_t count)
{
    if (!dest && !destSize && !count)
        return 0;
    if (!dest || !destSize || !src)
        return Empty(dest, destSize, kSafeInvalidArgument);
    // Looking at no more than destSize bytes is enough to tell whether the text fits. With a
    // destSize of 4, "abc" gives wanted 3 and length 3, a success; "hello" gives 4 and 3, so "hel"
    // is written and the answer is kSafeTooSmall. With a count of 2, "he" is a full success.
    const size_t wanted = strnlen(src, std::min(count, destSize));
    const size_t length = std::min(wanted, destSize - 1);
    std::memmove(dest, src, length);
    dest[length] = 0;
    return length == wanted ? 0 : kSafeTooSmall;
}

int strcat_safe(char* dest, size_t destSize, const char* src)
{
    // A count of destSize sets no limit of its own, since the destination always runs out first.
    return strncat_safe(dest, destSize, src, destSize);
}

int strncat_safe(char* dest, size_t destSize, const char* src, size_t count)
{
    if (!dest && !destSize && !count)
        return 0;
    const size_t length = strnlen_safe(dest, destSize);
    // A length equal to destSize means that there is no terminator within the destination, so
    // there is no end to append to.
    if (!dest || !src || length == destSize)
        return Empty(dest, destSize, kSafeInvalidArgument);
    // At least one byte is left here, the old terminator. Appending "cdef" to "ab" in 5 bytes
    // leaves 3, so the result is "abcd" and kSafeTooSmall.
    return strncpy_safe(dest + length, destSize - length, src, count);
}

char* strchr_safe(const char* str, size_t max, int ch)
{
    if (!str)
        return nullptr;
    // The terminator is searched as well if it lies within max, so a ch of 0 finds the end of the
    // text. For "abc" a max of 10 searches 4 bytes and a max of 2 searches 2.
    return static_cast<char*>(std::memchr(const_cast<char*>(str), ch, std::min(strnlen(str, max) + 1, max)));
}

char* strtok_safe(char* str, size_t strSize, const char* delimiters, char** context)
{
    // This holds for later calls too: they need a strSize other than 0 even though they pass no
    // text.
    if (!strSize)
        return nullptr;
    // The last byte is overwritten whatever it held, so at most strSize - 1 characters can become
    // tokens.
    if (str)
        str[strSize - 1] = 0;
    if (!delimiters || !context || (!str && !*context))
        return nullptr;
    // The position is kept in the caller's context, so several texts can be split at the same
    // time.
    return strtok_r(str, delimiters, context);
}

int _itoa_safe(int value, char* dest, size_t destSize, int radix)
{
    return NumberToText(value, dest, destSize, radix);
}

int _ltoa_safe(long value, char* dest, size_t destSize, int radix)
{
    return NumberToText(value, dest, destSize, radix);
}

int _ultoa_safe(unsigned long value, char* dest, size_t destSize, int radix)
{
    return NumberToText(value, dest, destSize, radix);
}

// A negative value in radix 2 has 64 digits and so needs a destSize of 66, with the room for a
// sign and the terminator.
int _i64toa_safe(int64_t value, char* dest, size_t destSize, int radix)
{
    return NumberToText(value, dest, destSize, radix);
}

int _ui64toa_safe(uint64_t value, char* dest, size_t destSize, int radix)
{
    return NumberToText(value, dest, destSize, radix);
}

char* gets_safe(char* dest, size_t destSize)
{
    if (!dest || !destSize)
        return nullptr;
    size_t length = 0;
    // A line that is too long is still read to its end, so the next call starts on a new line.
    for (int character; (character = std::getchar()) != EOF && character != '\n';) {
        if (length < destSize)
            dest[length++] = static_cast<char>(character);
    }
    // A full buffer has no room for the terminator and is emptied. With 4 bytes "abc" is kept, but
    // "abcd" is dropped. End of input also answers dest, empty if nothing was read.
    dest[length < destSize ? length : 0] = 0;
    return dest;
}

int sprintf_safe(char* dest, size_t destSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vsprintf_safe(dest, destSize, format, args);
    va_end(args);
    return result;
}

int vsprintf_safe(char* dest, size_t destSize, const char* format, va_list args)
{
    // As in strcpy_safe, a null destination is an error here even when its size is 0.
    return dest ? vsnprintf_safe(dest, destSize, destSize, format, args) : kSafeInvalidArgument;
}

int snprintf_safe(char* dest, size_t destSize, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vsnprintf_safe(dest, destSize, count, format, args);
    va_end(args);
    return result;
}

int vsnprintf_safe(char* dest, size_t destSize, size_t count, const char* format, va_list args)
{
    if (!dest && !destSize && !count)
        return 0;
    if (!dest || !destSize || !format)
        return Empty(dest, destSize, kSafeInvalidArgument);
    if (!count)
        return Empty(dest, destSize, 0);
    // The size passed on includes the terminator, so at most count characters, and never more than
    // destSize - 1, are written.
    const int length = std::vsnprintf(dest, std::min(count, destSize - 1) + 1, format, args);
    if (length < 0)
        return Empty(dest, destSize, kSafeInvalidArgument);
    // A cut that count asked for is no error: "hello" with a count of 3 in 10 bytes writes "hel"
    // and answers 5. With a count and destSize of 4 the destination itself is too small, so "hel"
    // is written and the answer is kSafeTooSmall.
    return count < destSize || static_cast<size_t>(length) < destSize ? length : kSafeTooSmall;
}

int printf_safe(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vprintf_safe(format, args);
    va_end(args);
    return result;
}

int vprintf_safe(const char* format, va_list args)
{
    // Apart from the null test the answer is that of vprintf: the number of characters written, or
    // a negative value on failure.
    return format ? std::vprintf(format, args) : kSafeInvalidArgument;
}

int wprintf_safe(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = vwprintf_safe(format, args);
    va_end(args);
    return result;
}

int vwprintf_safe(const wchar_t* format, va_list args)
{
    // Standard output takes on byte or wide orientation at its first use, so wide and narrow
    // printing should not be mixed on it.
    return format ? std::vwprintf(format, args) : kSafeInvalidArgument;
}
