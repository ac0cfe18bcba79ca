#pragma once
// A shared library opened at run time (dlopen). The database engines are loaded this way
// so that the program starts, and lists its failure properly, on a machine without them.
// A library once loaded stays loaded until the process ends (see the constructor).
#include <string>

class TSharedLibrary {
public:
    // Opens fileName (searched as dlopen searches). Throws EDatabaseError
    // "Cannot load the database engine library '<name>': <reason>" when it cannot.
    explicit TSharedLibrary(const std::string& fileName);
    ~TSharedLibrary();
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    const std::string& FileName() const { return FFileName; }
    // The address of symbol; throws EDatabaseError naming the library and the symbol
    // when the library does not export it.
    void* Symbol(const char* name) const;
    // The address of symbol, or nullptr for an entry point that older versions lack.
    void* OptionalSymbol(const char* name) const noexcept;

    // Typed form: Function<decltype(&::SQLExecDirect)>("SQLExecDirect").
    template <class F>
    F Function(const char* name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

private:
    std::string FFileName;
    void* FHandle = nullptr;
};
