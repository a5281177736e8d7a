/*
 * Checks how content bundle bytes are read, hashed and looked up. Hand-written bytes go through
 * ContentBundle::Read, which returns a bundle or else comes back empty with the reason in the
 * problem text. The last test runs the Python build tool into a temporary directory and passes its
 * files through the same calls, so the tool and the reader are held to one format, one path rule
 * and one hash.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/HangarProcess.h"
#include "backend/ContentBundle.h"
#include "support/BundleHost.h"
#include "support/CheckoutPaths.h"
#include "support/TestWorld.h"

namespace {

TEST(ContentBundleTest, HashIsTheMd5OfTheBytesAsTheToolWritesIt) {
    EXPECT_EQ(ContentBundle::HashOf(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ContentBundle::HashOf("abc"), "900150983cd24fb0d6963f7d28e17f72");
    std::string problem;
    // The hash stands on the sixth line, indented, in upper case and ended by a carriage return.
    // It has to come back trimmed and in lower case, because it is later compared directly with
    // what HashOf gives.
    EXPECT_EQ(ContentBundle::ManifestHash("1\n2\n3\n4\n5\n    Hash: 900150983CD24FB0D6963F7D28E17F72\r\n7",
                                          problem),
              "900150983cd24fb0d6963f7d28e17f72");
}

TEST(ContentBundleTest, OnlyWellFormedDataWithinTheCapsIsRead) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // nullptr: read
    };
    // The second argument is spliced in behind the closed asset list, so it has to bring its own
    // leading comma: an empty list with a scenes member gives "assets":[],"scenes":["../Event"].
    auto doc = [](const std::string& assets, const std::string& more = "") {
        return R"({"bundle":"jsons","format":1,"assets":[)" + assets + "]" + more + "}";
    };
    // Forty levels are far beyond the limit of 8. The brackets are balanced, so the refusal comes
    // from the depth and not from broken JSON.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Case cases[] = {
        {"two assets and a scene",
         doc(R"({"path":"a/b.json","text":"1"},{"path":"a/c.json","text":"2"})", R"(,"scenes":["Event"])"),
         nullptr},
        {"not JSON", "PK\x03\x04 a zip", "not a JSON object"},
        {"another format", R"({"bundle":"jsons","format":2,"assets":[]})",
         "not a content bundle of format 1"},
        {"an absolute path", doc(R"({"path":"/etc/passwd","text":""})"),
         "the asset path '/etc/passwd' is not allowed"},
        {"a parent piece", doc(R"({"path":"a/../../b","text":""})"),
         "the asset path 'a/../../b' is not allowed"},
        {"upper case", doc(R"({"path":"Jsons/REPO_cars.json","text":""})"),
         "the asset path 'Jsons/REPO_cars.json' is not allowed"},
        {"a backslash", doc(R"({"path":"a\\b","text":""})"), "the asset path 'a\\b' is not allowed"},
        {"a path twice", doc(R"({"path":"a/b","text":"1"},{"path":"a/b","text":"2"})"),
         "the asset path 'a/b' appears twice"},
        {"a text that is a number", doc(R"({"path":"a/b","text":1})"), "an asset without a path and a text"},
        {"a scene name with a slash", doc("", R"(,"scenes":["../Event"])"),
         "a scene name that is not allowed"},
        {"nested too deep", doc(R"({"path":"a/b","text":"x","extra":)" + deep + "}"),
         "nests deeper than 8 levels"},
        {"beyond the size cap",
         doc(R"({"path":"a/b","text":")" + std::string(ContentBundle::kMaxBytes, 'x') + R"("})"),
         "more than 8388608"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        // A fresh problem text for each case keeps a message from an earlier row from satisfying
        // the search below.
        const std::optional<ContentBundle> bundle = ContentBundle::Read(c.bytes, problem);
        if (!c.problem) {
            ASSERT_TRUE(bundle) << problem;
            EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a/b.json", "a/c.json"}));
            EXPECT_EQ(*bundle->LoadAsset("a/c.json"), "2");
            // An unknown path gives a null pointer, so a caller has to test the result before
            // dereferencing it.
            EXPECT_EQ(bundle->LoadAsset("a/d.json"), nullptr);
            EXPECT_EQ(bundle->scenePaths(), std::vector<std::string>{"Event"});
            continue;
        }
        EXPECT_FALSE(bundle);
        // The expected text need only occur somewhere in the message, which leaves the reader free
        // to add details such as the actual size.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// The tool's output is what the game reads: each bundle well-formed, each manifest's hash its own.
TEST(ContentBundleTest, TheBundleToolWritesBundlesTheGameReads) {
    test::TempDir out;
    // The single quotes keep paths with spaces together in the shell. Standard output is dropped
    // while error output stays visible when the tool fails.
    const std::string command = "python3 '" + test::SourceDir() + "/tools/build_event_bundles.py' --out '" +
                                out.path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::map<std::string, size_t> expectedAssets = {
        {"jsons", test::ShippedTables()}, {"motors", 40}, {"event", 1}};
    for (const auto& [name, assets] : expectedAssets) {
        SCOPED_TRACE(name);
        const std::string bytes = test::ReadFile(out.path() / name);
        std::string problem;
        const std::optional<ContentBundle> bundle = ContentBundle::Read(bytes, problem);
        ASSERT_TRUE(bundle) << problem;
        EXPECT_EQ(bundle->name(), name);
        EXPECT_EQ(bundle->GetAllAssetNames().size(), assets);
        // The manifest's hash covers the raw bytes of the bundle file, so HashOf gets the text
        // exactly as read from disk.
        EXPECT_EQ(ContentBundle::ManifestHash(test::ReadFile(out.path() / (name + ".manifest")), problem),
                  ContentBundle::HashOf(bytes));
    }
    std::string problem;
    const std::optional<ContentBundle> jsons =
        ContentBundle::Read(test::ReadFile(out.path() / "jsons"), problem);
    ASSERT_TRUE(jsons);
    // The asset is asked for in lower case although the source file has capitals in its name,
    // since the reader refuses paths with capitals. The text itself has to match the source file
    // byte for byte.
    EXPECT_EQ(*jsons->LoadAsset("assets/event/jsons/repo_eventcars.json"),
              test::ReadFile(test::SourceDir() + "/resources/Jsons/REPO_eventCars.json"));
    const std::optional<ContentBundle> event =
        ContentBundle::Read(test::ReadFile(out.path() / "event"), problem);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->scenePaths(), std::vector<std::string>{"Event"});
}

}  // namespace
