/*
 * Passes lists of command-line words to ParseAppArgs and checks the returned status, the renderer
 * left in the config and the text written to stderr. Each case starts from a fresh AppConfig, so a
 * refused value must leave the renderer at Auto.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppPlugin.h"

namespace {

// Runs the program's command-line reader over `args` (the program name is added) and returns its
// status; what it wrote to stderr goes to `err`.
int Parse(std::vector<std::string> args, engine::AppConfig& cfg, std::string& err) {
    args.insert(args.begin(), "boltfall");
    // The pointers refer to the strings in args, so they are gathered after the insert above,
    // which may move those strings.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int status = engine::ParseAppArgs(static_cast<int>(argv.size()), argv.data(), cfg);
    err = testing::internal::GetCapturedStderr();
    return status;
}

TEST(AppOptions, RendererChoiceIsReadAndBadValuesAreRefused) {
    using engine::WindowRenderer;
    struct Case {
        std::vector<std::string> args;
        int status;
        WindowRenderer renderer;
        const char* message;  // part of stderr when refused
    };
    // When the option is repeated the last value wins. A refused command line gives status 2.
    const Case cases[] = {
        {{}, 0, WindowRenderer::Auto, ""},
        {{"--renderer", "auto"}, 0, WindowRenderer::Auto, ""},
        {{"--renderer", "software"}, 0, WindowRenderer::Software, ""},
        {{"--renderer", "accelerated"}, 0, WindowRenderer::Accelerated, ""},
        {{"--renderer", "software", "--renderer", "accelerated"}, 0, WindowRenderer::Accelerated, ""},
        {{"--renderer", "opengl"}, 2, WindowRenderer::Auto, "expected auto, software or accelerated"},
        {{"--renderer", ""}, 2, WindowRenderer::Auto, "expected auto, software or accelerated"},
        {{"--renderer"}, 2, WindowRenderer::Auto, "--renderer needs a value"},
    };
    for (const Case& c : cases) {
        engine::AppConfig cfg;
        std::string err;
        // back() must not be called on an empty list, so the case without arguments gets its own
        // label.
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(Parse(c.args, cfg, err), c.status) << shown;
        EXPECT_EQ(cfg.renderer, c.renderer) << shown;
        // An empty message is found at position 0, so accepted cases pass here whatever stderr
        // holds.
        EXPECT_NE(err.find(c.message), std::string::npos) << shown << ": " << err;
    }
}

}  // namespace
