// Texture pages owned by process-wide objects (the glyph atlas) are destroyed at exit, after
// whatever else the run created and dropped; their teardown must still be sound.

#include "engine/render/TexturePage.h"
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The order that once freed the font's page into a list already destroyed: the font first, then
// the first page ever dropped (a sprite page of a template that failed to load), then exit.
// Under the address sanitizer the child reports the use after free and exits non-zero.
TEST(TexturePageLifetimeTest, TheFontsPageOutlivesNothingItNeedsAtExit) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        engine::Font::Shared();
        { engine::TexturePage dropped(4, 4, engine::TexturePage::Format::Rgba8); }
        std::exit(0); // runs the static destructors, as a finished game does
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TexturePageLifetimeTest, DroppedPagesAreReportedOnce) {
    engine::TexturePage::TakeRetiredIds();
    uint64_t id = 0;
    {
        engine::TexturePage page(2, 2, engine::TexturePage::Format::R8);
        id = page.Id();
    }
    EXPECT_EQ(engine::TexturePage::TakeRetiredIds(), std::vector<uint64_t>{id});
    EXPECT_TRUE(engine::TexturePage::TakeRetiredIds().empty());
}

} // namespace
