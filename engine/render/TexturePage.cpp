#include "engine/render/TexturePage.h"

#include <algorithm>

namespace engine {
namespace {
uint64_t g_nextPageId = 1;
// Never destroyed: pages held by other statics (the font, the sprite atlases) retire during the
// exit's destructors, in an order no one controls.
std::vector<uint64_t>& Retired() {
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}
} // namespace

TexturePage::TexturePage(int width, int height, Format format)
    : m_id(g_nextPageId++), m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_format(format),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) *
               static_cast<size_t>(BytesPerPixel())) { // zero from the allocator
    MarkAllDirty();
}

TexturePage::~TexturePage() {
    Retired().push_back(m_id);
}

void TexturePage::MarkDirty(int firstRow, int endRow) {
    firstRow = std::clamp(firstRow, 0, m_height);
    endRow = std::clamp(endRow, 0, m_height);
    if (firstRow >= endRow)
        return;
    if (!IsDirty()) {
        m_dirtyBegin = firstRow;
        m_dirtyEnd = endRow;
    } else {
        m_dirtyBegin = std::min(m_dirtyBegin, firstRow);
        m_dirtyEnd = std::max(m_dirtyEnd, endRow);
    }
}

void TexturePage::ClearDirty() const {
    m_dirtyBegin = m_dirtyEnd = 0;
}

std::vector<uint64_t> TexturePage::TakeRetiredIds() {
    std::vector<uint64_t> out;
    out.swap(Retired());
    return out;
}

} // namespace engine
