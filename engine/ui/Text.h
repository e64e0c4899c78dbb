#pragma once
// A UTF-8 label: font size in UI units, colour, alignment, wrapping, line spacing and best fit.
// The layout is cached and rebuilt only when the text, its settings, its rectangle or the screen
// density change.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    bool BestFit() const { return m_bestFit; }
    int BestFitMinSize() const { return m_minSize; }
    int BestFitMaxSize() const { return m_maxSize; }
    void SetBestFit(bool bestFit, int minSize = 10, int maxSize = 40) {
        m_bestFit = bestFit;
        m_minSize = minSize;
        m_maxSize = maxSize;
    }

    // The layout for the current rectangle (computes it if needed).
    const TextLayoutResult& Layout();
    void Populate(UiDrawList& list, const UiContext& context) override;

private:
    const TextLayoutResult& LayoutFor(const UiContext& context);

    std::string m_text;
    int m_fontSize = 28;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;

    struct Key {
        std::string text;
        TextSettings settings;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        uint64_t generation = 0;
    } m_key;
    bool m_cached = false;
    TextLayoutResult m_layout;
};

} // namespace engine
