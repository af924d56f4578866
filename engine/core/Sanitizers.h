#pragma once
// BIRDTOWN_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, from either compiler: GCC defines
// __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer).

#if defined(__SANITIZE_ADDRESS__)
#define BIRDTOWN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BIRDTOWN_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef BIRDTOWN_ADDRESS_SANITIZER
#define BIRDTOWN_ADDRESS_SANITIZER 0
#endif
