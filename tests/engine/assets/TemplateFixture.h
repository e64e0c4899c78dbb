/*
 * Gives a test its own assets folder on disk, a running engine and a template store, so it can
 * write a template as text and instantiate it at once. The constructor points the global assets
 * path at the temporary folder before a test body writes or loads anything. The sprite atlas is
 * global as well, so it is cleared before and after each test to keep one from seeing another's
 * sprites.
 */
#pragma once
// A temporary assets folder, an engine and a registry holding the engine's components, for tests
// that instantiate templates written on the spot.

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace template_test {

class TemplateFixture : public ::testing::Test {
protected:
    TemplateFixture() : store(registry) {
        engine::Paths::SetAssetsDir(dir.Path());
        engine::SpriteAtlas::Clear();
        engine::RegisterEngineComponents(registry);
    }
    ~TemplateFixture() override { engine::SpriteAtlas::Clear(); }

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / relative).parent_path());
        std::ofstream(dir.Path() / relative) << text;
    }
    size_t SceneNodes() {
        size_t count = 0;
        for (size_t i = 0; i < engine.GetScene().RootCount(); ++i)
            count += 1 + Descendants(engine.GetScene().RootAt(i));
        return count;
    }
    static size_t Descendants(const engine::Node* n) {
        size_t count = 0;
        for (size_t i = 0; i < n->ChildCount(); ++i)
            count += 1 + Descendants(n->Child(i));
        return count;
    }

    // The order of these members matters: the store is built from the registry and so must come
    // after it, and the folder comes first so that it outlives the rest.
    testing_support::TempDir dir;
    engine::Engine engine;
    engine::ComponentRegistry registry;
    engine::TemplateStore store;
};

} // namespace template_test
