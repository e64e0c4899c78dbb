// The renderer on a forest-sized scene under Mesa's software rasteriser (llvmpipe), offscreen:
// about 1,500 trees and decorations of which about a third are in view, the platform with its
// machines, 20 moving figures and a HUD, at 540 × 960. LP_NUM_THREADS defaults to 2 here (the
// target's figure); set it to measure others.

#include "OffscreenGlWindow.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <random>

using namespace engine;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

struct Forest {
    std::optional<OffscreenGlWindow> gl{std::in_place, WIDTH, HEIGHT};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<FrameRenderer> frame;
    std::vector<Node*> figures;
    RenderView view;
    bool ok = false;

    Forest() {
        if (!gl->Ok())
            return;
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<GlRenderer>();
        frame = std::make_unique<FrameRenderer>(*renderer);
        Screen::SetSize(WIDTH, HEIGHT);
        Paths::SetAssetsDir(std::string(FF_ASSETS_DIR) + "/../build/release/assets");
        Build();
        ok = frame->Draw(WIDTH, HEIGHT);
        // FF_RENDER_BENCH_PNG=file.png keeps a picture of the benchmark's scene.
        if (const char* png = std::getenv("FF_RENDER_BENCH_PNG"); ok && png && *png)
            frame->Capture(png);
    }
    ~Forest() {
        frame.reset();
        renderer.reset();
        engine.reset();
        gl.reset();
        SDL_Quit();
    }

    void Build() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // The platform drives along +z; the camera follows from behind and above.
        view.view = glm::lookAt(glm::vec3(0, 16, -16), glm::vec3(0, 0, 8), glm::vec3(0, 1, 0));
        view.projection = glm::perspective(glm::radians(50.0f), float(WIDTH) / float(HEIGHT), 0.3f, 150.0f);
        frame->SetViewProvider([this](int, int) { return std::optional<RenderView>(view); });

        const auto style = [](glm::vec4 color, float shade = 0.0f, uint32_t seed = 1) {
            PrimitiveStyle s;
            s.color = color;
            s.faceShade = shade;
            s.seed = seed;
            return s;
        };
        Node::Create("Ground")->AddComponent<MeshRenderer>(
            primitives::Plane(160, 160, 16, style(glm::vec4(0.45f, 0.68f, 0.32f, 1), 0.06f, 3)),
            MakeMaterial(glm::vec4(1)));

        std::vector<MeshPtr> kinds;
        for (int k = 0; k < 3; ++k) {
            const PrimitiveStyle bark = style(glm::vec4(0.45f, 0.3f, 0.18f, 1));
            const PrimitiveStyle leaves =
                style(glm::vec4(0.18f + 0.06f * float(k), 0.5f, 0.2f, 1), 0.12f, uint32_t(k + 1));
            const float crown = 1.6f + 0.4f * float(k);
            kinds.push_back(primitives::Merge(
                "Tree", {{primitives::Cylinder(0.22f, 1.2f, 6, bark),
                          glm::translate(glm::mat4(1), glm::vec3(0, 0.6f, 0))},
                         {primitives::Cone(crown * 0.55f, crown, 7, leaves),
                          glm::translate(glm::mat4(1), glm::vec3(0, 1.2f + crown * 0.5f, 0))},
                         {primitives::Cone(crown * 0.4f, crown * 0.8f, 7, leaves),
                          glm::translate(glm::mat4(1), glm::vec3(0, 1.2f + crown, 0))}}));
        }
        kinds.push_back(
            primitives::Sphere(0.5f, 7, 5, style(glm::vec4(0.55f, 0.55f, 0.55f, 1), 0.15f, 9))); // rock
        kinds.push_back(
            primitives::Sphere(0.7f, 8, 5, style(glm::vec4(0.25f, 0.55f, 0.22f, 1), 0.1f, 11))); // bush
        const auto material = MakeMaterial(glm::vec4(1));
        for (int i = 0; i < 1500; ++i) {
            glm::vec3 at(0.0f);
            do // the platform has cleared its own patch
                at = {unit(random) * 78.0f - 39.0f, 0.0f, unit(random) * 78.0f - 18.0f};
            while (std::abs(at.x) < 5.0f && at.z > -3.0f && at.z < 14.0f);
            Node* node = Node::Create("Tree");
            node->SetLocalPosition(at);
            node->SetLocalEulerAngles({0.0f, unit(random) * 360.0f, 0.0f});
            node->SetLocalScale(glm::vec3(0.8f + unit(random) * 0.5f));
            node->AddComponent<MeshRenderer>(kinds[static_cast<size_t>(i % 10 < 7 ? i % 3 : 3 + i % 2)],
                                             material);
        }

        // The platform: a deck, ten machines, the blades.
        Node* platform = Node::Create("Platform");
        platform->SetLocalPosition({0, 0.6f, 4});
        platform->AddComponent<MeshRenderer>(
            primitives::Box({6, 0.6f, 10}, style(glm::vec4(0.5f, 0.5f, 0.55f, 1))), material);
        PrimitiveStyle machineStyle = style(glm::vec4(0.85f, 0.55f, 0.2f, 1));
        machineStyle.topColor = glm::vec4(0.95f, 0.75f, 0.3f, 1);
        const MeshPtr machine = primitives::Box({1.4f, 1.2f, 1.4f}, machineStyle);
        for (int i = 0; i < 10; ++i) {
            Node* m = Node::Create("Machine", platform);
            m->SetLocalPosition({i % 2 ? 1.6f : -1.6f, 0.9f, -4.0f + float(i / 2) * 2.0f});
            m->AddComponent<MeshRenderer>(machine, material);
        }
        const MeshPtr blade = primitives::Cylinder(0.9f, 0.2f, 12, style(glm::vec4(0.75f, 0.75f, 0.8f, 1)));
        for (int i = 0; i < 3; ++i) {
            Node* b = Node::Create("Blade", platform);
            b->SetLocalPosition({-2.0f + 2.0f * float(i), 0.4f, 5.4f});
            b->SetLocalEulerAngles({90, 0, 0});
            b->AddComponent<MeshRenderer>(blade, material);
        }
        // Twenty figures: capsule bodies and sphere heads.
        const MeshPtr body = primitives::Capsule(0.25f, 1.0f, 8, 6, style(glm::vec4(0.2f, 0.4f, 0.8f, 1)));
        const MeshPtr head = primitives::Sphere(0.2f, 8, 6, style(glm::vec4(0.95f, 0.8f, 0.6f, 1)));
        for (int i = 0; i < 20; ++i) {
            Node* f = Node::Create("Worker", platform);
            f->AddComponent<MeshRenderer>(body, material);
            Node* h = Node::Create("Head", f);
            h->SetLocalPosition({0, 0.7f, 0});
            h->AddComponent<MeshRenderer>(head, material);
            figures.push_back(f);
        }

        // The HUD: a top bar, side buttons, a bottom panel, labels.
        Node* root = Node::Create("HUD");
        root->AddComponent<Canvas>();
        const auto image = [&](Node* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                               glm::vec4 color) {
            Node* n = Node::Create("img", parent);
            auto* rt = n->AddComponent<RectTransform>();
            rt->SetAnchors(anchor, anchor);
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
            n->AddComponent<Image>()->SetColor(color);
            return n;
        };
        const auto label = [&](Node* parent, const std::string& text, int size) {
            Node* n = Node::Create("txt", parent);
            n->AddComponent<RectTransform>()->Stretch();
            auto* t = n->AddComponent<Text>();
            t->SetText(text);
            t->SetFontSize(size);
            t->SetAlignment(TextAnchor::MiddleCenter);
        };
        Node* top = image(root, {0.5f, 1}, {0, -60}, {750, 120}, {0, 0, 0, 0.35f});
        label(image(top, {0.2f, 0.5f}, {}, {260, 70}, {0.2f, 0.2f, 0.2f, 0.6f}), "1.25M", 36);
        label(image(top, {0.75f, 0.5f}, {}, {200, 70}, {0.2f, 0.2f, 0.2f, 0.6f}), "350", 36);
        for (int i = 0; i < 4; ++i)
            label(image(root, {0, 0.75f}, {70, -110.0f * float(i)}, {100, 100}, {1, 0.8f, 0.3f, 0.9f}), "x2",
                  28);
        Node* bottom = image(root, {0.5f, 0}, {0, 110}, {750, 220}, {0, 0, 0, 0.35f});
        const char* captions[] = {"Shop", "Missions", "Collect", "Upgrade", "Rewards"};
        for (int i = 0; i < 5; ++i)
            label(image(bottom, {0.1f + 0.2f * float(i), 0.5f}, {}, {130, 150}, {0.95f, 0.6f, 0.2f, 1}),
                  captions[i], 26);
        label(image(root, {0.5f, 0.5f}, {0, 200}, {420, 60}, {0, 0, 0, 0}), "收集木材 120m", 34);
        image(root, {0.5f, 0.2f}, {}, {220, 220}, {1, 1, 1, 0.25f}); // joystick
    }

    void Step(float t) {
        for (size_t i = 0; i < figures.size(); ++i) {
            const float a = t * 1.3f + float(i) * 0.7f;
            figures[i]->SetLocalPosition(
                {std::sin(a) * 2.2f, 1.4f, -4.0f + float(i % 10) * 0.9f + std::cos(a) * 0.3f});
        }
    }
};

Forest& Scene() {
    static Forest forest;
    return forest;
}

void Counters(benchmark::State& state, Forest& f) {
    state.counters["visible"] = double(f.frame->Queue().Stats().visible);
    state.counters["culled"] = double(f.frame->Queue().Stats().culled);
    state.counters["batches"] = double(f.frame->Queue().Stats().batches);
    state.counters["triangles"] = double(f.frame->Queue().Stats().triangles);
    state.counters["uiQuads"] = double(f.frame->UiList().QuadCount());
}

// The forest's benchmarks share their guard and loop: `makeFrame(forest)` sets up what one
// benchmark needs and returns the step it repeats. False (and the benchmark skipped) without GL.
template <class MakeFrame> bool RunFrames(benchmark::State& state, MakeFrame makeFrame) {
    Forest& f = Scene();
    if (!f.ok) {
        state.SkipWithError("no offscreen GL context");
        return false;
    }
    auto frame = makeFrame(f);
    for (auto _ : state)
        frame();
    return true;
}

// A whole frame as the window host draws it, waited for on the GPU.
void BM_ForestFrame(benchmark::State& state) {
    const uint64_t uploadsBefore = Scene().ok ? Scene().renderer->Stats().uiUploads : 0;
    const bool ran = RunFrames(state, [](Forest& f) {
        return [&f, t = 0.0f]() mutable {
            f.Step(t += 1.0f / 60.0f);
            f.frame->Draw(WIDTH, HEIGHT);
            f.renderer->Finish();
        };
    });
    if (ran) {
        Counters(state, Scene());
        state.counters["uiUploads/frame"] =
            double(Scene().renderer->Stats().uiUploads - uploadsBefore) / double(state.iterations());
    }
}
BENCHMARK(BM_ForestFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The 3D pass alone (no HUD).
void BM_ForestScene3D(benchmark::State& state) {
    RunFrames(state, [](Forest& f) {
        return [&f, queue = std::make_shared<RenderQueue>(), t = 0.0f]() mutable {
            f.Step(t += 1.0f / 60.0f);
            f.renderer->BeginFrame(WIDTH, HEIGHT, f.frame->Settings().clearColor);
            queue->Build(f.view);
            f.renderer->DrawScene(*queue, f.view, f.frame->Settings());
            f.renderer->Finish();
        };
    });
}
BENCHMARK(BM_ForestScene3D)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same 3D pass into a 135 × 240 corner: the same triangles, a sixteenth of the pixels. The
// difference from the full-size pass is what filling pixels costs.
void BM_ForestScene3DTinyViewport(benchmark::State& state) {
    RunFrames(state, [](Forest& f) {
        RenderView view = f.view;
        view.viewport = {0, 0, WIDTH / 4, HEIGHT / 4};
        return [&f, view, queue = std::make_shared<RenderQueue>()] {
            f.renderer->BeginFrame(WIDTH, HEIGHT, f.frame->Settings().clearColor);
            queue->Build(view);
            f.renderer->DrawScene(*queue, view, f.frame->Settings());
            f.renderer->Finish();
        };
    });
}
BENCHMARK(BM_ForestScene3DTinyViewport)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Clearing the frame and waiting for it: the floor under every other figure.
void BM_ClearOnly(benchmark::State& state) {
    RunFrames(state, [](Forest& f) {
        return [&f] {
            f.renderer->BeginFrame(WIDTH, HEIGHT, f.frame->Settings().clearColor);
            f.renderer->Finish();
        };
    });
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The HUD alone, drawn over a cleared frame.
void BM_HudOnly(benchmark::State& state) {
    RunFrames(state, [](Forest& f) {
        return [&f, list = std::make_shared<UiDrawList>()] {
            f.renderer->BeginFrame(WIDTH, HEIGHT, f.frame->Settings().clearColor);
            UiRenderer::Build(*list);
            f.renderer->DrawUi(*list);
            f.renderer->Finish();
        };
    });
}
BENCHMARK(BM_HudOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same HUD as the frame renderer draws it: built every frame, compared with the last one and,
// being unchanged, drawn from the buffers uploaded before.
void BM_HudUnchanged(benchmark::State& state) {
    RunFrames(state, [](Forest& f) {
        return [&f, kept = std::make_shared<UiDrawList>(), built = std::make_shared<UiDrawList>()] {
            f.renderer->BeginFrame(WIDTH, HEIGHT, f.frame->Settings().clearColor);
            UiRenderer::Build(*built);
            kept->TakeIfChanged(*built);
            f.renderer->DrawUi(*kept);
            f.renderer->Finish();
        };
    });
}
BENCHMARK(BM_HudUnchanged)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// CPU side only: collecting, culling, sorting and batching the scene; building the HUD's quads.
void BM_ForestQueueBuild(benchmark::State& state) {
    RunFrames(state, [](Forest& f) {
        return [&f, queue = std::make_shared<RenderQueue>()] {
            queue->Build(f.view);
            benchmark::DoNotOptimize(queue->Instances().data());
        };
    });
}
BENCHMARK(BM_ForestQueueBuild)->Unit(benchmark::kMicrosecond);

// The same while the figures walk and the camera circles the platform a degree a frame, so copies
// change places in the order: with the order kept from the frame before (1) and sorted afresh (0).
void BM_ForestQueueBuildTurning(benchmark::State& state) {
    const bool keep = state.range(0) != 0;
    RunFrames(state, [keep](Forest& f) {
        auto queue = std::make_shared<RenderQueue>();
        queue->SetKeepOrder(keep);
        return [&f, queue, view = f.view, t = 0.0f]() mutable {
            f.Step(t += 1.0f / 60.0f);
            const float a = t * glm::radians(60.0f);
            view.view = glm::lookAt(glm::vec3(std::sin(a) * 22.0f, 16, 4 - std::cos(a) * 22.0f),
                                    glm::vec3(0, 0, 4), glm::vec3(0, 1, 0));
            queue->Build(view);
            benchmark::DoNotOptimize(queue->Instances().data());
        };
    });
}
BENCHMARK(BM_ForestQueueBuildTurning)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_HudBuild(benchmark::State& state) {
    RunFrames(state, [](Forest&) {
        return [list = std::make_shared<UiDrawList>()] {
            UiRenderer::Build(*list);
            benchmark::DoNotOptimize(list->Vertices().data());
        };
    });
}
BENCHMARK(BM_HudBuild)->Unit(benchmark::kMicrosecond);

} // namespace
