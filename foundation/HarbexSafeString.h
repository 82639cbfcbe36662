// Memory, string and printf functions that are told the size of their destination. They never write past it, and
// text that they write is always terminated. They may be called on any thread and keep no pointer.
//
// Unless a function says otherwise it answers 0, or one of these.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    // An argument is NULL or invalid. A text destination is left empty.
    kSafeInvalidArgument = -1,
    // The destination is too small. Text is cut; of memory and numbers nothing is written.
    kSafeTooSmall = -2
};

int memcpy_safe(void* dest, size_t destSize, const void* src, size_t count);
int memmove_safe(void* dest, size_t destSize, const void* src, size_t count);
int memset_safe(void* dest, size_t destSize, int value, size_t count);

// The length of `str`, at most `max`; 0 for NULL.
size_t strnlen_safe(const char* str, size_t max);
int strcpy_safe(char* dest, size_t destSize, const char* src);
int strncpy_safe(char* dest, size_t destSize, const char* src, size_t count);
int strcat_safe(char* dest, size_t destSize, const char* src);
int strncat_safe(char* dest, size_t destSize, const char* src, size_t count);
// The first `ch` among the first `max` bytes of `str`, or NULL.
char* strchr_safe(const char* str, size_t max, int ch);
// The next token, or NULL. Pass the text in the first call, which terminates it within `strSize`, and NULL later.
char* strtok_safe(char* str, size_t strSize, const char* delimiters, char** context);

// `radix` is 2 to 36, and only radix 10 writes a sign. Any value but 0 needs room for a sign.
int _itoa_safe(int value, char* dest, size_t destSize, int radix);
int _ltoa_safe(long value, char* dest, size_t destSize, int radix);
int _ultoa_safe(unsigned long value, char* dest, size_t destSize, int radix);
int _i64toa_safe(int64_t value, char* dest, size_t destSize, int radix);
int _ui64toa_safe(uint64_t value, char* dest, size_t destSize, int radix);

// Reads a line of standard input and answers `dest`, which is left empty when the line does not fit.
char* gets_safe(char* dest, size_t destSize);

// These answer the length of the formatted text instead of 0. The forms with a `count` write at most that many
// characters.
int sprintf_safe(char* dest, size_t destSize, const char* format, ...);
int vsprintf_safe(char* dest, size_t destSize, const char* format, va_list args);
int snprintf_safe(char* dest, size_t destSize, size_t count, const char* format, ...);
int vsnprintf_safe(char* dest, size_t destSize, size_t count, const char* format, va_list args);
int printf_safe(const char* format, ...);
int vprintf_safe(const char* format, va_list args);
int wprintf_safe(const wchar_t* format, ...);
int vwprintf_safe(const wchar_t* format, va_list args);

#ifdef __cplusplus
}
#endif
