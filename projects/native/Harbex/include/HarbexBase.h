// What the other headers share. A host includes Harbex.h.
#pragma once

#include <assert.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

// An enumeration that is 32 bits wide and may hold any value, in C and in C++ alike.
#ifdef __cplusplus
#define HARBEX_ENUM(Name) enum Name : int32_t
#define HARBEX_EXTERN extern "C"
#else
#define HARBEX_ENUM(Name)                                                                                              \
    typedef int32_t Name;                                                                                              \
    enum
#define HARBEX_EXTERN extern
#endif

// Records are shared with hosts that were built long ago, so a layout that moves must not compile.
#define HARBEX_PIN_SIZE(Record, size) static_assert(sizeof(Record) == (size), "the size of " #Record " is fixed")
#define HARBEX_PIN(Record, field, offset)                                                                              \
    static_assert(offsetof(Record, field) == (offset), "the place of " #Record "." #field " is fixed")
