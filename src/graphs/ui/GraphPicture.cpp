#include "graphs/ui/GraphPicture.h"

#include "engine/OperatingSystem.h"
#include "graphs/ui/Graph.h"
#include "graphs/ui/GraphExport.h"
#include "studies/AtomicFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <string_view>

namespace kvor {

namespace {

constexpr int W = ExportWidth;
constexpr int H = ExportHeight;
constexpr int Margin = ExportMargin;
constexpr int PixelsPerInch = 96;

QByteArray EncodedImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) ? bytes : QByteArray();
}

QByteArray PdfPage(const TGraph& graph) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PixelsPerInch);
        pdf.setPageSize(QPageSize(QSizeF(W * 72.0 / PixelsPerInch, H * 72.0 / PixelsPerInch),
                                  QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        QPainter painter(&pdf);
        if (!painter.isActive()) {
            return {};
        }
        DrawFitted(graph, painter, W, H, Margin);
    }
    return bytes;
}

} // namespace

std::string WriteGraphPicture(const TGraph& graph, const std::string& file,
                              const std::string& format) {
    QByteArray bytes;
    if (format == "emf") {
        bytes = RenderMetafile(graph, W, H, Margin);
    } else if (format == "pdf") {
        bytes = PdfPage(graph);
    } else {
        bytes = EncodedImage(RenderBitmap(graph, W, H, Margin), format == "png" ? "PNG" : "BMP");
    }
    if (bytes.isEmpty()) {
        return "cannot draw the picture for '" + file + "'";
    }
    const FileWriteResult written =
        WriteFileAtomically(PathFromUtf8(file), std::string_view(bytes.constData(), bytes.size()));
    return written.Ok ? std::string() : written.Error;
}

} // namespace kvor
