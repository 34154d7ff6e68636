// Feeds every stored input of every fuzz target to it: the seeds and each
// input that once made a reader fail, so that the fault stays mended.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace keylume::fuzz {
namespace {

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

// Test names show the target's name, not the bytes of its pointers, which
// change from run to run.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const Target kTargets[] = {
    {"config_xml", ConfigXml},
    {"ledeffect_xml", LedEffectXml},
    {"sidemodel_xml", SideModelXml},
    {"record_xml", RecordXml},
    {"macro_xml", MacroXml},
    {"positions_xml", PositionsXml},
    {"uires_idx", ResourceIndexFile},
    {"translator", TranslatorFile},
    {"menu", MenuFile},
    {"hid_path", HidPath},
    {"report_descriptor", ReportDescriptor},
    {"combkey_steps", KeyComboSteps},
};

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegression : public ::testing::TestWithParam<Target> {
  protected:
    // The readers' scratch folder goes with the other tests' scratch files.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(KEYLUME_TEST_TMP);
        ::setenv("TMPDIR", KEYLUME_TEST_TMP, 1);
    }
};

// The stored inputs of a target: its corpus folder and the seeds that
// seeds.txt names elsewhere in the tree.
std::vector<std::filesystem::path> InputsOf(const std::string& target) {
    const std::filesystem::path source(KEYLUME_SOURCE_DIR);
    std::vector<std::filesystem::path> inputs;
    const std::filesystem::path folder = source / "tests/fuzz/corpus" / target;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            inputs.push_back(entry.path());
    }
    std::ifstream seeds(source / "tests/fuzz/seeds.txt");
    std::string name, path;
    while (seeds >> name) {
        if (name.starts_with("#")) {
            std::getline(seeds, path);
            continue;
        }
        seeds >> path;
        if (name == target) inputs.push_back(source / path);
    }
    return inputs;
}

TEST_P(FuzzRegression, EveryStoredInputIsRead) {
    const std::vector<std::filesystem::path> inputs = InputsOf(GetParam().name);
    ASSERT_FALSE(inputs.empty());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        const std::vector<uint8_t> input = ReadAll(path);
        EXPECT_EQ(GetParam().run(input.data(), input.size()), 0);
    }
    // The empty input too.
    EXPECT_EQ(GetParam().run(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegression, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keylume::fuzz
