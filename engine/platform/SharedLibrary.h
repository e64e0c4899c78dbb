#pragma once
// A library opened at run time rather than with the process, for what a windowless run never needs
// (SDL2 itself on desktop Linux, its mixer, its image reader): the first of its names that loads
// (Debian's soname first, then the plain name a package ships). It stays open for the life of the
// process, since code and threads of the library may still run at exit.

#include <initializer_list>
#include <string>

namespace engine {

class SharedLibrary {
public:
    explicit SharedLibrary(std::initializer_list<const char*> names);

    bool Loaded() const { return m_handle != nullptr; }
    // Why it did not open, or the first function it lacks; empty while all is well.
    const std::string& Error() const { return m_error; }
    // The function `name`, or null (Error() then names it).
    void* Find(const char* name);

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace engine
