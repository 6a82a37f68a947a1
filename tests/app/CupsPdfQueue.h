#pragma once

// The system's print system as the print tests meet it: a virtual PDF printer of CUPS
// (scripts/print-queue sets one up), the PDFs it writes and what poppler reads back from them.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace cupstest {

struct Command {
    int Status = -1;
    QString Out;
};

inline Command Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// The cups-pdf instance of a device URI ("cups-pdf:/kvor" -> "kvor"), and where it writes.
inline QString PdfFolderOf(const QString& deviceUri) {
    const QString instance = deviceUri.section('/', 1).trimmed();
    QString config = "/etc/cups/cups-pdf.conf";
    if (!instance.isEmpty() && QFileInfo::exists("/etc/cups/cups-pdf-" + instance + ".conf")) {
        config = "/etc/cups/cups-pdf-" + instance + ".conf";
    }
    QFile file(config);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QRegularExpression out(R"(^\s*Out\s+(\S+)\s*$)", QRegularExpression::MultilineOption);
    QString folder = out.match(QString::fromLocal8Bit(file.readAll())).captured(1);
    folder.replace("${HOME}", QDir::homePath());
    folder.replace("${USER}", qEnvironmentVariable("USER"));
    return folder;
}

struct PdfQueue {
    QString Name;
    QString DeviceUri;
    QString Folder;
};

// The default destination when it is a virtual PDF printer that answers; otherwise why not.
// Nothing is ever sent to a real printer.
inline std::optional<PdfQueue> DefaultPdfQueue(QString& whyNot) {
    for (const char* tool : {"lpstat", "pdfinfo", "pdftotext"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            whyNot = QString("%1 is not installed (scripts/kvor test installs it)").arg(tool);
            return std::nullopt;
        }
    }
    if (!Run("lpstat", {"-r"}).Out.contains("is running")) {
        whyNot = "the CUPS scheduler is not running (scripts/print-queue starts it as root)";
        return std::nullopt;
    }
    const QString name = Run("lpstat", {"-d"}).Out.section(':', 1).trimmed();
    if (name.isEmpty() || name.contains(' ')) {
        whyNot = "there is no default printer (scripts/print-queue adds one)";
        return std::nullopt;
    }
    const QString uri = Run("lpstat", {"-v", name}).Out.section(": ", 1).trimmed();
    if (!uri.startsWith("cups-pdf:")) {
        whyNot = "the default printer " + name + " is not a virtual PDF printer";
        return std::nullopt;
    }
    const QString folder = PdfFolderOf(uri);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        whyNot = "the PDF folder of " + name + " is unknown";
        return std::nullopt;
    }
    return PdfQueue{name, uri, folder};
}

// Ids of every job a queue has had ("lpstat -W all -o" lists them as QUEUE-ID).
inline QSet<int> JobIds(const QString& queue) {
    QSet<int> ids;
    for (const QString& line : Run("lpstat", {"-W", "all", "-o", queue}).Out.split('\n')) {
        const QString job = line.section(' ', 0, 0);
        if (job.startsWith(queue + '-')) {
            ids.insert(job.mid(queue.size() + 1).toInt());
        }
    }
    return ids;
}

// cups-pdf names a PDF after its job title, blanks turned into underscores.
inline QString FileTitle(QString title) {
    return title.replace(' ', '_');
}

struct PdfFacts {
    QString File;
    int Pages = 0;
    QSizeF PagePoints;
    QString Title;
    QString Text;
};

inline PdfFacts ReadPdf(const QString& file) {
    PdfFacts facts;
    facts.File = file;
    const QString info = Run("pdfinfo", {file}).Out;
    facts.Pages = QRegularExpression(R"(^Pages:\s+(\d+))", QRegularExpression::MultilineOption)
                      .match(info)
                      .captured(1)
                      .toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)",
                           QRegularExpression::MultilineOption)
            .match(info);
    facts.PagePoints = {size.captured(1).toDouble(), size.captured(2).toDouble()};
    facts.Title = QRegularExpression(R"(^Title:\s+(.*)$)", QRegularExpression::MultilineOption)
                      .match(info)
                      .captured(1)
                      .trimmed();
    facts.Text = Run("pdftotext", {"-layout", file, "-"}).Out;
    return facts;
}

// Waits, with the events of this thread running, for the PDF of one of the jobs that poppler
// can read (cups-pdf puts the job id into the name); nothing when it does not come.
inline std::optional<PdfFacts> AwaitPdf(const QString& folder, const QString& jobTitle,
                                        const QSet<int>& jobs, int limitMs = 60000) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < limitMs) {
        const QStringList names = QDir(folder).entryList({"*.pdf"}, QDir::Files);
        for (const QString& name : names) {
            const bool ours = std::any_of(jobs.begin(), jobs.end(), [&](int id) {
                return name.contains(QString("job_%1.pdf").arg(id)) ||
                       name.contains(QString("job_%1-").arg(id));
            });
            if (!ours || !name.contains(FileTitle(jobTitle))) {
                continue;
            }
            const PdfFacts facts = ReadPdf(folder + '/' + name);
            if (facts.Pages > 0) {
                return facts;
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return std::nullopt;
}

// Jobs of a queue that have not completed, as "lpstat -o" lists them.
inline QStringList PendingJobs(const QString& queue) {
    return Run("lpstat", {"-o", queue}).Out.split('\n', Qt::SkipEmptyParts);
}

} // namespace cupstest
