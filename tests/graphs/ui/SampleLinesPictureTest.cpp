#include "SampleLinesRun.h"

#include "../EmfReader.h"
#include "graphs/ui/SampleLinesPicture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(WriteSampleLinesPicture, EveryFormatOfTheCommandLine) {
    SampleLinesRun run;
    const QTemporaryDir dir;
    for (const char* format : {"bmp", "png", "emf", "pdf"}) {
        for (const bool parameterSpace : {false, true}) {
            const QString name = dir.filePath(QString("x%1.%2").arg(parameterSpace).arg(format));
            const std::string error = kvor::WriteSampleLinesPicture(
                *run.Results, run.Design, parameterSpace, false, name.toStdString(), format);
            ASSERT_TRUE(error.empty()) << error;
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const std::string kind = format;
            if (kind == "emf") {
                const emfread::File emf = emfread::Read({bytes.begin(), bytes.end()});
                EXPECT_TRUE(emf.Parsed) << emf.Error;
            } else if (kind == "pdf") {
                EXPECT_TRUE(bytes.startsWith("%PDF"));
            } else {
                EXPECT_EQ(QImage::fromData(bytes).size(), QSize(1920, 1440)) << format;
            }
        }
    }
    EXPECT_FALSE(kvor::WriteSampleLinesPicture(*run.Results, run.Design, false, false,
                                               dir.filePath("gone/x.png").toStdString(), "png")
                     .empty());
}

} // namespace

#include "graphs/AxisScale.h"
#include "graphs/ui/Graph.h"
#include "graphs/ui/GraphExport.h"
#include "graphs/ui/GraphPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// On screen as in a file the first title line is drawn whole, at every picture size: never cut
// at the edges of the graph when it is a little wider than the graph.
TEST(SampleLinesScreenPicture, TheFirstTitleLineIsNeverCut) {
    SampleLinesRun run;
    run.Options.FontSizeOption = 0; // Huge
    kvor::ApplyFontPreset(run.Options);
    auto graph = run.Graph();
    graph->Type = kvor::SampleLinesType::ParameterSpace;
    graph->Title1 = kvor::SampleLinesTitle1(kvor::RegressionType::Deming, 5000, 100);
    const QString title = QString::fromStdString(graph->Title1);
    const QRgb background = qRgb(run.Options.BackgroundColour.R, run.Options.BackgroundColour.G,
                                 run.Options.BackgroundColour.B);
    QStringList cut;
    // Ink columns of the rows that differ from the background.
    const auto inkWidth = [&](const QImage& image, int top, int bottom) {
        int left = image.width();
        int right = -1;
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != (background & 0xffffff)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    // The title's ink in its band against the same text drawn alone, uncut, in the same font.
    const auto check = [&](const QImage& picture, const kvor::GraphGeometry& g) {
        const QFont font = kvor::GraphFonts(run.Options, picture, g.Layout.Unit,
                                            0)[static_cast<std::size_t>(kvor::FontRole::Title)];
        const QFontMetrics metrics(font, &picture);
        QImage alone(metrics.horizontalAdvance(title) + 40, metrics.height(), picture.format());
        alone.setDotsPerMeterX(picture.dotsPerMeterX());
        alone.setDotsPerMeterY(picture.dotsPerMeterY());
        alone.fill(background);
        {
            QPainter painter(&alone);
            painter.setFont(font);
            painter.setPen(Qt::blue);
            painter.drawText(20, metrics.ascent(), title);
        }
        const int whole = inkWidth(alone, 0, alone.height());
        const int drawn = inkWidth(picture, g.Top, g.Top + qRound(1.2 * metrics.height()));
        if (std::abs(drawn - whole) > 1) {
            cut << QString("%1: %2 of %3").arg(picture.width()).arg(drawn).arg(whole);
        }
    };
    for (int W = 300; W <= 1400; W += 5) {
        const kvor::ScreenPicture shown = kvor::RenderScreenPicture(*graph, W, W * 3 / 4);
        check(shown.Image, shown.Geometry);
    }
    {
        // The exported picture, with its layout drawn again on a picture of the same kind.
        kvor::GraphGeometry exported;
        const QImage file = kvor::RenderBitmap(*graph, 1920, 1440, 3);
        QImage scratch(1920, 1440, QImage::Format_RGB32);
        scratch.setDotsPerMeterX(file.dotsPerMeterX());
        scratch.setDotsPerMeterY(file.dotsPerMeterY());
        {
            QPainter painter(&scratch);
            exported = kvor::DrawFitted(*graph, painter, 1920, 1440, 3).Geometry;
        }
        check(file, exported);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
}

} // namespace

namespace {

// Columns of ink in the rows, split where at least `gap` blank columns lie between them.
std::vector<std::pair<int, int>> InkRuns(const QImage& picture, int top, int bottom, int gap,
                                         QRgb background) {
    std::vector<std::pair<int, int>> runs;
    int blank = gap;
    for (int x = 0; x < picture.width(); ++x) {
        bool ink = false;
        for (int y = std::max(top, 0); y < std::min(bottom, picture.height()) && !ink; ++y) {
            ink = (picture.pixel(x, y) & 0xffffff) != (background & 0xffffff);
        }
        if (!ink) {
            ++blank;
            continue;
        }
        if (blank >= gap || runs.empty()) {
            runs.emplace_back(x, x);
        }
        runs.back().second = x;
        blank = 0;
    }
    return runs;
}

// X tick labels of nine digits (a pool reaching 1e8) never run together, whatever the size of
// the picture: where they would touch, only every second (third, ...) tick is labelled.
TEST(SampleLinesScreenPicture, TickLabelsNeverRunTogether) {
    SampleLinesRun run(1e6, 1.15e8);
    auto graph = run.Graph();
    const kvor::GraphGeometry first = kvor::RenderScreenPicture(*graph, 800, 600).Geometry;
    ASSERT_EQ(kvor::AxisEnd(first.XAxis), 1.2e8);
    ASSERT_EQ(first.XAxis.Intervals, 4);
    const QRgb background = qRgb(run.Options.BackgroundColour.R, run.Options.BackgroundColour.G,
                                 run.Options.BackgroundColour.B);
    QStringList together;
    for (const int fonts : {0, 1, 2, 3}) {
        run.Options.FontSizeOption = fonts;
        kvor::ApplyFontPreset(run.Options);
        for (int W = 250; W <= 1400; W += 10) {
            const kvor::ScreenPicture shown = kvor::RenderScreenPicture(*graph, W, W * 3 / 4);
            const QImage& picture = shown.Image;
            const kvor::GraphGeometry& g = shown.Geometry;
            const QFont font =
                kvor::GraphFonts(run.Options, picture, g.Layout.Unit,
                                 0)[static_cast<std::size_t>(kvor::FontRole::TickLabels)];
            const QFontMetrics metrics(font, &picture);
            const kvor::PlotFrame frame(g);
            const int labelTop =
                frame.AxisY() + g.Layout.Unit * (run.Options.MajorTickLength + 1) / 72;
            // Digits of one label stand closer than half a "0"; labels apart stand at least that
            // far.
            const auto runs = InkRuns(picture, labelTop, labelTop + metrics.height(),
                                      std::max(2, metrics.horizontalAdvance('0') / 2), background);
            const int widest = metrics.horizontalAdvance("120000000") + 2;
            for (const auto& [from, to] : runs) {
                if (to - from + 1 > widest) {
                    together << QString("%1/%2: %3 px").arg(fonts).arg(W).arg(to - from + 1);
                }
            }
            EXPECT_GE(runs.size(), 1u) << W;
        }
    }
    EXPECT_TRUE(together.isEmpty()) << together.join(", ").toStdString();
}

} // namespace
