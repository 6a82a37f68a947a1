#include "ImportTestSupport.h"

#include "import/ImportTexts.h"
#include "import/PairsFile.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* What;
    std::string Text;
    char Other;            // the Other separator, or 0 for a comma
    std::vector<double> X; // the pairs read, when the file is accepted
    std::vector<double> Y;
};

} // namespace

// A comparison data set keeps the import's line rules but none of a simulation pool's: a handful
// of pairs, mostly negative values or a narrow X range are all taken.
TEST(ReadPairsFile, KeepsTheLineRulesButNotThePoolRules) {
    const kvor::test::TempDir dir;
    const Case cases[] = {
        {"three pairs", "1,2\n3,4\n5,6.5\n", 0, {1, 3, 5}, {2, 4, 6.5}},
        {"header, blank, text and too large values skipped",
         "x,y\n\n1,2\nabc,3\n4,5,6\n200000000,1\n7,8\n",
         0,
         {1, 4, 7},
         {2, 5, 8}},
        {"negative values and a narrow range",
         "-5,-4\n-6,-5\n-5.5,-4.4\n",
         0,
         {-5, -6, -5.5},
         {-4, -5, -4.4}},
        {"semicolon with decimal commas", "1,5;2,5\n3;4\n", ';', {1.5, 3}, {2.5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        kvor::FieldSeparator separator;
        if (c.Other != 0) {
            separator = {kvor::SeparatorChoice::Other, std::string(1, c.Other)};
        }
        auto buffer = std::make_unique<kvor::ImportedData>();
        const kvor::PairsFileResult r =
            kvor::ReadPairsFile(dir.Write("pairs.txt", c.Text), separator, '.', *buffer);
        ASSERT_FALSE(r.Refusal.has_value()) << r.Refusal->Message;
        ASSERT_EQ(buffer->Count, static_cast<int>(c.X.size()));
        for (std::size_t i = 0; i < c.X.size(); ++i) {
            EXPECT_EQ(buffer->X[i], c.X[i]);
            EXPECT_EQ(buffer->Y[i], c.Y[i]);
        }
    }
}

TEST(ReadPairsFile, RefusesWithTheImportMessages) {
    const kvor::test::TempDir dir;
    auto buffer = std::make_unique<kvor::ImportedData>();
    const std::string missing = dir.PathOf("none.txt");
    EXPECT_EQ(kvor::ReadPairsFile(missing, {}, '.', *buffer).Refusal->Message,
              kvor::ImportTexts::FileNotFound);
    EXPECT_EQ(kvor::ReadPairsFile(dir.Write("empty.txt", ""), {}, '.', *buffer).Refusal->Message,
              kvor::ImportTexts::FileEmpty);
    // A comma cannot separate the fields where it is the decimal mark.
    EXPECT_EQ(kvor::ReadPairsFile(dir.Write("p.txt", "1;2\n"), {}, ',', *buffer).Refusal->Message,
              kvor::ImportTexts::CommaSeparatorInvalid);
}
