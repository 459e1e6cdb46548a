#pragma once

#include <new>

// The library's objects that live until the process is gone. Made on first use and never
// destroyed: exit() destroys function-local statics in the reverse order of their making, so a
// caller's exit handler registered before the library's first call would otherwise meet them
// destroyed when it calls the library.
namespace geo {

/// The one object of type T, made on first use and never destroyed.
template <class T>
T& lasting()
{
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* const object = new (storage) T();
    return *object;
}

}  // namespace geo
