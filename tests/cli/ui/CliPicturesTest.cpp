// Every picture kvor-cli offers, drawn by the built program and read back.

#include "../../graphs/EmfReader.h"
#include "../RealCli.h"

#include <QColor>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Width = 1920;
constexpr int Height = 1440;

struct PlotCase {
    const char* Name;
    std::vector<std::string> Args; // the command and its design; --plot follows
    const char* Kind;
};

const std::vector<PlotCase>& EveryPlot() {
    static const std::vector<PlotCase> cases = {
        {"accuracy lines", {"accuracy", "--n", "10", "--fixed-seed"}, "lines"},
        {"accuracy parameters", {"accuracy", "--n", "10", "--fixed-seed"}, "params"},
        {"variance functions",
         {"vfcheck", "--regression", "wls", "--yvf", "2,0,0.5,0.02,0,2"},
         "variance"},
        {"standard deviations",
         {"vfcheck", "--regression", "wls", "--yvf", "2,0,0.5,0.02,0,2"},
         "sd"},
        {"coefficients of variation",
         {"vfcheck", "--regression", "wls", "--yvf", "2,0,0.5,0.02,0,2"},
         "cv"},
        {"confidence intervals",
         {"visualise", "--actual-slope", "1.05", "--vis-n", "30", "--vis-sets", "10", "--seed",
          "7"},
         "intervals"},
        {"confidence regions",
         {"visualise", "--actual-slope", "1.05", "--vis-n", "30", "--vis-sets", "10", "--seed",
          "7"},
         "regions"},
        {"visualised sampling lines",
         {"visualise", "--actual-slope", "1.05", "--vis-n", "30", "--vis-sets", "10", "--seed",
          "7"},
         "lines"},
    };
    return cases;
}

// A raster picture of the export size with a drawing on it, not one flat colour.
void ExpectRaster(const fs::path& file, const char* format) {
    const QImage image(QString::fromStdString(file.string()), format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(Width, Height));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GE(colours.size(), 3) << "background, text and lines";
}

void ExpectMetafile(const fs::path& file) {
    const std::string bytes = realcli::ReadBack(file);
    const emfread::File emf = emfread::Read(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(emf.Parsed) << emf.Error;
    EXPECT_EQ(emf.Bytes, bytes.size());
    EXPECT_EQ(emf.Records.back().Type, emfread::Eof);
    EXPECT_FALSE(emf.Texts.empty()) << "the titles and labels are text records";
}

// One page of the export size in points, whose cross-reference table is where the trailer says.
void ExpectPdf(const fs::path& file) {
    const std::string bytes = realcli::ReadBack(file);
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/MediaBox [0 0 1440"), std::string::npos);
    EXPECT_NE(bytes.find("1080"), std::string::npos);
    const std::size_t startxref = bytes.rfind("startxref");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t offset = std::stoul(bytes.substr(startxref + 9));
    EXPECT_EQ(bytes.compare(offset, 4, "xref"), 0);
    EXPECT_EQ(bytes.compare(bytes.size() - 6, 6, "%%EOF\n"), 0);
}

} // namespace

// Regression: the confidence plot's picture was never wired into the program, so every
// visualise --plot ended with "this build draws no pictures" after the whole run.
TEST(KvorCliPictures, EveryPlotKindInEveryFormatIsWrittenAndReadsBack) {
    const realcli::Folder dir;
    for (const PlotCase& c : EveryPlot()) {
        for (const char* format : {"bmp", "emf", "png", "pdf"}) {
            SCOPED_TRACE(std::string(c.Name) + " as " + format);
            const fs::path file = dir.Path / (std::string("picture.") + format);
            std::vector<std::string> args = c.Args;
            args.insert(args.end(), {"--plot", c.Kind, "--plot-out", file.string()});
            const realcli::Run run = realcli::Start(args, dir.Path);
            ASSERT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Err, "") << "nothing but kvor-cli's own messages reach stderr";
            if (std::string(format) == "emf") {
                ExpectMetafile(file);
            } else if (std::string(format) == "pdf") {
                ExpectPdf(file);
            } else {
                ExpectRaster(file, format);
            }
            fs::remove(file);
        }
    }
}
