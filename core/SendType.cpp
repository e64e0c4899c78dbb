/*
 * Finds a kind's listed name through a switch generated from FF_SEND_TYPES, with a fallback for
 * numbers that have no row.
 */
#include "core/SendType.h"

const char* SendTypeName(SendType type) {
    switch (type) {
#define FF_SEND_TYPE_NAME(name, value)                                                                       \
    case SendType::name:                                                                                     \
        return #name;
        FF_SEND_TYPES(FF_SEND_TYPE_NAME)
#undef FF_SEND_TYPE_NAME
    }
    return "Unknown";
}
