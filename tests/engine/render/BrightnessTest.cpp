// A renderer's "brightness" lifts its part above what the light gives it, all the way to the
// picture (the tint is not clamped on the way), and leaves alpha alone.
#include "../assets/TemplateFixture.h"
#include "OffscreenGl.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;
using testing_support::OffscreenGl;

namespace {

// Width and height are equal to match the aspect ratio of 1.0f that Draw gives its projection.
constexpr int WIDTH = 120;
constexpr int HEIGHT = 120;

class BrightnessTest : public template_test::TemplateFixture {
protected:
    void SetUp() override { ASSERT_TRUE(context.Ok()) << context.Error(); }

    // The centre pixel of a box facing the camera, half lit.
    glm::ivec3 Draw(const std::string& fields) {
        // The fields are pasted straight after the colour array, so they must be empty or start
        // with a comma. Each call rewrites the same path, which is why the cache is cleared before
        // the template is instantiated.
        Write("Prefab/Box.json",
              R"({"name": "Box", "components": [{"type": "MeshRenderer", "primitive": "box",
            "size": [4, 4, 4], "color": [0.5, 0.4, 0.1, 1])" +
                  fields + "}]}");
        store.ClearCache();
        Node* node = store.Instantiate("Prefab/Box");
        EXPECT_NE(node, nullptr);
        // Checked by hand because ASSERT_NE cannot be used in a function that returns a value.
        if (!node)
            return {};
        EXPECT_TRUE(gl.Init());
        RenderView view;
        view.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
        view.projection = glm::perspective(glm::radians(40.0f), 1.0f, 0.1f, 100.0f);
        RenderSettings settings;
        settings.lightDirection = {0, 0, -1};
        // The light hits the front face squarely, so light and ambient add up to 0.25 + 0.25 =
        // 0.5.
        settings.lightColor = glm::vec3(0.25f);
        settings.ambientColor = glm::vec3(0.25f);
        RenderQueue queue;
        queue.Build(view);
        gl.BeginFrame(WIDTH, HEIGHT, {0, 0, 0, 1});
        gl.DrawScene(queue, view, settings);
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(gl.ReadPixels(w, h, pixels));
        // The box must leave the scene before the next Draw puts its own in the same place.
        node->DestroyImmediate();
        // Four bytes per pixel: (60 × 120 + 60) × 4 = 29040 is where the centre pixel starts.
        const size_t i = (static_cast<size_t>(HEIGHT / 2) * WIDTH + WIDTH / 2) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Declared before gl, so the GL context exists before the renderer and is destroyed after it.
    OffscreenGl context{WIDTH, HEIGHT};
    GlRenderer gl;
};

} // namespace

TEST_F(BrightnessTest, ScalesTheLitColourAndClipsOnlyInThePicture) {
    // Lit at half strength: 0.5 × colour; doubled: the colour itself; four times: red and green
    // past white clip, blue still follows.
    const glm::ivec3 plain = Draw("");
    EXPECT_NEAR(plain.r, 64, 3);
    EXPECT_NEAR(plain.g, 51, 3);
    const glm::ivec3 doubled = Draw(R"(, "brightness": 2)");
    EXPECT_NEAR(doubled.r, 128, 3);
    EXPECT_NEAR(doubled.g, 102, 3);
    EXPECT_NEAR(doubled.b, 26, 3);
    // The tint is now (2, 1.6, 0.4). Lighting halves it to (1, 0.8, 0.2), which gives 255, 204 and
    // 51. Clamped to 1 before lighting, red and green would both stop at 128.
    const glm::ivec3 most = Draw(R"(, "brightness": 4)");
    EXPECT_EQ(most.r, 255);
    EXPECT_NEAR(most.g, 204, 3);
    EXPECT_NEAR(most.b, 51, 3);
}

TEST_F(BrightnessTest, KeepsAlphaAndRefusesValuesOutOfRange) {
    Write("Prefab/Glass.json",
          R"({"name": "Glass", "components": [{"type": "MeshRenderer", "primitive": "box",
        "color": [0.5, 0.5, 0.5, 0.5], "brightness": 1.5}]})");
    Node* glass = store.Instantiate("Prefab/Glass");
    ASSERT_NE(glass, nullptr);
    auto* renderer = glass->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // 0.5 × 1.5 = 0.75 for the three colours, while alpha stays 0.5. These values are exact in
    // binary, so no tolerance is needed.
    EXPECT_EQ(renderer->Color(), glm::vec4(0.75f, 0.75f, 0.75f, 0.5f));

    // One value below the range, one above it and one of the wrong type. The last brings its own
    // quotes because the text goes into the JSON as it is.
    for (const char* bad : {"-1", "5", "\"bright\""}) {
        Write("Prefab/Bad.json", std::string(R"({"name": "Bad", "components": [{"type": "MeshRenderer",
            "primitive": "box", "brightness": )") +
                                     bad + "}]}");
        store.ClearCache();
        // A new capture for each value, so the message for an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(store.Instantiate("Prefab/Bad"), nullptr) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'brightness'")) << bad;
    }
}
