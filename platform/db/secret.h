#pragma once
// TSecret: the one type that holds a password on its way from the user to the driver
// (the login presenter's answer, the connection string made with it). Every buffer it
// ever used is overwritten before it is given back: on destruction, on Wipe, and on each
// reallocation (its allocator wipes what it frees), so no copy is left in freed memory.
// It cannot be copied; moving wipes the source.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Overwrites n bytes at p in a way the compiler may not drop.
void WipeBytes(void* p, std::size_t n);

template <class T>
struct TWipingAllocator {
    using value_type = T;
    TWipingAllocator() = default;
    template <class U>
    TWipingAllocator(const TWipingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept {
        WipeBytes(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const TWipingAllocator<U>&) const noexcept {
        return true;
    }
};

class TSecret {
public:
    using String = std::basic_string<char, std::char_traits<char>, TWipingAllocator<char>>;

    TSecret() = default;
    explicit TSecret(std::string_view text) : FText(text) {}
    ~TSecret() { Wipe(); }
    TSecret(const TSecret&) = delete;
    TSecret& operator=(const TSecret&) = delete;
    // Copied, not moved: a moved-from short string keeps its text in its inline buffer, out
    // of Wipe's reach. Copying may allocate, so neither move is noexcept.
    // NOLINTNEXTLINE(performance-move-constructor-init,performance-noexcept-move-constructor)
    TSecret(TSecret&& other) : FText(other.FText) { other.Wipe(); }
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): copies, as above
    TSecret& operator=(TSecret&& other) {
        if (this != &other) {
            Wipe();
            FText = other.FText;
            other.Wipe();
        }
        return *this;
    }

    void Append(std::string_view text) { FText.append(text); }
    void Append(char c) { FText.push_back(c); }
    std::string_view View() const { return {FText.data(), FText.size()}; }
    // The text with a NUL after it, for C interfaces that take one.
    const char* CStr() const { return FText.c_str(); }
    bool Empty() const { return FText.empty(); }
    std::size_t Size() const { return FText.size(); }
    // Overwrites the text (also when it is kept inside the object) and empties it.
    void Wipe() {
        WipeBytes(FText.data(), FText.size());
        FText.clear();
    }

private:
    String FText;
};
