#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "engine/Analysis.h"
#include "engine/DataSetPairs.h"
#include "engine/RunWorkspace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// NCSS's data set DemingReg1.
const std::vector<double> NcssX = {7, 8.3, 10.5, 9, 5.1, 8.2, 10.2, 10.3, 7.1, 5.9};
const std::vector<double> NcssY = {7.9, 8.2, 9.6, 9, 6.5, 7.3, 10.2, 10.6, 6.3, 5.2};

struct CliOutcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the built kvor-cli in a folder of its own, with the files given.
class FitCommand : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("kvor-fit-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return (m_folder / name).string();
    }

    std::string Pairs(const std::string& name, const std::vector<double>& x,
                      const std::vector<double>& y) const {
        std::ostringstream text;
        text.precision(17);
        for (std::size_t i = 0; i < x.size(); ++i) {
            text << x[i] << ',' << y[i] << '\n';
        }
        return Write(name, text.str());
    }

    CliOutcome Cli(const std::vector<std::string>& args) const {
        std::string command = Quoted(KVOR_CLI_PATH);
        for (const std::string& arg : args) {
            command += ' ';
            command += Quoted(arg);
        }
        const fs::path out = m_folder / "stdout";
        const fs::path err = m_folder / "stderr";
        command += " >";
        command += Quoted(out.string());
        command += " 2>";
        command += Quoted(err.string());
        const int raw = std::system(command.c_str());
        CliOutcome run;
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Out = ReadFile(out);
        run.Err = ReadFile(err);
        return run;
    }

    fs::path m_folder;
};

// The text after "key": in a JSON object, up to the next comma or closing brace.
std::string JsonText(const std::string& json, const std::string& key) {
    const std::string quoted = "\"" + key + "\":";
    const auto at = json.find(quoted);
    if (at == std::string::npos) {
        return {};
    }
    const auto begin = at + quoted.size();
    const auto end = json.find_first_of(json[begin] == '[' ? "]" : ",}", begin);
    return json.substr(begin, end - begin + (json[begin] == '[' ? 1 : 0));
}

// The number after "key": (null gives NaN), or nothing when the key is missing.
std::optional<double> JsonValue(const std::string& json, const std::string& key) {
    const std::string text = JsonText(json, key);
    if (text.empty()) {
        return std::nullopt;
    }
    return text == "null" ? std::numeric_limits<double>::quiet_NaN()
                          : std::strtod(text.c_str(), nullptr);
}

kvor::AnalysisResult CoreFit(const std::vector<double>& x, const std::vector<double>& y,
                             kvor::AnalysisKind kind, double ratio) {
    auto ws = std::make_unique<kvor::RunWorkspace>();
    kvor::LoadPairs(x.data(), y.data(), static_cast<int>(x.size()), ws->DataSet);
    kvor::AnalysisRequest request;
    request.Kind = kind;
    request.Ratio = ratio;
    request.Test = kvor::TestPoint{1, 0};
    return kvor::Analyse(request, *ws);
}

} // namespace

TEST(ParseFitCommand, ReadsItsOptionsAndRefusesWhatDoesNotFit) {
    struct Case {
        std::vector<std::string> Args;
        std::string Error; // empty: accepted
    };
    const Case cases[] = {
        {{"fit", "--pairs", "p.txt", "--analysis", "deming-ratio", "--ratio", "0.25", "--level",
          "99", "--test-slope", "1.1", "--test-intercept", "-2", "--json"},
         ""},
        {{"fit", "--pairs", "p.txt", "--analysis", "wls", "--yvf", "2,0,0,0.05,0,2"}, ""},
        {{"fit", "--analysis", "ols"}, "fit: needs --pairs FILE"},
        {{"fit", "--pairs", "p.txt"},
         "fit: needs --analysis ols|wls|deming|deming-ratio|weighted-deming|passing-bablok"},
        {{"fit", "--pairs", "p.txt", "--analysis", "theil-sen"},
         "--analysis: expected ols|wls|deming|deming-ratio|weighted-deming|passing-bablok, got "
         "'theil-sen'"},
        {{"fit", "--pairs", "p.txt", "--analysis", "deming-ratio", "--ratio", "0"},
         "--ratio: expected a number above 0 (Var(Y error) / Var(X error)), got '0'"},
        {{"fit", "--pairs", "p.txt", "--analysis", "deming-ratio", "--ratio", "-1"},
         "--ratio: expected a number above 0 (Var(Y error) / Var(X error)), got '-1'"},
        {{"fit", "--pairs", "p.txt", "--analysis", "deming-ratio", "--ratio", "one"},
         "--ratio: expected a number above 0 (Var(Y error) / Var(X error)), got 'one'"},
        {{"fit", "--pairs", "p.txt", "--analysis", "deming-ratio", "--ratio", "nan"},
         "--ratio: expected a number above 0 (Var(Y error) / Var(X error)), got 'nan'"},
        {{"fit", "--pairs", "p.txt", "--analysis", "ols", "--ratio", "2"},
         "--ratio: only deming-ratio and weighted-deming take a ratio, not ols"},
        {{"fit", "--pairs", "p.txt", "--analysis", "weighted-deming", "--ratio", "2", "--xvf",
          "2,0,1,0,0,1"},
         "--ratio: give the ratio or the variance functions, not both"},
        {{"fit", "--pairs", "p.txt", "--analysis", "passing-bablok", "--yvf", "2,0,1,0,0,1"},
         "--yvf, --xvf: passing-bablok takes no variance function"},
        {{"fit", "--pairs", "p.txt", "--analysis", "ols", "--level", "90"},
         "--level: expected 95|99, got '90'"},
        {{"fit", "--pairs", "p.txt", "--analysis", "ols", "--n", "20"},
         "'--n': not an option of the fit command"},
        {{"fit", "--pairs", "p.txt", "--analysis", "ols", "--test-slope"},
         "--test-slope: missing value"},
        {{"fit", "--pairs", "p.txt", "--analysis", "ols", "--separator", "7"},
         "--separator: expected comma|tab|space or one character that is not a blank, sign, "
         "digit, comma or full stop, got '7'"},
    };
    for (const Case& c : cases) {
        const kvor::cli::CliParse parsed = kvor::cli::ParseCliOptions(c.Args);
        EXPECT_EQ(parsed.Ok, c.Error.empty()) << c.Args.back();
        EXPECT_EQ(parsed.Error, c.Error);
    }
    const kvor::cli::CliParse full = kvor::cli::ParseCliOptions(cases[0].Args);
    EXPECT_EQ(full.Options.Command, kvor::cli::Command::Fit);
    EXPECT_EQ(full.Options.Fit.Analysis, kvor::AnalysisKind::DemingRatio);
    EXPECT_EQ(full.Options.Fit.Ratio, 0.25);
    EXPECT_EQ(full.Options.Fit.Level, kvor::ConfidenceLevel::Percent99);
    EXPECT_EQ(full.Options.Fit.Test.Slope, 1.1);
    EXPECT_EQ(full.Options.Fit.Test.Intercept, -2);
    EXPECT_TRUE(full.Options.Json);
}

// Every analysis prints the numbers the core computes, to the last bit, in one JSON object.
TEST_F(FitCommand, PrintsEachAnalysisAsJsonWithSeventeenDigits) {
    const std::string file = Pairs("ncss.csv", NcssX, NcssY);
    struct Case {
        const char* Name;
        kvor::AnalysisKind Kind;
        bool Ratio;
        bool Region;
    };
    const Case cases[] = {
        {"ols", kvor::AnalysisKind::OLS, false, true},
        {"wls", kvor::AnalysisKind::WLS, false, true},
        {"deming", kvor::AnalysisKind::Deming, false, true},
        {"deming-ratio", kvor::AnalysisKind::DemingRatio, true, true},
        {"weighted-deming", kvor::AnalysisKind::WeightedDeming, true, true},
        {"passing-bablok", kvor::AnalysisKind::PassingBablok, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = {"fit", "--pairs", file, "--analysis", c.Name, "--json"};
        if (c.Ratio) {
            args.insert(args.end(), {"--ratio", "0.25"});
        }
        const CliOutcome run = Cli(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const std::string& json = run.Out;
        EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1);
        EXPECT_EQ(
            json.rfind("{\"analysis\":\"" + std::string(c.Name) + "\",\"n\":10,\"level\":95,", 0),
            0u)
            << json;
        const kvor::AnalysisResult core = CoreFit(NcssX, NcssY, c.Kind, 0.25);
        EXPECT_EQ(JsonValue(json, "slope"), core.Slope);
        EXPECT_EQ(JsonValue(json, "intercept"), core.Intercept);
        ASSERT_TRUE(core.SlopeLimits.has_value());
        const std::string limits = JsonText(json, "slope_limits");
        ASSERT_GT(limits.size(), 2u) << json;
        const auto comma = limits.find(',');
        EXPECT_EQ(std::strtod(limits.substr(1, comma - 1).c_str(), nullptr),
                  core.SlopeLimits->Lower);
        EXPECT_EQ(std::strtod(limits.substr(comma + 1).c_str(), nullptr), core.SlopeLimits->Upper);
        EXPECT_NE(json.find(c.Ratio ? "\"ratio\":0.25," : "\"ratio\":null,"), std::string::npos);
        EXPECT_NE(json.find(c.Region ? "\"region\":{\"test_slope\":1,\"test_intercept\":0,"
                                       "\"inside\":true}}"
                                     : "\"region\":null}"),
                  std::string::npos)
            << json;
    }
}

TEST_F(FitCommand, SaysWhenTheDataGiveNoLimits) {
    // Three pairs are too few for Passing-Bablok's limits.
    const std::string file = Write("three.txt", "1\t1.1\n2\t2.3\n4\t3.9\n");
    const CliOutcome text =
        Cli({"fit", "--pairs", file, "--separator", "tab", "--analysis", "passing-bablok"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    const std::string none = "   limits none for this data\n";
    const auto first = text.Out.find(none);
    ASSERT_NE(first, std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find(none, first + 1), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("region     none: passing-bablok has no joint region\n"),
              std::string::npos);
    const CliOutcome json = Cli(
        {"fit", "--pairs", file, "--separator", "tab", "--analysis", "passing-bablok", "--json"});
    EXPECT_NE(json.Out.find("\"slope_limits\":null,\"intercept_limits\":null,"), std::string::npos)
        << json.Out;
}

TEST_F(FitCommand, TakesTheRatioFromTheVarianceFunctionsAtTheMiddleOfTheData) {
    const std::string file = Pairs("ncss.csv", NcssX, NcssY);
    // Constant variances 4 (Y) and 16 (X): the ratio 0.25 of the published example.
    const CliOutcome run = Cli({"fit", "--pairs", file, "--analysis", "deming-ratio", "--yvf",
                                "2,0,4,0,0,1", "--xvf", "2,0,16,0,0,1"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("ratio      0.25 (variance functions at X 7.7999999999999998, Y "
                           "7.9000000000000004)\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("slope      1.0011942278194907   limits 0.56956317004875"),
              std::string::npos)
        << run.Out;
}

TEST_F(FitCommand, RefusesBadInputWithOneLineAndItsStatus) {
    const std::string ncss = Pairs("ncss.csv", NcssX, NcssY);
    struct Case {
        const char* What;
        std::string File;
        std::vector<std::string> Extra;
        int Status;
        std::string Message; // the start of the one line on stderr
    };
    const Case cases[] = {
        {"two pairs",
         Write("two.csv", "1,2\n3,4\n"),
         {"--analysis", "ols"},
         5,
         "two.csv: 2 X, Y pairs in 2 lines; a fit takes 3 to 10000"},
        {"NaN lines are no pairs",
         Write("nan.csv", "1,2\nnan,3\n3,nan\n4,5\n"),
         {"--analysis", "deming-ratio"},
         5,
         "nan.csv: 2 X, Y pairs in 4 lines"},
        {"no such file",
         (m_folder / "missing.csv").string(),
         {"--analysis", "ols"},
         5,
         "missing.csv: The specified file cannot be found."},
        {"all X equal",
         Write("samex.csv", "5,1\n5,2\n5,3\n"),
         {"--analysis", "passing-bablok"},
         3,
         "fit: all X-values are equal; there is no line to fit"},
        {"one point",
         Write("same.csv", "5,1\n5,1\n5,1\n5,1\n"),
         {"--analysis", "deming-ratio"},
         3,
         "fit: every pair is the same point; there is no line to fit"},
        {"unsuitable",
         Write("falling.csv", "0,0\n1,-2\n2,-6\n3,-4\n"),
         {"--analysis", "passing-bablok"},
         3,
         "fit: the data are unsuitable for Passing-Bablok"},
        {"zero ratio",
         ncss,
         {"--analysis", "deming-ratio", "--ratio", "0"},
         2,
         "--ratio: expected a number above 0"},
        {"words for a ratio",
         ncss,
         {"--analysis", "weighted-deming", "--ratio", "half"},
         2,
         "--ratio: expected a number above 0"},
        {"unknown analysis", ncss, {"--analysis", "bland-altman"}, 2, "--analysis: expected ols"},
        {"no ratio from the functions",
         ncss,
         {"--analysis", "deming-ratio", "--yvf", "3,0,-5,0,0,1"},
         2,
         "--yvf, --xvf: the variance functions give no ratio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> args = {"fit", "--pairs", c.File};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const CliOutcome run = Cli(args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out, "");
        // A refused command line gets the usual hint on a line of its own.
        const bool commandLine = c.Status == 2 && c.Message.rfind("--yvf", 0) != 0;
        const std::string hint = commandLine ? "Try 'kvor-cli --help'.\n" : "";
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), hint.empty() ? 1 : 2)
            << run.Err;
        EXPECT_EQ(run.Err.substr(run.Err.size() - hint.size()), hint);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}
