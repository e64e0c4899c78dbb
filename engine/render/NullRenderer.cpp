/*
 * Counts what would have been drawn and draws nothing: BeginFrame clears the per-frame totals, and
 * the draw calls add to them.
 */
#include "engine/render/Renderer.h"

namespace engine {

void NullRenderer::BeginFrame(int, int, const glm::vec4&) {
    ++m_stats.frames;
    m_stats.drawCalls = m_stats.instances = m_stats.triangles = m_stats.uiQuads = 0;
}

void NullRenderer::DrawScene(const RenderQueue& queue, const RenderView&, const RenderSettings&) {
    m_stats.drawCalls += queue.Batches().size();
    m_stats.instances += queue.Instances().size();
    m_stats.triangles += queue.Stats().triangles;
}

void NullRenderer::DrawUi(const UiDrawList& list) {
    m_stats.drawCalls += list.Commands().size();
    m_stats.uiQuads += list.QuadCount();
}

// There are no pixels to give, so the outputs are emptied rather than left with old contents.
bool NullRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = height = 0;
    rgba.clear();
    return false;
}

} // namespace engine
