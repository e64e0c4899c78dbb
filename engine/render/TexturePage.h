#pragma once
// A texture kept on the CPU (sprite atlas pages, the glyph atlas). Writers mark the rows they
// changed; the GPU renderer uploads just those rows before drawing with the page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// Pixel memory that comes zeroed from calloc and is not filled again: a fresh 4 MB page costs
// nothing until rows are written (a windowless run writes few). Growing a vector of this type
// within its capacity leaves the old bytes in place; pages never change size.
template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (void* p = std::calloc(n, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <class U> void construct(U*) noexcept {} // already zero
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

using PixelBuffer = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

class TexturePage {
public:
    enum class Format { Rgba8, R8 };

    TexturePage(int width, int height, Format format);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    uint64_t Id() const { return m_id; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Format GetFormat() const { return m_format; }
    int BytesPerPixel() const { return m_format == Format::Rgba8 ? 4 : 1; }
    PixelBuffer& Pixels() { return m_pixels; }
    const PixelBuffer& Pixels() const { return m_pixels; }
    uint8_t* Row(int y) {
        return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width * BytesPerPixel());
    }

    void MarkDirty(int firstRow, int endRow);
    void MarkAllDirty() { MarkDirty(0, m_height); }
    bool IsDirty() const { return m_dirtyBegin < m_dirtyEnd; }
    int DirtyBegin() const { return m_dirtyBegin; }
    int DirtyEnd() const { return m_dirtyEnd; }
    void ClearDirty() const; // the uploader's bookkeeping, not a change of the pixels

    static std::vector<uint64_t> TakeRetiredIds();

private:
    uint64_t m_id;
    int m_width;
    int m_height;
    Format m_format;
    PixelBuffer m_pixels;
    mutable int m_dirtyBegin = 0;
    mutable int m_dirtyEnd = 0;
};

} // namespace engine
